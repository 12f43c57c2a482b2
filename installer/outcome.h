// How an installer run ended: its process exit code, which deployment
// scripts read (the README has the table).
#pragma once

namespace installer {

enum class InstallOutcome {
    Installed = 0,
    Cancelled = 1,               // the user left, or declined the administrator prompt
    Failed = 2,                  // nothing installed, or the installation was undone
    BadCommandLine = 3,
    InstalledWithProblems = 4,   // installed, but the report lists what could not be done
};

inline int ExitCodeOf(InstallOutcome outcome) { return static_cast<int>(outcome); }

}  // namespace installer

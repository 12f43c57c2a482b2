// The values the installer gathers at start and every installer window reads:
// one instance for the life of the process.
#pragma once
#include <string>
#include <vector>

#include "installer/command_line.h"
#include "installer/outcome.h"
#include "installer/package.h"
#include "installer/profile.h"
#include "installer/script.h"

namespace installer {

struct InstallerSession {
    InstallerOptions options;
    // With administrator rights the installation is the whole computer's:
    // all users' Start menu and desktop, the machine's list of programs.
    bool elevated = false;
    PackageFiles package;
    SystemDirs dirs;
    InstallProfile profile;
    InstallScript script;
    std::string installDir;                  // chosen when the install button passes its checks
    std::vector<std::string> exclusionList;  // upper-cased top-level directories not to install
    // Nothing else ends a run as installed: the exit code is never 0 by default.
    InstallOutcome outcome = InstallOutcome::Failed;

    std::string DefaultTarget() const { return dirs.programFilesDir + profile.DefaultDirSuffix; }
};

// Start directory, Program Files directory and script first, then the
// system's folders, then the profile that depends on them. A silent run
// starts by itself, shows no final message, asks for no components and
// starts no setup program, whatever the script says.
InstallerSession GatherSession(const std::string& exePath, const InstallerOptions& options = {});

}  // namespace installer

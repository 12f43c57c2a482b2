// Start-up: the executable's file name chooses the program's role.
#pragma once
#include <string>

namespace app {

enum class Mode { Installer, Setup };

// `exePath` is the running executable's full path; only its file name counts,
// upper-cased in ASCII and compared in full with "ZOLTSETUP.EXE".
Mode SelectMode(const std::string& exePath);

// Creates the mode's windows and runs the message loop; the process exit code.
int Run();

}  // namespace app

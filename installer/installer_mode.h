// Installer mode: the installer window as the application's main window.
#pragma once

namespace installer {

// Reads the command line, gets administrator rights, creates the
// installer's windows and runs the message loop; the exit code (outcome.h).
int RunInstallerMode();

}  // namespace installer

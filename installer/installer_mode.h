// Installer mode: the installer window as the application's main window.
#pragma once

namespace installer {

// Creates the installer's windows and runs the message loop; the exit code.
int RunInstallerMode();

}  // namespace installer

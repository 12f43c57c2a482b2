/*
 * Chooses the program's role from the running executable's file name and passes control to that
 * role's entry point, whose result becomes the exit code.
 */
#include "app/mode.h"

#include "installer/installer_mode.h"
#include "platform/ascii.h"
#include "platform/path.h"
#include "platform/system.h"
#include "setup/setup_mode.h"

namespace app {

Mode SelectMode(const std::string& exePath) {
    // For example, "C:\Dist\zoltsetup.exe" upper-cases to "ZOLTSETUP.EXE" and selects Setup; any
    // other name runs the installer.
    return plat::AsciiUpper(plat::ExtractFileName(exePath)) == "ZOLTSETUP.EXE" ? Mode::Setup
                                                                               : Mode::Installer;
}

int Run() {
    return SelectMode(plat::ModuleFileName()) == Mode::Setup ? setup::RunSetupMode()
                                                             : installer::RunInstallerMode();
}

}  // namespace app

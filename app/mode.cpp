#include "app/mode.h"

#include "platform/path.h"
#include "platform/system.h"

namespace app {

Mode SelectMode(const std::string& exePath) {
    return plat::AsciiUpper(plat::ExtractFileName(exePath)) == "ZOLTSETUP.EXE" ? Mode::Setup
                                                                               : Mode::Installer;
}

int Run() {
    // The mode's windows come with the window layer; until then the choice is all there is.
    (void)SelectMode(plat::ModuleFileName());
    return 0;
}

}  // namespace app

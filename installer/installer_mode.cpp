#include "installer/installer_mode.h"

#include "installer/forms/inst_f1.h"
#include "platform/system.h"
#include "platform/ui/application.h"

namespace installer {

int RunInstallerMode() {
    ui::Application().CreateForm<TInstF1>(plat::ModuleFileName());
    ui::Application().Run();
    return 0;
}

}  // namespace installer

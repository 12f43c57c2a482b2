/*
 * Creates the main window, the about window and the owner dialog, links the last two to the main
 * window, and then runs the message loop.
 */
#include "setup/setup_mode.h"

#include "platform/system.h"
#include "platform/ui/application.h"
#include "setup/forms/about_form.h"
#include "setup/forms/owner_dialog.h"
#include "setup/forms/setup_form.h"

namespace setup {

int RunSetupMode() {
    ui::TApplication& app = ui::Application();
    TForm1& main = app.CreateForm<TForm1>(StartupInfo{plat::ModuleFileName(), plat::CommandLineArgs()});
    TForm3& about = app.CreateForm<TForm3>();
    TForm4& owner = app.CreateForm<TForm4>();
    main.AboutForm = &about;
    main.OwnerDialog = &owner;
    // If the application is already terminated, for example by the main window's start-up, the
    // loop is skipped.
    if (!app.Terminated()) app.Run();
    return 0;
}

}  // namespace setup

/*
 * Runs installer mode from start to end. It parses the raw command-line tail and reports a bad
 * argument with exit code 3. Elevation may end the process early. Otherwise it runs the installer
 * window's message loop and turns the session's outcome into the exit code.
 */
#include "installer/installer_mode.h"

#include "installer/command_line.h"
#include "installer/elevation.h"
#include "installer/forms/inst_f1.h"
#include "installer/messages.h"
#include "installer/outcome.h"
#include "platform/elevation.h"
#include "platform/system.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace installer {

int RunInstallerMode() {
    const std::string tail = plat::RawCommandLineTail();
    const ParsedCommandLine parsed = ParseInstallerCommandLine(tail);
    ui::Application().Unattended = parsed.options.silent;
    if (!parsed.badArgument.empty()) {
        ui::MessageDlg(messages::BadCommandLine(parsed.badArgument), ui::TMsgDlgType::mtError, ui::mbOK);
        return ExitCodeOf(InstallOutcome::BadCommandLine);
    }
    // A returned code means this process stops here with that code; the unparsed tail is handed on
    // unchanged.
    if (const auto exitCode = ElevateIfNeeded(parsed.options, tail)) return *exitCode;
    TInstF1& window = ui::Application().CreateForm<TInstF1>(plat::ModuleFileName(), parsed.options);
    ui::Application().Run();
    return ExitCodeOf(window.session.outcome);
}

}  // namespace installer

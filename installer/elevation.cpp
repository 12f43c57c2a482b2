#include "installer/elevation.h"

#include "installer/messages.h"
#include "installer/outcome.h"
#include "platform/elevation.h"
#include "platform/ui/dialogs.h"

namespace installer {

ElevationStep DecideElevation(bool elevated, bool relaunched) {
    return elevated || relaunched ? ElevationStep::Proceed : ElevationStep::Relaunch;
}

std::optional<int> ElevateIfNeeded(const InstallerOptions& options, const std::string& commandLineTail) {
    if (DecideElevation(plat::ProcessIsElevated(), options.relaunched) == ElevationStep::Proceed) return std::nullopt;
    const plat::RelaunchResult result = plat::RelaunchElevated(RelaunchCommandLine(commandLineTail));
    switch (result.kind) {
        case plat::RelaunchResult::Kind::Finished: return result.exitCode;
        case plat::RelaunchResult::Kind::Declined:
            ui::MessageDlg(messages::AdministratorRightsNeeded(), ui::TMsgDlgType::mtError, ui::mbOK);
            return ExitCodeOf(InstallOutcome::Cancelled);
        case plat::RelaunchResult::Kind::Failed: break;
    }
    return std::nullopt;
}

}  // namespace installer

/*
 * Decides whether the installer must start itself again with administrator rights, and carries out
 * that relaunch. The result is either an exit code for this process or leave to go on here.
 */
#include "installer/elevation.h"

#include "installer/messages.h"
#include "installer/outcome.h"
#include "platform/elevation.h"
#include "platform/ui/dialogs.h"

namespace installer {

ElevationStep DecideElevation(bool elevated, bool relaunched) {
    // The relaunched flag breaks the loop: a copy that still lacks rights goes on instead of
    // relaunching again.
    return elevated || relaunched ? ElevationStep::Proceed : ElevationStep::Relaunch;
}

std::optional<int> ElevateProcessIfNeeded(const ElevationRequest& request) {
    if (DecideElevation(plat::ProcessIsElevated(), request.relaunched) == ElevationStep::Proceed) return std::nullopt;
    const plat::RelaunchResult result = plat::RelaunchElevated(RelaunchCommandLine(request.commandLineTail));
    switch (result.kind) {
        case plat::RelaunchResult::Kind::Finished: return result.exitCode;
        case plat::RelaunchResult::Kind::Declined:
            ui::MessageDlg(request.declinedMessage, ui::TMsgDlgType::mtError, ui::mbOK);
            return request.declinedExitCode;
        // Falling through to nullopt lets the caller go on without rights.
        case plat::RelaunchResult::Kind::Failed: break;
    }
    return std::nullopt;
}

std::optional<int> ElevateIfNeeded(const InstallerOptions& options, const std::string& commandLineTail) {
    return ElevateProcessIfNeeded({options.relaunched, commandLineTail, messages::AdministratorRightsNeeded(),
                                   ExitCodeOf(InstallOutcome::Cancelled)});
}

}  // namespace installer

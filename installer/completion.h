// The end of a successful unpacking: the setup copy, the program group and
// shortcuts, the uninstall log, the report and the start of the setup program.
#pragma once

namespace installer {

class TInstF3;

// Runs inside the engine's event for the last member. A log that cannot be
// written raises EInOutError before the installation counts as completed.
void CompleteInstallation(TInstF3& window);

}  // namespace installer

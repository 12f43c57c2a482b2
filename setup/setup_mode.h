// The setup program as a whole: its three windows and the message loop.
#pragma once

namespace setup {

// Creates the setup window, the about window and the owner-name dialog, runs
// the loop until the setup window closes; the process exit code.
int RunSetupMode();

}  // namespace setup

// Entry of the copying phase: runs when the copying window is first activated.
#pragma once

namespace installer {

class TInstF3;

// Unpacks and places the package, completes the installation and ends the
// application.
void RunCopyingPhase(TInstF3& window);

}  // namespace installer

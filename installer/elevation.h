// Administrator rights for installer mode: an installation writes Program
// Files, the system directory and the all-users Start menu. The setup mode
// shares the executable and must run without rights, so the manifest asks
// for none and the installer gets them by starting itself again.
#pragma once
#include <optional>
#include <string>

#include "installer/command_line.h"

namespace installer {

enum class ElevationStep { Proceed, Relaunch };

// A process without rights starts an elevated copy, unless it is that copy
// already (the system gave no more rights: going on beats asking forever).
ElevationStep DecideElevation(bool elevated, bool relaunched);

// Runs the decision for this process: nullopt when the installation goes
// on here, otherwise the exit code to end with. A copy that ran ends this
// process with its exit code; a declined prompt says why nothing happens;
// a system that cannot start the copy lets this process try without rights.
std::optional<int> ElevateIfNeeded(const InstallerOptions& options, const std::string& commandLineTail);

}  // namespace installer

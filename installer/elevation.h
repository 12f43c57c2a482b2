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

// A program that needs rights: whether this process is its copy started
// for them, its command line after the program name, and what a declined
// prompt says and ends with.
struct ElevationRequest {
    bool relaunched;
    std::string commandLineTail;
    std::string declinedMessage;
    int declinedExitCode;
};

// Runs the decision for this process: nullopt when the work goes on here,
// otherwise the exit code to end with. A copy that ran ends this process
// with its exit code; a declined prompt says why nothing happens; a system
// that cannot start the copy lets this process try without rights.
std::optional<int> ElevateProcessIfNeeded(const ElevationRequest& request);

// The installer's request: a declined prompt ends it as cancelled.
std::optional<int> ElevateIfNeeded(const InstallerOptions& options, const std::string& commandLineTail);

}  // namespace installer

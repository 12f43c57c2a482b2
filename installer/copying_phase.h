// The copying phase: the package unpacked into the staging directory and
// each member moved into place as soon as it is unpacked.
#pragma once
#include <string>

namespace installer {

class TInstF3;

// Prepares the directories and the setup copy, unpacks the package, and
// either completes the installation or undoes it; the application ends.
void RunCopyingPhase(TInstF3& window);

// The engine has finished member `index` with a good CRC and written it as
// `writtenPath`, below the staging directory.
void PlaceUnpackedMember(TInstF3& window, int index, const std::string& writtenPath);

// A member could not be unpacked whole: stops the unpacking, which then
// takes the read-error path.
[[noreturn]] void AbandonUnpacking();

// The package could not be read: says so, removes what was installed and
// ends the application.
void TakeReadErrorPath(TInstF3& window);

}  // namespace installer

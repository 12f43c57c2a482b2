// A fresh, empty directory for one test, given as a Windows path and removed
// with everything in it afterwards. Natively it is drive C: mapped to a new
// host folder (D: too, for tests that need a second drive); under Windows it
// lies in the temporary folder.
#pragma once
#include <optional>
#include <string>

namespace plat::testing {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }   // no trailing backslash
    std::string operator/(const std::string& name) const { return path_ + '\\' + name; }
    // A second directory on another drive where the platform has one.
    const std::string& OtherDrivePath() const { return other_; }

private:
    std::string path_, other_;
    // Native only: the host folder behind the drives, and their former maps.
    std::string hostRoot_;
    std::optional<std::string> savedC_, savedD_;
};

// Whether opening a read-only file for writing fails. Windows and the native
// build refuse; Wine run by root does not, as root may write any Linux file.
bool ReadOnlyBlocksWriting();

// Removes a directory tree through the platform layer (read-only files too).
void RemoveTree(const std::string& dir);

}  // namespace plat::testing

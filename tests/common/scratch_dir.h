// Scratch space for one test: a fresh, empty folder given as a Windows path
// and removed with everything in it afterwards.
//
// By default the folder lies in the temporary directory (natively seen
// through Z:, the host's root, as under Wine; under Windows in TEMP), and any
// number of them can exist at once. With Drives::Map the native build also
// maps drives C: and D: to fresh host folders while it lives, giving the
// registry store and fixed paths such as "C:\Program Files" a clean disk;
// the folder is then C:\work and a second one on the other drive D:\work.
// Under Windows, where drives cannot be mapped, Drives::Map changes nothing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

enum class Drives { Keep, Map };

class ScratchDir {
public:
    explicit ScratchDir(Drives drives = Drives::Keep);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }   // no trailing backslash
    std::string operator/(const std::string& rel) const { return path_ + '\\' + rel; }
    // A second folder on another drive where the platform has one.
    const std::string& OtherDrivePath() const { return other_; }
    // The host path of `rel` ('\' or '/' between its parts), for tools that
    // run outside the program's drive map.
    std::filesystem::path Host(const std::string& rel = "") const;

    // Files below the folder; `rel` may separate its parts with '\' or '/'.
    // Write makes the parents and returns the file's path.
    std::string Write(const std::string& rel, const std::string& bytes) const;
    std::string Write(const std::string& rel, const std::vector<uint8_t>& bytes) const;
    std::string Read(const std::string& rel) const;   // "" when missing
    void MakeDir(const std::string& rel) const;
    bool Exists(const std::string& rel) const;

private:
    std::string path_, other_;
    std::string hostRoot_;                     // the host folder behind both
    std::optional<std::string> savedC_, savedD_;  // former maps, with Drives::Map
    bool mapped_ = false;
};

// Whether opening a read-only file for writing fails. Windows and the native
// build refuse; Wine run by root does not, as root may write any Linux file.
bool ReadOnlyBlocksWriting();

// Removes a directory tree through the platform layer (read-only files too).
void RemoveTree(const std::string& dir);

}  // namespace test_support

// Windows paths on the host file system, the way Wine places them: each drive
// letter is a host directory (Z: is / unless remapped), and every component
// of a path is looked up without regard to case.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/path.h"

namespace plat::posix {

// `hostDir` is an absolute host path (UTF-8). The letter's case does not matter.
void MapDrive(char letter, const std::string& hostDir);
void UnmapDrive(char letter);
// Back to the default map (only Z: = /) and to the host's working directory.
void UnmapAllDrives();
std::optional<std::string> HostDirOfDrive(char letter);

// The absolute, normalised form of a Windows path: upper-case drive letter,
// backslashes, no "." or ".." or doubled separators, no trailing backslash
// except after a drive root ("C:\"). Relative paths, "\x" and "C:x" are taken
// against the current directories. nullopt for what has no drive (UNC paths).
std::optional<std::string> FullWindowsPath(const std::string& path);

// The host path (UTF-8) of a Windows path (CP1251). Existing components are
// found whatever their case; missing ones keep the case given. nullopt when
// the drive is not mapped.
std::optional<std::string> HostPathOf(const std::string& winPath);
// The host path of a path as FullWindowsPath gives it, every component spelt
// as given (no look at the disk). It is the path HostPathOf finds whenever a
// file exists under it. nullopt when the drive is not mapped.
std::optional<std::string> SpeltHostPath(const std::string& fullPath);
// HostPathOf of a path as FullWindowsPath gives it, together with what the
// lookup already learnt of the file itself, so that callers need not ask the
// file system again.
struct HostLookup {
    enum class Leaf { Unknown, Missing, Present };
    std::string path;
    Leaf leaf = Leaf::Unknown;
    struct stat st {};  // valid when Present (never a symbolic link)
};
std::optional<HostLookup> LookUpHostPath(const std::string& fullPath);
// The Windows path of a host path, through the drive whose folder holds it
// most closely. nullopt when no drive does.
std::optional<std::string> WindowsPathOf(const std::string& hostPath);

// The process's current directory (a full Windows path) and the one
// remembered for each drive, as Windows keeps them.
std::string CurrentDirectory();
void SetCurrentDirectory(const std::string& fullPath);
std::string CurrentDirectoryOfDrive(char letter);


}  // namespace plat::posix

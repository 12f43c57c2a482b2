#include "uninstall/removal.h"

#include <algorithm>
#include <set>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "zip/archive/member_path.h"

namespace uninstall {

namespace {

constexpr const char* kLogDirName = "UNINST";
constexpr const char* kResultsFileName = "Results.vro";
constexpr const char* kShortcutExt = ".lnk";

bool SamePath(const std::string& a, const std::string& b) { return plat::FoldNameCase(a) == plat::FoldNameCase(b); }

// Strictly below `dir`.
bool IsInside(const std::string& path, const std::string& dir) {
    const std::string prefix = plat::FoldNameCase(plat::IncludeTrailingBackslash(dir));
    return plat::FoldNameCase(path).compare(0, prefix.size(), prefix) == 0;
}

// The folders of `path` from the drive's first one down, and `path` itself.
std::vector<std::string> Levels(const std::string& path) {
    std::vector<std::string> levels;
    for (auto at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        levels.push_back(path.substr(0, at));
    levels.push_back(path);
    return levels;
}

std::string LastComponent(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

bool PassesThroughLink(const std::string& path) {
    const auto levels = Levels(path);
    return std::any_of(levels.begin(), levels.end(), [](const std::string& level) { return plat::IsLink(level); });
}

// Every component a name Windows opens as a plain file or folder: no data
// stream after a colon, no device, no wildcard.
bool IsPlainPath(const std::string& path) {
    const auto levels = Levels(path);
    return path.find_first_of("*?") == std::string::npos &&
           std::all_of(levels.begin(), levels.end(),
                       [](const std::string& level) { return zip::IsPlainWindowsName(LastComponent(level)); });
}

// Windows drops trailing dots and blanks and answers to a file's short
// (8.3) alias too: the name the file really has decides as well.
bool IsResultsFile(const std::string& path) {
    const auto named = [](const std::string& name) {
        return plat::SameTextAscii(std::string(zip::TrimTrailingDotsAndSpaces(name)), kResultsFileName);
    };
    if (named(LastComponent(path))) return true;
    const auto found = plat::ListDirectory(plat::ExtractFileDir(path), LastComponent(path));
    return std::any_of(found.begin(), found.end(), [&](const plat::DirEntry& e) { return named(e.name); });
}

bool IsOneOf(const std::string& dir, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return !folder.empty() && SamePath(dir, folder); });
}

// A program group is a folder right inside a Programs folder.
bool IsProgramGroup(const std::string& dir, const InstallationPlaces& places) {
    return IsOneOf(plat::ExtractFileDir(dir), places.programsFolders);
}

bool IsShortcutOfOurs(const std::string& path, const InstallationPlaces& places) {
    if (!plat::SameTextAscii(plat::ExtractFileExt(path), kShortcutExt)) return false;
    const std::string dir = plat::ExtractFileDir(path);
    return IsOneOf(dir, places.desktopFolders) || IsProgramGroup(dir, places);
}

// The installation directory, when the log lies where the installer puts
// it; a drive's root ("D:") when installed there.
std::string InstallationDir(const std::string& logPath) {
    const std::string logDir = plat::ExtractFileDir(logPath);
    if (!plat::SameTextAscii(plat::ExtractFileName(logDir), kLogDirName)) return "";
    return plat::ExtractFileDir(logDir);
}

// True when the file is gone afterwards.
bool DeleteListedFile(const std::string& path) {
    if (plat::DirectoryExists(path)) return false;
    if (!plat::FileExists(path)) return true;
    plat::MakeWritable(path);
    return plat::DeleteFile(path) || !plat::FileExists(path);
}

bool IsDriveRoot(const std::string& dir) { return dir.size() == 2 && dir[1] == ':'; }

// Deepest first, so that a parent is tried after its children went.
struct DeeperFirst {
    bool operator()(const std::string& a, const std::string& b) const {
        const auto depth = [](const std::string& s) { return std::count(s.begin(), s.end(), '\\'); };
        if (depth(a) != depth(b)) return depth(a) > depth(b);
        return plat::FoldNameCase(a) < plat::FoldNameCase(b);
    }
};

std::set<std::string, DeeperFirst> DirectoriesToTry(const std::vector<std::string>& deleted,
                                                    const InstallationPlaces& places) {
    std::set<std::string, DeeperFirst> dirs;
    const std::string installDir = OwnInstallationDir(places);
    if (!installDir.empty()) {
        dirs.insert(plat::ExtractFileDir(places.logPath));
        if (!IsDriveRoot(installDir)) dirs.insert(installDir);
    }
    for (const std::string& file : deleted) {
        const std::string dir = plat::ExtractFileDir(file);
        if (IsProgramGroup(dir, places)) dirs.insert(dir);
        if (installDir.empty() || !IsInside(file, installDir)) continue;
        for (std::string d = dir; !SamePath(d, installDir); d = plat::ExtractFileDir(d)) dirs.insert(d);
    }
    return dirs;
}

}  // namespace

std::string OwnInstallationDir(const InstallationPlaces& places) {
    return PassesThroughLink(places.logPath) ? "" : InstallationDir(places.logPath);
}

Verdict JudgeListedFile(const std::string& path, const InstallationPlaces& places) {
    if (!IsPlainPath(path) || PassesThroughLink(path)) return Verdict::Refuse;
    if (IsResultsFile(path)) return Verdict::Keep;
    const std::string installDir = InstallationDir(places.logPath);
    if (!installDir.empty() && IsInside(path, installDir)) return Verdict::Delete;
    return IsShortcutOfOurs(path, places) ? Verdict::Delete : Verdict::Refuse;
}

std::vector<std::string> RemoveInstallation(const UninstallLog& log, const InstallationPlaces& places) {
    std::vector<std::string> remaining, deleted;
    std::set<std::string> seen;
    for (const std::string& file : log.files) {
        if (SamePath(file, places.logPath) || !seen.insert(plat::FoldNameCase(file)).second) continue;
        if (JudgeListedFile(file, places) != Verdict::Delete) {
            // Only what is there remains; a line naming nothing is no leftover.
            if (plat::FileExists(file) || plat::DirectoryExists(file)) remaining.push_back(file);
        } else if (DeleteListedFile(file)) {
            deleted.push_back(file);
        } else {
            remaining.push_back(file);
        }
    }
    if (!DeleteListedFile(places.logPath)) remaining.push_back(places.logPath);
    for (const std::string& dir : DirectoriesToTry(deleted, places)) plat::RemoveDir(dir);
    return remaining;
}

}  // namespace uninstall

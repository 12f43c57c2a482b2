#include "uninstall/removal.h"

#include <algorithm>
#include <set>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"

namespace uninstall {

namespace {

constexpr const char* kLogDirName = "UNINST";

bool SamePath(const std::string& a, const std::string& b) { return plat::FoldNameCase(a) == plat::FoldNameCase(b); }

bool IsInside(const std::string& path, const std::string& dir) {
    const std::string prefix = plat::FoldNameCase(plat::IncludeTrailingBackslash(dir));
    return plat::FoldNameCase(path).compare(0, prefix.size(), prefix) == 0;
}

// True when the file is gone afterwards.
bool DeleteListedFile(const std::string& path) {
    if (plat::DirectoryExists(path)) return false;
    if (!plat::FileExists(path)) return true;
    plat::MakeWritable(path);
    return plat::DeleteFile(path) || !plat::FileExists(path);
}

// The installation directory, when the log lies where the installer puts
// it; a drive's root ("D:") when installed there.
std::string InstallationDir(const std::string& logPath) {
    const std::string logDir = plat::ExtractFileDir(logPath);
    if (!plat::SameTextAscii(plat::ExtractFileName(logDir), kLogDirName)) return "";
    return plat::ExtractFileDir(logDir);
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

std::set<std::string, DeeperFirst> DirectoriesToTry(const UninstallLog& log, const InstallationPlaces& places) {
    std::set<std::string, DeeperFirst> dirs;
    const std::string installDir = InstallationDir(places.logPath);
    if (!installDir.empty()) {
        dirs.insert(plat::ExtractFileDir(places.logPath));
        if (!IsDriveRoot(installDir)) dirs.insert(installDir);
    }
    for (const std::string& file : log.files) {
        const std::string dir = plat::ExtractFileDir(file);
        if (!places.programsFolder.empty() && SamePath(plat::ExtractFileDir(dir), places.programsFolder))
            dirs.insert(dir);
        if (installDir.empty() || !IsInside(file, installDir)) continue;
        for (std::string d = dir; !SamePath(d, installDir); d = plat::ExtractFileDir(d)) dirs.insert(d);
    }
    return dirs;
}

}  // namespace

std::vector<std::string> RemoveInstallation(const UninstallLog& log, const InstallationPlaces& places) {
    std::vector<std::string> remaining;
    std::set<std::string> seen;
    for (const std::string& file : log.files) {
        if (SamePath(file, places.logPath) || !seen.insert(plat::FoldNameCase(file)).second) continue;
        if (!DeleteListedFile(file)) remaining.push_back(file);
    }
    if (!DeleteListedFile(places.logPath)) remaining.push_back(places.logPath);
    for (const std::string& dir : DirectoriesToTry(log, places)) plat::RemoveDir(dir);
    return remaining;
}

}  // namespace uninstall

#include "platform/posix/drive_map.h"

#include "platform/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/posix/dir_entries.h"
#include "platform/posix/watched_listings.h"

namespace plat::posix {
namespace {

struct DriveState {
    std::map<char, std::string> hostDirs{{'Z', "/"}};
    std::string current;                     // empty: derive from the host's cwd
    std::map<char, std::string> driveCurrent;  // last current directory per drive
};

DriveState& State() {
    static DriveState state;
    return state;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether a path is already as FullWindowsPath gives it, but perhaps for the
// drive letter's case: "X:\" and components that are neither empty nor "."
// nor "..". Most paths the program builds are, and need no splitting.
bool IsFullAlready(const std::string& p) {
    if (p.size() < 3 || !IsLetter(p[0]) || p[1] != ':' || p[2] != '\\') return false;
    if (p.size() == 3) return true;
    size_t start = 3;
    for (;;) {
        const size_t end = std::min(p.find('\\', start), p.size());
        const std::string_view part(p.data() + start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos) return false;
        if (end == p.size()) return true;
        start = end + 1;
    }
}

std::vector<std::string> SplitComponents(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t end = s.find('\\', start);
        const size_t stop = end == std::string::npos ? s.size() : end;
        if (stop > start) parts.push_back(s.substr(start, stop - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// Applies "." and ".." to components below a root.
std::vector<std::string> Normalise(const std::vector<std::string>& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) {
        if (p == ".") continue;
        if (p == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(p);
    }
    return out;
}

std::string JoinUnderDrive(char drive, const std::vector<std::string>& parts) {
    std::string out{drive, ':'};
    if (parts.empty()) return out + '\\';
    for (const auto& p : parts) out += '\\' + p;
    return out;
}

std::string HostJoin(const std::string& dir, const std::string& name) {
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

bool Exists(const std::string& hostPath, struct stat* st) { return lstat(hostPath.c_str(), st) == 0; }

// Whether a host name (UTF-8) is `wanted` (CP1251, folded) without regard to case.
bool NameMatches(std::string_view name, const std::string& wanted) {
    // Most names are ASCII, spelt alike in UTF-8 and CP1251: one of another
    // length cannot match, and no other needs recoding.
    if (IsAscii(name)) {
        return name.size() == wanted.size() &&
               std::equal(name.begin(), name.end(), wanted.begin(), [](char c, char w) { return AsciiUpper(c) == w; });
    }
    return FoldedHostName(name) == wanted;
}

// The name of the entry of `hostDir` whose name folded as FoldNameCase
// folds it is `wanted`; "" when there is none, nullopt when the directory
// cannot be listed.
std::optional<std::string> FindEntryIgnoringCase(const std::string& hostDir, const std::string& wanted) {
    if (auto known = WatchedEntryIgnoringCase(hostDir, wanted)) return known;
    std::string match;
    const bool listed = ForEachDirEntry(hostDir, [&](std::string_view name) {
        if (!NameMatches(name, wanted)) return false;
        match = name;
        return true;
    });
    if (!listed) return std::nullopt;
    return match;
}

std::string HostWorkingDirectory() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// Drops "." and ".." and repeated slashes of an absolute host path.
std::string NormaliseHostPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string p = path.substr(start, end - start);
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!p.empty() && p != ".") {
            parts.push_back(p);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts) out += '/' + p;
    return out.empty() ? "/" : out;
}

}  // namespace

void MapDrive(char letter, const std::string& hostDir) {
    State().hostDirs[AsciiUpper(letter)] = NormaliseHostPath(hostDir);
}

void UnmapDrive(char letter) { State().hostDirs.erase(AsciiUpper(letter)); }

void UnmapAllDrives() { State() = DriveState{}; }

std::optional<std::string> HostDirOfDrive(char letter) {
    const auto& dirs = State().hostDirs;
    const auto it = dirs.find(AsciiUpper(letter));
    if (it == dirs.end()) return std::nullopt;
    return it->second;
}

std::string CurrentDirectory() {
    auto& st = State();
    if (st.current.empty()) st.current = WindowsPathOf(HostWorkingDirectory()).value_or("Z:\\");
    return st.current;
}

void SetCurrentDirectory(const std::string& fullPath) {
    auto& st = State();
    st.current = fullPath;
    st.driveCurrent[fullPath[0]] = fullPath;
}

std::string CurrentDirectoryOfDrive(char letter) {
    const char drive = AsciiUpper(letter);
    const std::string current = CurrentDirectory();
    if (current[0] == drive) return current;
    const auto& remembered = State().driveCurrent;
    const auto it = remembered.find(drive);
    return it != remembered.end() ? it->second : std::string{drive, ':', '\\'};
}

std::optional<std::string> FullWindowsPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    if (IsFullAlready(path)) {
        // The current directories are set up on first use whatever the path.
        if (State().current.empty()) CurrentDirectory();
        std::string full = path;
        full[0] = AsciiUpper(full[0]);
        return full;
    }
    std::string p = path;
    for (char& c : p)
        if (c == '/') c = '\\';
    if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') return std::nullopt;

    char drive;
    std::string base;  // the directory a relative rest is taken against
    std::string rest;
    if (p.size() >= 2 && p[1] == ':' && IsLetter(p[0])) {
        drive = AsciiUpper(p[0]);
        rest = p.substr(2);
        base = CurrentDirectoryOfDrive(drive);
    } else {
        base = CurrentDirectory();
        drive = base[0];
        rest = p;
    }
    std::vector<std::string> parts;
    if (rest.empty() || rest[0] != '\\') parts = SplitComponents(base.substr(2));
    for (auto& c : SplitComponents(rest)) parts.push_back(std::move(c));
    return JoinUnderDrive(drive, Normalise(parts));
}

std::optional<std::string> HostPathOf(const std::string& winPath) {
    const auto full = FullWindowsPath(winPath);
    auto found = full ? LookUpHostPath(*full) : std::nullopt;
    if (!found) return std::nullopt;
    return std::move(found->path);
}

std::optional<std::string> SpeltHostPath(const std::string& fullPath) {
    auto host = HostDirOfDrive(fullPath[0]);
    if (!host) return std::nullopt;
    // The components below the root, "a\b" of "C:\a\b".
    const std::string_view below = std::string_view(fullPath).substr(std::min<size_t>(3, fullPath.size()));
    if (below.empty()) return host;
    if (host->back() != '/') *host += '/';
    const size_t start = host->size();
    if (IsAscii(below))
        host->append(below);
    else
        host->append(Cp1251ToUtf8(std::string(below)));
    // No byte of a UTF-8 sequence beyond ASCII is a backslash.
    std::replace(host->begin() + static_cast<std::ptrdiff_t>(start), host->end(), '\\', '/');
    return host;
}

std::optional<HostLookup> LookUpHostPath(const std::string& fullPath) {
    using Leaf = HostLookup::Leaf;
    auto spelt = SpeltHostPath(fullPath);
    if (!spelt) return std::nullopt;
    HostLookup result;
    const size_t lastSeparator = fullPath.rfind('\\');
    const bool hasParent = lastSeparator != std::string::npos && lastSeparator > 2;
    const std::string parent = hasParent ? spelt->substr(0, spelt->rfind('/')) : std::string();
    // The entry of the parent matching the name in another case, or none.
    const auto byMatch = [&](const std::string& match) {
        result.leaf = match.empty() ? Leaf::Missing : Leaf::Unknown;
        result.path = match.empty() ? std::move(*spelt) : HostJoin(parent, match);
        return result;
    };
    // Files are mostly created where others were just created: the folder's
    // watched listing tells at once that the name is new, or spelt how.
    const std::string wanted = hasParent ? FoldNameCase(fullPath.substr(lastSeparator + 1)) : std::string();
    if (hasParent && LikelyNewIn(parent, wanted)) {
        const auto match = WatchedEntryIgnoringCase(parent, wanted);
        if (match && *match != spelt->substr(parent.size() + 1)) return byMatch(*match);
    }
    // Paths are mostly spelt as on disk: when the path, or the directory of a
    // file about to be created, exists as spelt, no component needs a look
    // through its directory.
    if (Exists(*spelt, &result.st)) {
        // A link's own status is not its target's.
        result.leaf = S_ISLNK(result.st.st_mode) ? Leaf::Unknown : Leaf::Present;
        result.path = std::move(*spelt);
        return result;
    }
    // Listing the parent as spelt also shows that it exists.
    if (hasParent) {
        if (const auto match = FindEntryIgnoringCase(parent, wanted)) return byMatch(*match);
    }
    auto host = HostDirOfDrive(fullPath[0]);
    struct stat ignored;
    bool found = true;  // once a component is missing, nothing below it exists
    bool listed = true;  // every directory asked could be listed
    for (const std::string& component : SplitComponents(fullPath.substr(2))) {
        std::string candidate = HostJoin(*host, Cp1251ToUtf8(component));
        if (found && !Exists(candidate, &ignored)) {
            const auto match = FindEntryIgnoringCase(*host, FoldNameCase(component));
            if (match && !match->empty())
                candidate = HostJoin(*host, *match);
            else
                found = false;
            listed = listed && match.has_value();
        }
        *host = std::move(candidate);
    }
    // A name found in another case is not known to be no link; an unlistable
    // directory may still hold the file.
    result.leaf = !found && listed ? Leaf::Missing : Leaf::Unknown;
    result.path = std::move(*host);
    return result;
}

std::optional<std::string> WindowsPathOf(const std::string& hostPath) {
    const std::string path =
        NormaliseHostPath(hostPath.empty() || hostPath[0] != '/' ? HostJoin(HostWorkingDirectory(), hostPath) : hostPath);
    const std::pair<const char, std::string>* best = nullptr;
    for (const auto& entry : State().hostDirs) {
        const std::string& dir = entry.second;
        const bool inside = dir == "/" || path == dir || path.compare(0, dir.size() + 1, dir + '/') == 0;
        if (inside && (!best || dir.size() > best->second.size())) best = &entry;
    }
    if (!best) return std::nullopt;
    const std::string below = best->second == "/" ? path.substr(1) : path.substr(std::min(path.size(), best->second.size() + 1));
    std::string win{best->first, ':', '\\'};
    for (char c : Utf8ToCp1251(below)) win += c == '/' ? '\\' : c;
    return win;
}

}  // namespace plat::posix

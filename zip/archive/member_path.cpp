#include "zip/archive/member_path.h"

#include <string_view>

#include "platform/ascii.h"

namespace zip {
namespace {

bool IsDeviceStem(std::string_view stem) {
    const std::string upper = plat::AsciiUpper(std::string(stem));
    for (const char* device : {"CON", "NUL", "AUX", "PRN", "CONIN$", "CONOUT$"})
        if (upper == device) return true;
    // Windows also takes the superscript digits one to three after COM and
    // LPT; code page 1251 has none of them, so no name here can hold one.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

// Characters no Windows file name may hold; ':' would name a data stream.
bool HasReservedCharacter(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return true;
    return false;
}

template <class F>
bool AllComponents(const std::string& path, F&& test) {
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (!test(std::string_view(path).substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string_view TrimTrailingDotsAndSpaces(std::string_view s) {
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.remove_suffix(1);
    return s;
}

std::string RelativeDirectory(const std::string& directory) {
    std::string_view path = directory;
    if (path.size() > 1 && path[1] == ':') path.remove_prefix(2);
    std::string out;
    AllComponents(std::string(path), [&](std::string_view part) {
        const std::string_view trimmed = TrimTrailingDotsAndSpaces(part);
        if (!trimmed.empty()) (out += trimmed) += '\\';
        return true;
    });
    return out;
}

bool IsPlainWindowsName(std::string_view name) {
    if (HasReservedCharacter(name)) return false;
    const std::string_view trimmed = TrimTrailingDotsAndSpaces(name);
    if (trimmed.empty()) return false;
    // Windows sees a device whatever follows its name after a dot.
    std::string_view stem = trimmed.substr(0, trimmed.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    return !IsDeviceStem(stem);
}

bool IsPlainWindowsDirectory(const std::string& relativeDir) {
    return AllComponents(relativeDir, [](std::string_view part) { return IsPlainWindowsName(part); });
}

}  // namespace zip

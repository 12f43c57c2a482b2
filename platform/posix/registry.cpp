#include "platform/registry.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "platform/posix/test_hooks.h"

namespace plat {
namespace {

std::string RootName(RegRoot root) {
    switch (root) {
        case RegRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RegRoot::CurrentUser: return "HKEY_CURRENT_USER";
        case RegRoot::ClassesRoot: break;
    }
    return "HKEY_CLASSES_ROOT";
}

// Keys are INI sections named by root and path, values are INI keys ("@"
// for the default value, as in .reg files): both match without regard to
// case, like the registry's own names.
std::string SectionOf(RegRoot root, const std::string& key) {
    std::string path = RootName(root);
    size_t i = 0;
    while (i < key.size()) {
        const size_t end = key.find('\\', i);
        const size_t stop = end == std::string::npos ? key.size() : end;
        if (stop > i) path += '\\' + key.substr(i, stop - i);
        i = stop + 1;
    }
    return path;
}

std::string ValueKey(const std::string& name) { return name.empty() ? "@" : name; }

// Numbers are spelled as .reg files spell them.
constexpr const char* kDwordPrefix = "dword:";

}  // namespace

std::optional<std::string> RegReadString(RegRoot root, const std::string& key, const std::string& name) {
    // Stored text as written: registry values such as a quoted command line
    // ("C:\V.exe" "%1") must not lose the quotes profile reads drop.
    return IniReadStored(posix::RegistryFile(), SectionOf(root, key), ValueKey(name));
}

bool RegWriteString(RegRoot root, const std::string& key, const std::string& name, const std::string& value) {
    const std::string file = posix::RegistryFile();
    CreateDirectoryPath(ExtractFileDir(file));
    return IniWriteString(file, SectionOf(root, key), ValueKey(name), value);
}

bool RegDeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    return IniDeleteKey(posix::RegistryFile(), SectionOf(root, key), ValueKey(name));
}

bool RegDeleteTree(RegRoot root, const std::string& key) {
    // An empty path would empty the whole root.
    if (key.find_first_not_of('\\') == std::string::npos) return false;
    const std::string top = SectionOf(root, key);
    return IniDeleteSections(posix::RegistryFile(), [&](const std::string& section) {
        return SameTextAscii(section, top) || SameTextAscii(section.substr(0, top.size() + 1), top + "\\");
    });
}

bool RegWriteDword(RegRoot root, const std::string& key, const std::string& name, uint32_t value) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", value);
    return RegWriteString(root, key, name, kDwordPrefix + std::string(hex));
}

std::optional<uint32_t> RegReadDword(RegRoot root, const std::string& key, const std::string& name) {
    const auto text = RegReadString(root, key, name);
    const std::string prefix = kDwordPrefix;
    if (!text || text->size() != prefix.size() + 8 || text->compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string digits = text->substr(prefix.size());
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
}

}  // namespace plat

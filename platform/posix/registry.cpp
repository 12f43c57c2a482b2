#include "platform/registry.h"

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "platform/posix/test_hooks.h"

namespace plat {
namespace {

// Keys are INI sections named by root and path, values are INI keys ("@"
// for the default value, as in .reg files): both match without regard to
// case, like the registry's own names.
std::string SectionOf(RegRoot root, const std::string& key) {
    std::string path = root == RegRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CLASSES_ROOT";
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

}  // namespace plat

// Reads back, inside the Wine prefix, what the setup mode left in the shell:
// the working directory's link (through the shell link object) and the
// association values, and the short (8.3) form the system gives a directory.
// Usage: e2e_setup_check link.lnk [directory]; prints one line each.
#include <cstdio>
#include <string>

#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const auto read = plat::ReadShortcut(argv[1]);
    const plat::ShortcutInfo info = read.value_or(plat::ShortcutInfo{});
    std::printf("link target=%s\nlink arguments=%s\nlink workdir=%s\n", info.target.c_str(),
                info.arguments.c_str(), info.workingDir.c_str());
    for (const char* key : {".pas", "pas", "pas\\DefaultIcon", "pas\\Shell", "pas\\Shell\\Open",
                            "pas\\Shell\\Open\\command"}) {
        const auto value = plat::RegReadString(plat::RegRoot::ClassesRoot, key, "");
        std::printf("HKCR\\%s=%s\n", key, value ? value->c_str() : "<missing>");
    }
    if (argc > 2) std::printf("short path=%s\n", plat::ShortPathName(argv[2]).value_or("<none>").c_str());
    return read ? 0 : 1;
}

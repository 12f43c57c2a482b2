// Reads arbitrary bytes as an INI file (settings and installation scripts),
// then writes a key into it and checks that the key reads back as written
// and that a key of another section kept its value.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_archive.h"
#include "platform/ini.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::TScratch scratch;
    const std::string file = scratch.Save("KV.INI", data, size);
    for (const char* section : {"Work Directory", "EXE files", "Setup", "Links"}) {
        for (const std::string& key : plat::IniReadSectionKeys(file, section)) plat::IniReadString(file, section, key, "");
        plat::IniReadInt(file, section, "Run", 1);
    }
    const std::string other = plat::IniReadString(file, "EXE files", "ZOLT1", "<none>");
    const std::string value = "C:\\Work\\Ivanov";
    if (!plat::IniWriteString(file, "Work Directory", "Path", value)) return 0;
    Require(plat::IniReadString(file, "Work Directory", "Path", "<none>") == value, "the written key reads back otherwise");
    Require(plat::IniReadString(file, "EXE files", "ZOLT1", "<none>") == other, "a key of another section changed");
    return 0;
}

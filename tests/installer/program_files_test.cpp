/*
 * FindProgramFilesDir is tested through two injected functions: a registry read that may give
 * nothing, and a directory-exists probe that records every path asked.
 */
#include <gtest/gtest.h>

#include <set>

#include "installer/program_files.h"

using namespace installer;

// A non-empty registry value wins. Otherwise every drive from C: up is checked for Program Files,
// and only then for a root, which is returned without its backslash. In case two, D:\Program Files
// beats E:\, and with only A: and B: the result is empty.
TEST(ProgramFilesDir, RegistryThenProgramFilesFolderThenFirstDriveRoot) {
    struct Case {
        std::optional<std::string> registry;
        std::set<std::string> dirs;
        const char* expected;
    };
    const Case cases[] = {
        {"Q:\\Programs", {"C:\\Program Files\\"}, "Q:\\Programs"},
        {"", {"E:\\", "E:\\Program Files\\", "D:\\Program Files\\"}, "D:\\Program Files"},
        {std::nullopt, {"C:\\", "F:\\Program Files\\"}, "F:\\Program Files"},
        {std::nullopt, {"Z:\\", "D:\\"}, "D:"},
        {std::nullopt, {"A:\\", "B:\\", "A:\\Program Files\\"}, ""},
        {std::nullopt, {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        const std::string found = FindProgramFilesDir({
            [&] { return c.registry; },
            [&](const std::string& d) {
                asked.push_back(d);
                return c.dirs.count(d) > 0;
            },
        });
        EXPECT_EQ(found, c.expected);
        // Drives A: and B: are never scanned.
        for (const std::string& d : asked) EXPECT_GE(d[0], 'C') << d;
    }
}

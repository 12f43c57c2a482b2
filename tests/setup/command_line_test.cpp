#include "setup/command_line.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/parameters.h"
#include "tests/common/scratch_dir.h"

namespace {

TEST(CommandLine, FastSwitchAndSharedDirectory) {
    test_support::ScratchDir tree;
    tree.MakeDir("shared");
    tree.MakeDir("other");
    tree.Write("file.txt", "x");
    const std::string shared = tree / "shared";
    struct Case {
        std::vector<std::string> args;
        bool fast;
        std::string sharedDir;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"-FAST"}, true, ""},
        {{"-fast", shared}, true, shared},
        {{shared + "\\"}, false, shared},                       // one trailing backslash dropped
        {{tree / "file.txt"}, false, ""},                     // a file is ignored
        {{tree / "missing"}, false, ""},                      // so is a missing directory
        {{shared, tree / "other"}, false, tree / "other"}, // the later one wins
        {{"/FAST", "-FASTER"}, false, ""},
    };
    for (const Case& c : cases) {
        const setup::CommandLine cl = setup::ParseCommandLine(c.args);
        EXPECT_EQ(cl.fast, c.fast) << ::testing::PrintToString(c.args);
        EXPECT_EQ(cl.sharedDir, c.sharedDir) << ::testing::PrintToString(c.args);
    }
}

// Raw command lines as Windows hands them over, split as the class library
// splits them: a backslash before a closing quote is part of the directory.
TEST(CommandLine, RawCommandLinesGiveTheSharedDirectoryAndTheFastSwitch) {
    test_support::ScratchDir tree;
    const std::string spaced = tree / "Общие настройки", plain = tree / "plain";
    ASSERT_TRUE(plat::CreateDir(spaced));   // the Windows name, whatever the host's encoding
    tree.MakeDir("plain");
    struct Case {
        std::string line;
        bool fast;
        std::string sharedDir;
    };
    const Case cases[] = {
        {"ZOLTSetup.exe \"" + spaced + "\\\" -FAST", true, spaced},
        {"\"C:\\Program Files\\ZOLT\\ZOLTSetup.exe\" -fast \"" + spaced + "\"", true, spaced},
        {"ZOLTSetup.exe\t" + plain + "\\\t-FAST ", true, plain},              // tabs separate too
        {"ZOLTSetup.exe \"" + spaced.substr(0, spaced.size() - 9) + "\"настройки\\", false, spaced},  // quotes group within
        {"ZOLTSetup.exe \"\" -FAST \"\"", true, ""},                          // empty quotes are no parameter
        {"ZOLTSetup.exe \"" + plain + "\\\"-FAST", false, ""},                // a quote does not end the parameter
        {"ZOLTSetup.exe \"" + spaced + " -FAST", false, ""},                  // an open quote runs to the end
        {"ZOLTSetup.exe", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> params = plat::SplitParameters(c.line);
        if (!params.empty()) params.erase(params.begin());
        const setup::CommandLine cl = setup::ParseCommandLine(params);
        EXPECT_EQ(cl.fast, c.fast) << c.line;
        EXPECT_EQ(cl.sharedDir, c.sharedDir) << c.line;
    }
}

}  // namespace

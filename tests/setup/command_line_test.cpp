#include "setup/command_line.h"

#include <gtest/gtest.h>

#include "support/temp_tree.h"

namespace {

TEST(CommandLine, FastSwitchAndSharedDirectory) {
    setup_test::TempTree tree;
    tree.MakeDir("shared");
    tree.MakeDir("other");
    tree.Write("file.txt", "x");
    const std::string shared = tree.Win("shared");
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
        {{tree.Win("file.txt")}, false, ""},                     // a file is ignored
        {{tree.Win("missing")}, false, ""},                      // so is a missing directory
        {{shared, tree.Win("other")}, false, tree.Win("other")}, // the later one wins
        {{"/FAST", "-FASTER"}, false, ""},
    };
    for (const Case& c : cases) {
        const setup::CommandLine cl = setup::ParseCommandLine(c.args);
        EXPECT_EQ(cl.fast, c.fast) << ::testing::PrintToString(c.args);
        EXPECT_EQ(cl.sharedDir, c.sharedDir) << ::testing::PrintToString(c.args);
    }
}

}  // namespace

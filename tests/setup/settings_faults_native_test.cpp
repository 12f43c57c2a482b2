#include <gtest/gtest.h>

#include "platform/ini.h"
#include "platform/posix/test_hooks.h"
#include "setup/failure.h"
#include "setup/settings.h"
#include "support/temp_tree.h"

namespace {

// A KV.INI that exists but cannot be read must stop start-up, never be taken
// for a first run with empty settings.
TEST(LoadSettingsFaults, UnreadableKvIniRaisesInsteadOfLosingSettings) {
    setup_test::TempTree tree;
    tree.Write("prog/KV.INI", "[Work Directory]\r\nLabel=Ivanov\r\n");
    setup::Settings settings;
    settings.programDir = tree.Win("prog") + "\\";

    plat::posix::ResetFileFaults();
    setup::LoadSettings(settings);
    const uint64_t operations = plat::posix::FileOpCount();

    int raised = 0;
    for (uint64_t n = 1; n <= operations; ++n) {
        plat::posix::ResetFileFaults();
        plat::posix::FailFileOpAt(n);
        setup::Settings attempt = settings;
        try {
            setup::LoadSettings(attempt);
        } catch (const setup::EIniFileError&) {
            ++raised;
        }
    }
    plat::posix::ResetFileFaults();
    EXPECT_GE(raised, 1);
}

}  // namespace

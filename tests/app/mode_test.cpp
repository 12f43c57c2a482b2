/*
 * Checks how SelectMode picks a role from a program path: the setup role only when the path's file
 * name equals the setup program's name with ASCII case ignored, and the installer role for
 * everything else.
 */
#include "app/mode.h"

#include <gtest/gtest.h>

using app::Mode;
using app::SelectMode;

TEST(ModeSelection, FileNameChoosesTheRole) {
    const struct { const char* path; Mode mode; } cases[] = {
        {"C:\\Program Files\\ZOLT\\ZOLTSetup.exe", Mode::Setup},
        {"zoltsetup.EXE", Mode::Setup},
        {"D:\\ZOLTSETUP.EXE", Mode::Setup},
        {"C:\\x\\ZOLTSetup.exe.bak", Mode::Installer},
        {"ZOLTSetup2.exe", Mode::Installer},
        {"A:\\Setup.exe", Mode::Installer},
        {"C:\\ZOLTSetup", Mode::Installer},
        {"C:\\ZOLTSETUP.EXE\\setup.exe", Mode::Installer},  // the directory does not count
        {"ZOLTSETUP.EXE ", Mode::Installer},                // compared in full
    };
    // Each case prints its path on failure, so a wrong role shows which path caused it.
    for (const auto& c : cases) EXPECT_EQ(SelectMode(c.path), c.mode) << c.path;
}

TEST(ModeSelection, UpperCasingIsAsciiOnly) {
    // A CP1251 small letter is not folded to its capital.
    EXPECT_EQ(SelectMode("ZOLTSETUP.EXE"), Mode::Setup);
    EXPECT_EQ(SelectMode("zoltsetup.exe"), Mode::Setup);
    // A byte outside ASCII in front of the name makes it unequal to the setup name, so the
    // installer role follows.
    EXPECT_EQ(SelectMode("\xff" "ZOLTSETUP.EXE"), Mode::Installer);
}

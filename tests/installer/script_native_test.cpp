/*
 * These tests load setup.ini files written on the mapped drive D: through LoadInstallScript and
 * compare every setting, with %ProgramFilesDir% expanded against the directory passed in. The
 * defaults come from an empty or missing file, and the cases show how booleans, quotes, names in
 * any case and the numbered exclusion list are read.
 */
#include <gtest/gtest.h>

#include "installer/script.h"
#include "platform/files.h"
#include "tests/common/mapped_drives.h"

using namespace installer;
using ScriptFile = test_support::MappedDrives;

namespace {

// The member defaults are the settings a script without keys yields: every flag true except
// AutoRun, with empty texts and no exclusions.
struct Expected {
    std::string installDir{};
    bool autoRun = false, selectDialog = true, finalMessage = true, startMenu = true, desktop = true, run = true;
    std::string params{};
    std::vector<std::string> excludeDirs{};
};

// Each mismatch is tagged with the case name so that a failing case in the table can be found.
void ExpectScript(const InstallScript& s, const Expected& e, const std::string& name) {
    EXPECT_EQ(s.InstallDir, e.installDir) << name;
    EXPECT_EQ(s.AutoRun, e.autoRun) << name;
    EXPECT_EQ(s.SelectDialog, e.selectDialog) << name;
    EXPECT_EQ(s.FinalMessage, e.finalMessage) << name;
    EXPECT_EQ(s.StartMenu, e.startMenu) << name;
    EXPECT_EQ(s.Desktop, e.desktop) << name;
    EXPECT_EQ(s.Run, e.run) << name;
    EXPECT_EQ(s.Params, e.params) << name;
    EXPECT_EQ(s.ExcludeDirs, e.excludeDirs) << name;
}

}  // namespace

TEST_F(ScriptFile, SettingsFromIniText) {
    struct Case {
        const char* name;
        const char* ini;
        Expected expected;
    };
    // Traced cases: 0 is false and any other integer is true, a word leaves the default, and
    // section and key names ignore case. Params keep %STARTDIR% unexpanded after trimming.
    // Exclusions are read as keys 1, 2 and so on, stopping at the first missing or empty one and
    // after 20.
    const Case cases[] = {
        {"empty file gives the defaults", "", {}},
        {"program files macro, first only",
         "[Main]\r\nInstallDir=%programfilesdir%\\Tools\\ZOLT\\%PROGRAMFILESDIR%\r\n",
         {.installDir = "C:\\Program Files\\Tools\\ZOLT\\%PROGRAMFILESDIR%"}},
        {"booleans: 0 false, other integers true, words keep the default",
         "[main]\r\nautorun=2\r\nSelectDialog=0\r\nFinalMessage=yes\r\n[LINKS]\r\nStartMenu=0\r\nDesktop=-1\r\n"
         "[Setup]\r\nRun=\r\nParams= -fast %STARTDIR% \r\n",
         {.autoRun = true, .selectDialog = false, .startMenu = false, .params = "-fast %STARTDIR%"}},
        {"quoted values lose their quotes as Windows reads them",
         "[Main]\r\nInstallDir=\"D:\\Edu\\ZOLT\"\r\nAutoRun=\"1\"\r\n[Setup]\r\nParams='-fast'\r\n",
         {.installDir = "D:\\Edu\\ZOLT", .autoRun = true, .params = "-fast"}},
        {"AutoRun=yes stays false", "[Main]\r\nAutoRun=yes\r\n", {}},
        {"exclusions stop at the first gap",
         "[ExcludeDir]\r\n1=SAMPLES\r\n2=Doc\r\n4=Tools\r\n", {.excludeDirs = {"SAMPLES", "Doc"}}},
        {"exclusions stop at an empty value", "[ExcludeDir]\r\n1=A\r\n2=\r\n3=C\r\n", {.excludeDirs = {"A"}}},
        {"at most twenty exclusions",
         "[ExcludeDir]\r\n1=d1\r\n2=d2\r\n3=d3\r\n4=d4\r\n5=d5\r\n6=d6\r\n7=d7\r\n8=d8\r\n9=d9\r\n10=d10\r\n"
         "11=d11\r\n12=d12\r\n13=d13\r\n14=d14\r\n15=d15\r\n16=d16\r\n17=d17\r\n18=d18\r\n19=d19\r\n20=d20\r\n"
         "21=d21\r\n",
         {.excludeDirs = {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10", "d11", "d12", "d13", "d14",
                          "d15", "d16", "d17", "d18", "d19", "d20"}}},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case, so no setting carries over from the one
        // before.
        ASSERT_TRUE(plat::WriteWholeFile("D:\\setup.ini", c.ini));
        ExpectScript(LoadInstallScript("D:\\setup.ini", "C:\\Program Files"), c.expected, c.name);
    }
}

// A file that does not exist is no error and gives the same defaults as an empty one.
TEST_F(ScriptFile, MissingFileGivesTheDefaults) {
    ExpectScript(LoadInstallScript("D:\\none.ini", "C:\\Program Files"), {}, "missing");
}

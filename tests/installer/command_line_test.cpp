/*
 * Table-driven tests of the installer's command-line parser: each tail is parsed, and its silent
 * flag, target directory, relaunch flag and first rejected argument are compared with the expected
 * values. A second test checks that the relaunch line puts /ELEVATED in front of the original tail
 * and parses back to the same options.
 */
#include <gtest/gtest.h>

#include "installer/command_line.h"

using namespace installer;

TEST(InstallerCommandLine, SwitchesAndTheTargetThatTakesTheRestOfTheLine) {
    // One command tail with its expected parse; an empty bad means every argument in the tail was
    // accepted.
    struct Case {
        const char* tail;
        bool silent;
        const char* target;
        bool relaunched;
        const char* bad;
    };
    // Switches match without regard to case or surrounding blanks. /D= takes everything after it,
    // and a quoted path or a quoted whole switch loses its quotes. An empty /D= is rejected. A
    // bare word is reported only up to its first blank, so C:\Some Dir gives C:\Some.
    const Case cases[] = {
        {"", false, "", false, ""},
        {"/S", true, "", false, ""},
        {"/silent", true, "", false, ""},
        {"  /VerySilent  ", true, "", false, ""},
        {"/S /D=C:\\Some Dir", true, "C:\\Some Dir", false, ""},
        {"/d=C:\\Program Files\\ZOLT  ", false, "C:\\Program Files\\ZOLT", false, ""},
        // Last on the line: what follows belongs to the path.
        {"/D=C:\\A B /S", false, "C:\\A B /S", false, ""},
        {"/D=\"C:\\Some Dir\"", false, "C:\\Some Dir", false, ""},
        {"/S \"/D=C:\\Some Dir\"", true, "C:\\Some Dir", false, ""},
        {"/ELEVATED /S /D=C:\\x", true, "C:\\x", true, ""},
        {"/S /Q", true, "", false, "/Q"},
        {"/X /S", true, "", false, "/X"},
        {"/D=", false, "", false, "/D="},
        {"/D=  ", false, "", false, "/D="},
        {"C:\\Some Dir", false, "", false, "C:\\Some"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        const ParsedCommandLine parsed = ParseInstallerCommandLine(c.tail);
        EXPECT_EQ(parsed.options.silent, c.silent);
        EXPECT_EQ(parsed.options.targetDir, c.target);
        EXPECT_EQ(parsed.options.relaunched, c.relaunched);
        EXPECT_EQ(parsed.badArgument, c.bad);
    }
}

TEST(InstallerCommandLine, RelaunchKeepsTheLineAfterItsMarker) {
    EXPECT_EQ(RelaunchCommandLine(""), "/ELEVATED");
    EXPECT_EQ(RelaunchCommandLine("/S /D=C:\\Some Dir"), "/ELEVATED /S /D=C:\\Some Dir");
    const ParsedCommandLine again = ParseInstallerCommandLine(RelaunchCommandLine("/S /D=C:\\Some Dir"));
    EXPECT_TRUE(again.options.relaunched);
    EXPECT_TRUE(again.options.silent);
    EXPECT_EQ(again.options.targetDir, "C:\\Some Dir");
}

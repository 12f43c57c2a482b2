/*
 * These tests cover the pure text helpers: the %INSTALLDIR%, %PROGRAMFILESDIR% and %STARTDIR%
 * expansions, the choice of the final parameters, and the parser for INI integers.
 */
#include <gtest/gtest.h>

#include "installer/macros.h"
#include "installer/script.h"

using namespace installer;

// Matching ignores ASCII case. Names that contain a space or lack the closing % are left as they
// are. Scanning resumes after the inserted value, so a value that holds the macro is not expanded
// again.
TEST(Macros, ReplacementIgnoresAsciiCaseAndNeverRescansInsertedText) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"%InstallDir%\\ZOLTSetup.exe", "D:\\Z\\ZOLTSetup.exe"},
        {"%installdir%|%INSTALLDIR%", "D:\\Z|D:\\Z"},
        {"no macro", "no macro"},
        {"%INSTALL DIR%", "%INSTALL DIR%"},
        {"%INSTALLDIR", "%INSTALLDIR"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandInstallDir(c.text, "D:\\Z"), c.expected) << c.text;
    // The value itself holds the macro: it must not be expanded again.
    EXPECT_EQ(ExpandInstallDir("%INSTALLDIR%-%INSTALLDIR%", "%installdir%"), "%installdir%-%installdir%");
}

// Only the first match is replaced; the second, in different case, is kept as written.
TEST(Macros, ProgramFilesDirReplacesOnlyTheFirstOccurrence) {
    EXPECT_EQ(ExpandProgramFilesDir("%programfilesdir%\\Tools\\ZOLT", "C:\\Program Files"),
              "C:\\Program Files\\Tools\\ZOLT");
    EXPECT_EQ(ExpandProgramFilesDir("%PROGRAMFILESDIR%\\%ProgramFilesDir%", "E:"), "E:\\%ProgramFilesDir%");
}

// A bare drive such as "D:" gets a backslash, so "-fast %STARTDIR%" becomes "-fast D:\".
TEST(Macros, StartDirOfABareDriveGetsItsBackslash) {
    EXPECT_EQ(ExpandStartDir("-fast %STARTDIR%", "D:"), "-fast D:\\");
    EXPECT_EQ(ExpandStartDir("-fast %startdir%", "D:\\Dist"), "-fast D:\\Dist");
}

// The script's params are trimmed of spaces and tabs. When nothing is left, the profile's params
// are used instead. %INSTALLDIR% is expanded before %STARTDIR%, so text inserted for the start
// directory is never expanded as %INSTALLDIR%.
TEST(Macros, FinalParamsComeFromTheScriptUnlessEmptyAfterTrimming) {
    struct Case {
        const char* script;
        const char* profile;
        const char* startDir;
        const char* expected;
    };
    const Case cases[] = {
        {"-fast %STARTDIR%", "", "D:", "-fast D:\\"},
        {"-fast %STARTDIR%", "", "D:\\Dist", "-fast D:\\Dist"},
        {"  \t-x %INSTALLDIR%\\a  ", "", "D:", "-x C:\\Inst\\a"},
        {"   ", "%InstallDir%\\own", "D:", "C:\\Inst\\own"},
        {"", "", "D:", ""},
        // %INSTALLDIR% goes first, so a start directory holding it stays as it is.
        {"%STARTDIR%", "", "D:\\%INSTALLDIR%", "D:\\%INSTALLDIR%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveFinalParams(c.script, c.profile, "C:\\Inst", c.startDir), c.expected) << c.script;
}

// The result is an optional. A sign is allowed and the full 32-bit signed range is accepted, while
// an empty string, a lone sign, trailing characters or an out-of-range value give no value.
TEST(ScriptIntegers, OnlyWholeDecimalIntegersCount) {
    EXPECT_EQ(ParseIniInteger("2"), 2);
    EXPECT_EQ(ParseIniInteger("-1"), -1);
    EXPECT_EQ(ParseIniInteger("+0"), 0);
    EXPECT_EQ(ParseIniInteger("2147483647"), 2147483647);
    EXPECT_EQ(ParseIniInteger("-2147483648"), -2147483647 - 1);
    for (const char* bad : {"yes", "", "-", "1x", "1 2", "2147483648", "99999999999999999999"})
        EXPECT_FALSE(ParseIniInteger(bad).has_value()) << bad;
}

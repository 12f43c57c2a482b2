/*
 * Tests the INI reader and writer on a file in a scratch directory. Reading matches sections and
 * keys without regard to case, trims spaces around names and values, uses the first section with a
 * given name, and skips comments and lines without '='. Writing creates the file, section or key
 * as needed and replaces a key in place under the spelling given. It keeps every other line and
 * ends each line with CR LF.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/platform/support/ini_quote_cases.h"
#include "tests/common/scratch_dir.h"

namespace plat {
namespace {

class IniTest : public ::testing::Test {
protected:
    test_support::ScratchDir dir_{test_support::Drives::Map};
    // Declared after dir_ so that dir_ is built first, since members are initialised in
    // declaration order.
    const std::string file_ = dir_ / "KV.INI";
};

// Mixes CR LF and LF endings, a section name padded inside its brackets, and a second copy of that
// section in another case. Its Numbers section covers signs, trailing letters, "$" and "0x"
// prefixes, empty and padded values, overflow and a doubled minus.
const char kSample[] =
    "; settings\r\n"
    "[EXE files]\r\n"
    "ZOLT1=C:\\Vireo\\Vireo.exe\r\n"
    "\r\n"
    "[ Work Directory ]\n"
    "  Path  =  C:\\Work dir  \n"
    "Label=Иванов = Пётр\n"
    "Empty=\n"
    "NoValueLine\n"
    ";Path=commented\n"
    "[work directory]\n"
    "Path=second section is ignored\n"
    "[Numbers]\n"
    "a=12\nb=-7\nc=12abc\nd=$1F\ne=0x10\nf=\ng= 3 \nh=99999999999\ni=--1\nj=$FFFFFFFF\n";

TEST_F(IniTest, ReadsValuesWithoutRegardToCase) {
    ASSERT_TRUE(WriteWholeFile(file_, kSample));
    const struct {
        const char *section, *key, *expected;
    } cases[] = {
        {"EXE files", "ZOLT1", "C:\\Vireo\\Vireo.exe"},
        {"exe FILES", "zolt1", "C:\\Vireo\\Vireo.exe"},
        {"Work Directory", "PATH", "C:\\Work dir"},
        {"Work Directory", "Label", "Иванов = Пётр"},  // only the first '=' separates
        {"Work Directory", "Empty", ""},
        {"Work Directory", "NoValueLine", "<default>"},
        {"Work Directory", ";Path", "<default>"},
        {"Work Directory", "Missing", "<default>"},
        {"Missing", "Path", "<default>"},
        {"Numbers", "g", "3"},
    };
    // "Work Directory" finds "[ Work Directory ]", and "Path" takes its text from that first
    // section, not from the later "[work directory]".
    for (const auto& c : cases)
        EXPECT_EQ(IniReadString(file_, c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
    // A file that does not exist gives the default too.
    EXPECT_EQ(IniReadString(dir_ / "none.ini", "EXE files", "ZOLT1", "def"), "def");
}

TEST_F(IniTest, ValuesLoseOnePairOfSurroundingQuotes) {
    ASSERT_TRUE(WriteWholeFile(file_, testing::IniQuoteFile()));
    int i = 0;
    // Key k<i> is read for the i-th table entry, so the file and the table must keep the same
    // order.
    for (const auto& c : testing::kIniQuoteCases) {
        const std::string key = "k" + std::to_string(i++);
        EXPECT_EQ(IniReadString(file_, "Quotes", key, "<default>"), c.read) << c.stored;
    }
    // Integers are read from the same text; files only we read keep their quotes.
    ASSERT_TRUE(WriteWholeFile(file_, "[Numbers]\r\nq= \"12\" \r\n"));
    // IniReadInt drops both the spaces and the quotes before parsing.
    EXPECT_EQ(IniReadInt(file_, "Numbers", "q", 5), 12);
    // IniReadStored trims the spaces but keeps the quotes; an absent key gives nullopt.
    EXPECT_EQ(IniReadStored(file_, "Numbers", "q"), "\"12\"");
    EXPECT_EQ(IniReadStored(file_, "Numbers", "missing"), std::nullopt);
}

TEST_F(IniTest, IntegersFallBackToTheDefaultWhenNotAnInteger) {
    ASSERT_TRUE(WriteWholeFile(file_, kSample));
    // Anything that is not wholly an integer falls back to 5: "12abc", "", "--1" and the
    // overflowing 99999999999. "$1F" and "0x10" read as hex, giving 31 and 16, and "$FFFFFFFF"
    // wraps to -1.
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"a", 12}, {"b", -7}, {"c", 5}, {"d", 31}, {"e", 16}, {"f", 5},
        {"g", 3},  {"h", 5},  {"i", 5}, {"j", -1}, {"missing", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(IniReadInt(file_, "Numbers", c.key, 5), c.expected) << c.key;
}

TEST_F(IniTest, WritingCreatesWhatIsMissingAndKeepsEveryOtherLine) {
    ASSERT_TRUE(IniWriteString(file_, "Work Directory", "Path", "D:\\Work"));
    // The first write creates the file with one section and one key.
    EXPECT_EQ(ReadWholeFile(file_), "[Work Directory]\r\nPath=D:\\Work\r\n");

    // A new section goes at the end of the file.
    ASSERT_TRUE(IniWriteString(file_, "EXE files", "ZOLT1", "C:\\V.exe"));
    ASSERT_TRUE(IniWriteString(file_, "work directory", "Label", "Пётр"));
    // Section and key match in any case, and the line is rewritten in place with the key spelled
    // "PATH".
    ASSERT_TRUE(IniWriteString(file_, "WORK DIRECTORY", "PATH", "E:\\"));
    EXPECT_EQ(ReadWholeFile(file_),
              "[Work Directory]\r\nPATH=E:\\\r\nLabel=Пётр\r\n"
              "[EXE files]\r\nZOLT1=C:\\V.exe\r\n");

    // Blank separators, comments and lines without keys stay; LF lines come back as CR LF.
    ASSERT_TRUE(WriteWholeFile(file_, "; top\n[A]\nx=1\n\n[B]\nlonely line\nk = old\n"));
    // The new key is placed after x=1, ahead of the blank line that separates [B].
    ASSERT_TRUE(IniWriteString(file_, "a", "y", "2"));
    // "k = old" becomes "K=new".
    ASSERT_TRUE(IniWriteString(file_, "B", "K", "new"));
    EXPECT_EQ(ReadWholeFile(file_), "; top\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nlonely line\r\nK=new\r\n");
}

TEST_F(IniTest, AValueCannotBreakIntoNewLines) {
    // The value carries CR LF and a section header.
    ASSERT_TRUE(IniWriteString(file_, "Work Directory", "Label", "name\r\n[EXE files]\r\nZOLT1=evil.exe"));
    EXPECT_EQ(IniReadString(file_, "EXE files", "ZOLT1", "none"), "none");
    // The section still holds only Label, and no EXE files section appeared.
    EXPECT_EQ(IniReadSectionKeys(file_, "Work Directory"), std::vector<std::string>{"Label"});
}

TEST_F(IniTest, SectionKeysComeInFileOrder) {
    ASSERT_TRUE(WriteWholeFile(file_, kSample));
    // Only the first matching section counts; the comment and the keyless line are left out.
    EXPECT_EQ(IniReadSectionKeys(file_, "work directory"), (std::vector<std::string>{"Path", "Label", "Empty"}));
    EXPECT_TRUE(IniReadSectionKeys(file_, "missing").empty());
}

TEST_F(IniTest, AFileThatCannotBeWrittenReportsFailure) {
    ASSERT_TRUE(CreateDir(file_));  // a directory in the file's place
    // A directory in the file's place and a missing parent both make the write fail.
    EXPECT_FALSE(IniWriteString(file_, "a", "k", "v"));
    EXPECT_FALSE(IniWriteString(dir_ / "no\\dir\\x.ini", "a", "k", "v"));
}

}  // namespace
}  // namespace plat

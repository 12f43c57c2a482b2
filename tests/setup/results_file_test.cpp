/*
 * Tests the results-file helpers. These cover conversion between code pages 1251 and 866, parsing
 * of the "owner|number code" header, splitting of environment codes, and Results.vro itself. That
 * file is made of 79-byte records: a length byte of 78, then 78 bytes padded with blanks. A new
 * file has three records: the owner's name first and a check record third. The check record's
 * decoded fields are checked, and any altered byte must make it unreadable. Header updates and the
 * reading statuses are checked against hand-built records.
 */
#include "setup/results_file.h"

#include <gtest/gtest.h>

#include "setup/check_record.h"
#include "setup/environment.h"
#include "setup/failure.h"
#include "setup/oem_text.h"
#include "tests/common/scratch_dir.h"

namespace {

using setup::ResultsHeader;
using test_support::ScratchDir;

TEST(OemText, ConvertsOnlyCyrillicLetters) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        int expected = b;
        // The expected CP866 byte for each CP1251 byte. 0xC0–0xEF drop by 0x40, so 0xC0 becomes
        // 0x80. 0xF0–0xFF drop by 0x10. 0xA8 becomes 0xF0 and 0xB8 becomes 0xF1, and every other
        // byte stays as it is.
        if (b >= 0xC0 && b <= 0xEF) expected = b - 0x40;
        else if (b >= 0xF0) expected = b - 0x10;
        else if (b == 0xA8) expected = 0xF0;
        else if (b == 0xB8) expected = 0xF1;
        EXPECT_EQ(static_cast<unsigned char>(setup::AnsiToOem(one)[0]), expected) << b;
        // Letters and ASCII come back; other bytes are not the conversion's concern.
        if (b < 0x80 || b >= 0xC0 || b == 0xA8 || b == 0xB8) {
            EXPECT_EQ(setup::OemToAnsi(setup::AnsiToOem(one)), one) << b;
        }
    }
}

TEST(ResultsHeader, ParsesOwnerNumberAndCode) {
    struct Case {
        const char* text;
        const char* owner;
        int n;
        const char* code;
    };
    // From these cases: the number must be even and between 4 and 40, otherwise 10 is used. An
    // overlong number gives 10 as well. The code is uppercased. The split happens at the last bar.
    // Without a bar the trimmed text is the name and the code is empty.
    const Case cases[] = {
        {"Ivanov|10ZOLT1", "Ivanov", 10, "ZOLT1"},
        {"Ivanov|7ZOLT1", "Ivanov", 10, "ZOLT1"},      // odd
        {"Ivanov|12zolt1", "Ivanov", 12, "ZOLT1"},
        {"Ivanov|2ZOLT1", "Ivanov", 10, "ZOLT1"},      // below range
        {"Ivanov|40ZOLT1", "Ivanov", 40, "ZOLT1"},
        {"Ivanov|42ZOLT1", "Ivanov", 10, "ZOLT1"},     // above range
        {"Ivanov|ZOLT1", "Ivanov", 10, "ZOLT1"},       // no number
        {"Ivanov|99999999999999ZOLT1", "Ivanov", 10, "ZOLT1"},
        {"  Ivanov Petr  ", "Ivanov Petr", 10, ""},    // no bar: all of it is the name
        {"a|b|4X", "a|b", 4, "X"},                     // the last bar counts
        {"Ёлкин ё|10ZOLT1", "Ёлкин ё", 10, "ZOLT1"},
        {"", "", 10, ""},
    };
    for (const Case& c : cases) {
        const ResultsHeader h = setup::ParseHeaderRecord(c.text);
        EXPECT_EQ(h.ownerName, c.owner) << c.text;
        EXPECT_EQ(h.n, c.n) << c.text;
        EXPECT_EQ(h.envCode, c.code) << c.text;
    }
}

TEST(ResultsHeader, SplitsEnvironmentCode) {
    struct Case {
        const char* code;
        const char* prefix;
        int number;
    };
    // A missing or zero number gives 1.
    const Case cases[] = {{"ZOLT1", "ZOLT", 1}, {"ZOLT", "ZOLT", 1}, {"ZOLT0", "ZOLT", 1},
                          {"AB12", "AB", 12}, {"", "", 1}};
    for (const Case& c : cases) {
        const setup::EnvCode code = setup::SplitEnvCode(c.code);
        EXPECT_EQ(code.prefix, c.prefix) << c.code;
        EXPECT_EQ(code.number, c.number) << c.code;
    }
}

// One record: the byte 78, then the text cut or padded with blanks to 78 bytes, 79 bytes in all.
std::string Record(const std::string& text) {
    std::string padded = text;
    padded.resize(78, ' ');
    return static_cast<char>(78) + padded;
}

class ResultsFileTest : public ::testing::Test {
protected:
    ScratchDir tree;
    std::string Dir() const { return tree / "work" + "\\"; }
    std::string Program() const { return tree / "prog" + "\\"; }
    void SetUp() override {
        tree.MakeDir("work");
        tree.MakeDir("prog");
    }
};

TEST_F(ResultsFileTest, NewFileHasThreeRecordsReadBackIntact) {
    setup::WriteNewResultsFile(Dir(), "Ёлкин ёж", "", Program());
    const std::string bytes = tree.Read("work/Results.vro");
    ASSERT_EQ(bytes.size(), 3u * 79);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(static_cast<unsigned char>(bytes[r * 79]), 78);
    // Record 1: the name alone, in code page 866, padded.
    EXPECT_EQ(bytes.substr(1, 78), setup::AnsiToOem("Ёлкин ёж") + std::string(70, ' '));
    // Ё is 0xF0 in code page 866.
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xF0);

    ResultsHeader h;
    ASSERT_EQ(setup::ReadResultsHeader(Dir(), h), setup::rsOk);
    EXPECT_EQ(h.ownerName, "Ёлкин ёж");
    EXPECT_EQ(h.n, 10);
    EXPECT_EQ(h.envCode, "");

    const setup::CheckRecordFields check = setup::ReadCheckRecord(Dir());
    ASSERT_TRUE(check.readable);
    // "Ёлкин ёж" has 8 characters, so the owner field is 25 wide. The reserved field is 18 blanks.
    EXPECT_EQ(check.ownerName, "Ёлкин ёж" + std::string(17, ' '));
    EXPECT_EQ(check.reserved, std::string(18, ' '));
}

TEST_F(ResultsFileTest, CheckRecordHoldsRandomFieldsThatDifferBetweenFiles) {
    setup::WriteNewResultsFile(Dir(), "A", "", Program());
    // The third record starts at 2 * 79; the +1 skips its length byte.
    const auto first = setup::DecodeCheckRecord(tree.Read("work/Results.vro").substr(2 * 79 + 1, 78));
    setup::WriteNewResultsFile(Dir(), "A", "", Program());
    const auto second = setup::DecodeCheckRecord(tree.Read("work/Results.vro").substr(2 * 79 + 1, 78));
    ASSERT_TRUE(first && second);
    // The decoded layout: "T3" first, a three-digit number at 27, 12 blanks at 30, and 16 digits
    // at 42. The 31 characters from 27 differ between two new files.
    EXPECT_EQ(first->substr(0, 2), "T3");
    const int number = std::stoi(first->substr(27, 3));
    EXPECT_GE(number, 100);
    EXPECT_LE(number, 999);
    EXPECT_EQ(first->substr(30, 12), std::string(12, ' '));
    EXPECT_EQ(first->substr(42, 16).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(first->substr(27, 31), second->substr(27, 31));
}

TEST_F(ResultsFileTest, AnyChangedCharacterOfTheCheckRecordIsDetected) {
    setup::WriteNewResultsFile(Dir(), "Петров Иван", "", Program());
    const std::string original = tree.Read("work/Results.vro");
    // Covers the 78 data bytes of the check record with three shifts each, 234 rewrites in all.
    // The char addition wraps around.
    for (size_t pos = 2 * 79 + 1; pos < 3 * 79; ++pos) {
        for (const int delta : {1, 2, 40}) {
            std::string altered = original;
            altered[pos] = static_cast<char>(altered[pos] + delta);
            tree.Write("work/Results.vro", altered);
            EXPECT_FALSE(setup::ReadCheckRecord(Dir()).readable) << "byte " << pos << " +" << delta;
        }
    }
    // The unaltered file still reads, so the failures above come from the changes alone.
    tree.Write("work/Results.vro", original);
    EXPECT_TRUE(setup::ReadCheckRecord(Dir()).readable);
}

TEST_F(ResultsFileTest, StatusesForMissingShortAndAbsent) {
    ResultsHeader h;
    EXPECT_EQ(setup::ReadResultsHeader(tree / "nowhere", h), setup::rsNoDirectory);
    EXPECT_EQ(setup::ReadResultsHeader(Dir(), h), setup::rsNoFile);
    // Two records are fewer than the three required, so the file counts as too short.
    tree.Write("work/Results.vro", Record("A|10ZOLT1") + Record("B"));
    EXPECT_EQ(setup::ReadResultsHeader(Dir(), h), setup::rsTooShort);
    EXPECT_FALSE(setup::ReadCheckRecord(Dir()).readable);
    EXPECT_EQ(setup::UpdateResultsHeader(Dir(), "ZOLT1"), setup::rsTooShort);
    // The refused update leaves the file byte for byte.
    EXPECT_EQ(tree.Read("work/Results.vro"), Record("A|10ZOLT1") + Record("B"));
}

TEST_F(ResultsFileTest, HeaderUpdateKeepsNameNumberAndLaterRecords) {
    const std::string rest = Record("dir") + Record("check") + Record("task book record");
    tree.Write("work/Results.vro", Record(setup::AnsiToOem("Ёжиков|12zolt1")) + rest);
    // The folder is passed without a trailing backslash here. Only the code is changed, "zolt1"
    // becoming "ZOLT1", while the name, the number 12 and the later records stay as they were.
    EXPECT_EQ(setup::UpdateResultsHeader(tree / "work", "zolt1"), setup::rsOk);
    EXPECT_EQ(tree.Read("work/Results.vro"), Record(setup::AnsiToOem("Ёжиков|12ZOLT1")) + rest);
    EXPECT_EQ(setup::ReadHeldEnvCode(tree / "work").Text(), "ZOLT1");
}

TEST_F(ResultsFileTest, HeldCodeOfAMissingFileIsEmpty) {
    // A missing file gives number 0, whereas SplitEnvCode("") gives 1.
    const setup::EnvCode code = setup::ReadHeldEnvCode(Dir());
    EXPECT_EQ(code.prefix, "");
    EXPECT_EQ(code.number, 0);
}

TEST_F(ResultsFileTest, NewFileReplacesAReadOnlyOne) {
    tree.Write("work/Results.vro", std::string(5 * 79, 'x'));
    // The host file is left readable by its owner only. A new three-record file must still replace
    // it, and kDefaultHeaderTail gives the code ZOLT1.
    std::filesystem::permissions(tree.Host("work/Results.vro"), std::filesystem::perms::owner_read);
    setup::WriteNewResultsFile(Dir(), "B", setup::kDefaultHeaderTail, Program());
    EXPECT_EQ(tree.Read("work/Results.vro").size(), 3u * 79);
    ResultsHeader h;
    ASSERT_EQ(setup::ReadResultsHeader(Dir(), h), setup::rsOk);
    EXPECT_EQ(h.envCode, "ZOLT1");
}

TEST_F(ResultsFileTest, NewFileInAMissingDirectoryRaises) {
    // Writing into a missing folder throws EInOutError.
    EXPECT_THROW(setup::WriteNewResultsFile(tree / "missing" + "\\", "A", "", Program()),
                 EInOutError);
}

}  // namespace

#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(AsciiTest, CaseChangesOnlyAsciiLetters) {
    // CP1251 letters ("яЯ") and the bytes next to the ASCII ranges stay.
    EXPECT_EQ(AsciiUpper("az@[`{\xff\xdf"), "AZ@[`{\xff\xdf");
    EXPECT_EQ(AsciiLower("AZ@[`{\xff\xdf"), "az@[`{\xff\xdf");
    EXPECT_TRUE(SameTextAscii("Setup.EXE", "SETUP.exe"));
    EXPECT_FALSE(SameTextAscii("\xff", "\xdf"));
}

TEST(AsciiTest, TrimDropsOnlyTheBytesAskedFor) {
    struct Case {
        std::string_view text, blanks;
        const char* expected;
    };
    const Case cases[] = {
        {"  a b  ", " ", "a b"},
        {" \ta\t ", " ", "\ta\t"},
        {" \ta\t ", " \t", "a"},
        {"   ", " ", ""},
        {"", " ", ""},
        {"\\\\KEY\\SUB\\", "\\", "KEY\\SUB"},
    };
    for (const Case& c : cases) EXPECT_EQ(Trim(c.text, c.blanks), c.expected) << c.text;
}

TEST(AsciiTest, TrimBlanksDropsBlanksAndControlCharacters) {
    EXPECT_EQ(TrimBlanks(std::string_view("\0\x01 \t a b \r\n\x1f", 11)), "a b");
    EXPECT_EQ(TrimBlanks(" \t "), "");
    EXPECT_EQ(TrimBlanks("\xa0x\x7f"), "\xa0x\x7f");  // no-break space and DEL are not blanks
}

}  // namespace
}  // namespace plat

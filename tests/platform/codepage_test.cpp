#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(CodepageTest, EveryCp1251ByteRoundTripsThroughUtf16AndUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x98) all += static_cast<char>(b);  // the one byte CP1251 leaves unassigned
    EXPECT_EQ(Utf16ToCp1251(Cp1251ToUtf16(all)), all);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Cp1251ToUtf16("Ёё№"), L"\u0401\u0451\u2116");
    EXPECT_EQ(Cp1251ToUtf8("Пуск"), "\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA");
}

TEST(CodepageTest, WhatCp1251LacksBecomesTheMissingMark) {
    EXPECT_EQ(Utf16ToCp1251(L"a\u4E2Db"), "a?b");
    EXPECT_EQ(Utf16ToCp1251(L"\u00E9", '_'), "_");
    // Malformed UTF-8: a lone continuation byte, a cut sequence.
    EXPECT_EQ(Utf8ToCp1251("a\x80z"), "a?z");
    EXPECT_EQ(Utf8ToCp1251("z\xD0"), "z?");
    EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x98\x80"), "?");  // beyond the BMP
}

TEST(CodepageTest, OemTextConvertsToAnsiAndBack) {
    const std::string oem = "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xF1";  // "Привет Ёё" in CP866
    EXPECT_EQ(Cp866ToCp1251(oem), "Привет Ёё");
    EXPECT_EQ(Cp1251ToCp866("Привет Ёё"), oem);
    EXPECT_EQ(Cp866ToCp1251("\xB0"), "_");   // a box-drawing sign has no ANSI form
    EXPECT_EQ(Cp1251ToCp866("\x80"), "_");   // nor has Ђ an OEM one
}

}  // namespace
}  // namespace plat

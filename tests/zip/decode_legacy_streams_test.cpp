// Hand-made shrink, reduce and implode streams for the paths that real
// archives reach rarely or never.
#include <gtest/gtest.h>

#include "tests/zip/support/decode_bit_writer.h"
#include "tests/zip/support/decode_harness.h"

namespace zip::test {
namespace {

constexpr uint16_t kShrink = 1, kReduceFactor1 = 2, kReduceFactor4 = 5, kImplode = 6;

std::vector<uint8_t> Shrunk(std::initializer_list<std::pair<uint32_t, unsigned>> codes) {
    TBitWriter w;
    for (auto [code, size] : codes) w.Bits(code, size);
    return w.AlignToByte().Data();
}

TEST(DecodeShrink, CodeDefinedByItsOwnUse) {
    // 257 is the next code to be defined: "A" followed by its first char.
    const auto out = DecodeStream(kShrink, 0, Shrunk({{'A', 9}, {257, 9}}), 3);
    EXPECT_EQ(out.bytes, Text("AAA"));
}

TEST(DecodeShrink, GrowingAndPartialClearing) {
    // After A B 257 C the table holds 257=AB, 258=BA, 259=ABC. A partial
    // clear frees the leaves 258 and 259 but keeps 257, the prefix of 259,
    // and the code size stays at the grown 10 bits. D then redefines 258.
    const auto out = DecodeStream(kShrink, 0,
                                  Shrunk({{'A', 9}, {256, 9}, {1, 9}, {'B', 10}, {257, 10}, {'C', 10}, {256, 10},
                                          {2, 10}, {'D', 10}, {258, 10}, {257, 10}}),
                                  10);
    EXPECT_EQ(out.bytes, Text("ABABCDCDAB"));
}

TEST(DecodeShrink, DamagedStreamsEndTheMember) {
    struct TCase {
        const char* what;
        std::vector<uint8_t> data;
        std::string expected;
    };
    const TCase cases[] = {
        {"code size past 13 bits",
         Shrunk({{'A', 9}, {256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12},
                 {256, 13}, {1, 13}, {'B', 14}}),
         "A"},
        // 300 is taken as the code about to be defined; 258 then leads
        // through 300, which never was.
        {"chain through an undefined code", Shrunk({{'A', 9}, {300, 9}, {258, 9}}), "AAA"},
        {"chain ending in the control code", Shrunk({{256, 9}, {'B', 9}, {257, 9}}), std::string("\0B", 2)},
        // 258 takes the undefined 300 as its prefix; the partial clear must
        // leave 300 free, so that it decodes again as the code to come.
        {"partial clear over an undefined prefix",
         Shrunk({{'A', 9}, {300, 9}, {'B', 9}, {256, 9}, {2, 9}, {300, 9}}), "AAABBB"},
    };
    for (const TCase& c : cases) {
        const auto out = DecodeStream(kShrink, 0, c.data, 100);
        EXPECT_EQ(out.error, "") << c.what;
        EXPECT_EQ(out.bytes, Text(c.expected)) << c.what;
    }
}

// Reduce streams with every follower set empty, so that each value is a
// plain 8-bit byte.
std::vector<uint8_t> Reduced(std::initializer_list<uint8_t> values) {
    TBitWriter w;
    for (int i = 0; i < 256; ++i) w.Bits(0, 6);
    for (uint8_t v : values) w.Bits(v, 8);
    return w.AlignToByte().Data();
}

TEST(DecodeReduce, EscapesAndMatches) {
    struct TCase {
        const char* what;
        uint16_t method;
        std::vector<uint8_t> data;
        std::string expected;
    };
    const TCase cases[] = {
        {"144 then 0 is a literal 144", kReduceFactor4, Reduced({'A', 144, 0, 'B'}), "A\x90" "B"},
        {"distance before the first byte reads zeros", kReduceFactor1, Reduced({'A', 144, 1, 2}),
         std::string("A\0\0A\0", 5)},
        {"length mask all ones takes a further length byte", kReduceFactor1, Reduced({'A', 144, 127, 10, 0}),
         std::string(141, 'A')},
        {"factor 4 distance high bits reach 275 back", kReduceFactor4,
         Reduced({'y', 'x', 144, 0x0F, 255, 0, 144, 0x11, 18}), "y" + std::string(274, 'x') + "yxxx"},
    };
    for (const TCase& c : cases) {
        const auto out = DecodeStream(c.method, 0, c.data, uint32_t(c.expected.size()));
        EXPECT_EQ(out.bytes, Text(c.expected)) << c.what;
    }
}

TEST(DecodeReduce, FollowerSetsPickTheNextByte) {
    // 'a' has followers {'b','c','d'}: index bits 2; a 0 flag bit picks one.
    TBitWriter w;
    for (int x = 255; x >= 0; --x) {
        w.Bits(x == 'a' ? 3 : 0, 6);
        if (x == 'a') w.Bits('b', 8).Bits('c', 8).Bits('d', 8);
    }
    w.Bits('a', 8);             // after 0: no followers, plain byte
    w.Bits(0, 1).Bits(2, 2);    // follower 2 of 'a'
    const auto out = DecodeStream(kReduceFactor4, 0, w.AlignToByte().Data(), 2);
    EXPECT_EQ(out.bytes, Text("ad"));
}

// Implode trees where every code of a tree has the same length.
void FlatTree(TBitWriter& w, unsigned codes, unsigned length) {
    const unsigned runs = codes / 16;
    w.Bits(runs - 1, 8);
    for (unsigned i = 0; i < runs; ++i) w.Bits(15 << 4 | (length - 1), 8);
}

TEST(DecodeImplode, LongestMatchWithAndWithoutLiteralTree) {
    for (bool literalTree : {false, true}) {
        TBitWriter w;
        if (literalTree) FlatTree(w, 256, 8);
        FlatTree(w, 64, 6);  // lengths
        FlatTree(w, 64, 6);  // distances
        w.Bits(1, 1);
        if (literalTree) w.Code('A', 8, true);
        else w.Bits('A', 8);
        // Match: 6 low distance bits (4K), distance code 0, length code 63
        // with 8 extra bits: 63 + base + 255.
        w.Bits(0, 1).Bits(0, 6).Code(0, 6, true).Code(63, 6, true).Bits(255, 8);
        const uint32_t total = literalTree ? 1 + 321 : 1 + 320;
        const auto out = DecodeStream(kImplode, literalTree ? kFlagImplode3Trees : 0, w.AlignToByte().Data(), total);
        EXPECT_EQ(out.bytes, std::vector<uint8_t>(total, 'A')) << literalTree;
    }
}

TEST(DecodeImplode, DistanceBeforeFirstByteReadsZeros) {
    TBitWriter w;
    FlatTree(w, 64, 6);
    FlatTree(w, 64, 6);
    w.Bits(1, 1).Bits('A', 8);
    // 8K dictionary: 7 low bits; distance 2 = low 1 + base 1; length 2.
    w.Bits(0, 1).Bits(1, 7).Code(0, 6, true).Code(0, 6, true);
    const auto out = DecodeStream(kImplode, kFlagImplode8K, w.AlignToByte().Data(), 3);
    EXPECT_EQ(out.bytes, Text(std::string("A\0A", 3)));
}

TEST(DecodeImplode, BadTreesLeaveTheMemberEmpty) {
    struct TCase {
        const char* what;
        std::vector<uint8_t> tree;
    };
    const TCase cases[] = {
        {"more lengths than codes", {4, 0xF5, 0xF5, 0xF5, 0xF5, 0xF5}},
        {"fewer lengths than codes", {2, 0xF5, 0xF5, 0xF5}},
        {"incomplete code set", {3, 0xF5, 0xF5, 0xF5, 0xF6}},
    };
    for (const TCase& c : cases) {
        TBitWriter w;
        for (uint8_t b : c.tree) w.Bits(b, 8);
        FlatTree(w, 64, 6);
        w.Bits(1, 1).Bits('A', 8);
        const auto out = DecodeStream(kImplode, 0, w.AlignToByte().Data(), 1);
        EXPECT_EQ(out.error, "") << c.what;
        EXPECT_TRUE(out.bytes.empty()) << c.what;
    }
}

}  // namespace
}  // namespace zip::test

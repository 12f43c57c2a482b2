// Cut-short and random input: a decoder may only stop early, never raise,
// hang or touch memory outside its buffers (the sanitizer build watches).
#include <gtest/gtest.h>

#include <random>

#include "tests/zip/support/decode_bit_writer.h"
#include "tests/zip/support/decode_harness.h"

namespace zip::test {
namespace {

struct TMemberCase {
    const char* archive;
    const char* member;
};

class DecodeTruncated : public testing::TestWithParam<TMemberCase> {};

TEST_P(DecodeTruncated, EveryCutGivesAPrefixOfTheFullOutput) {
    const TRawMember full = ReadRawMember(TestData(GetParam().archive), GetParam().member);
    const std::vector<uint8_t> expected = DecodeRaw(full).bytes;
    ASSERT_EQ(expected.size(), full.uncompressedSize);
    for (size_t cut = 0; cut < full.data.size(); ++cut) {
        TRawMember raw = full;
        raw.data.resize(cut);
        raw.compressedSize = uint32_t(cut);
        const TDecodeOutcome out = DecodeRaw(raw);
        ASSERT_EQ(out.error, "") << cut;
        ASSERT_LE(out.bytes.size(), expected.size()) << cut;
        ASSERT_TRUE(std::equal(out.bytes.begin(), out.bytes.end(), expected.begin())) << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, DecodeTruncated,
                         testing::Values(TMemberCase{"defacto2-archive/example-s.zip", "S.BIN"},
                                         TMemberCase{"defacto2-archive/example-r.zip", "R.BIN"},
                                         TMemberCase{"defacto2-archive/example-i.zip", "I.BIN"},
                                         TMemberCase{"rust-zip-legacy/implode.zip", "first.txt"},
                                         TMemberCase{"rust-zip-edge/data_descriptor.zip", "hello.txt"}));

TEST(DecodeTruncated, StoredDeflateBlocksCutAnywhere) {
    // Two stored blocks: whole bytes are taken from the bit buffer first,
    // then straight from the input.
    std::vector<uint8_t> plain(700);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 13);
    TBitWriter w;
    w.Bits(0, 1).Bits(0, 2).AlignToByte().Bits(300, 16).Bits(~300u & 0xFFFF, 16);
    for (size_t i = 0; i < 300; ++i) w.Bits(plain[i], 8);
    w.Bits(1, 1).Bits(0, 2).AlignToByte().Bits(400, 16).Bits(~400u & 0xFFFF, 16);
    for (size_t i = 300; i < 700; ++i) w.Bits(plain[i], 8);
    const std::vector<uint8_t>& full = w.Data();
    ASSERT_EQ(DecodeStream(8, 0, full, 700).bytes, plain);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        const auto out = DecodeStream(8, 0, std::vector<uint8_t>(full.begin(), full.begin() + cut), 700);
        ASSERT_EQ(out.error, "") << cut;
        ASSERT_TRUE(out.bytes.empty()) << cut;  // the window is never delivered
    }
}

TEST(DecodeGarbage, RandomInputEndsOrOverrunsCleanly) {
    std::mt19937 rng(20261213);
    const struct {
        uint16_t method, flags;
    } kinds[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 2}, {6, 4}, {6, 6}, {8, 0}};
    for (const auto& k : kinds) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> data(1 + rng() % 3000);
            for (uint8_t& b : data) b = uint8_t(rng());
            // Deflate streams mostly die at once on a reserved block type;
            // make them start with a dynamic block to get further.
            if (k.method == 8) data[0] = uint8_t((data[0] & ~6) | 4);
            const auto out = DecodeStream(k.method, k.flags, data, 1 + rng() % 70000);
            ASSERT_TRUE(out.error == "" || out.error == "EBiggerThanUncompressed")
                << k.method << " " << round << " " << out.error;
        }
    }
}

}  // namespace
}  // namespace zip::test

// Cut-short and random input: a decoder may only stop early, never raise,
// hang or touch memory outside its buffers (the sanitizer build watches).
#include <gtest/gtest.h>

#include <random>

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

// Table building and hand-made deflate streams: the damaged cases end the
// member without raising, leaving undelivered data unwritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

#include "tests/zip/support/decode_bit_writer.h"
#include "tests/zip/support/decode_harness.h"
#include "zip/decode/huffman.h"

namespace zip::test {
namespace {

// Zip compression method 8 is deflate.
constexpr uint16_t kDeflate = 8;

// Build status follows the Kraft sum of 2^-length. {2,2,2,2} gives 4/4 (complete), {1,2} gives 3/4
// (incomplete), {1,1,1} gives 3/2, and {2,2,2,2,3} gives 1 + 1/8 (both over-subscribed). A lone
// 1-bit code and an empty set are both reported as Built.
TEST(DecodeTable, StatusOfCodeLengthSets) {
    struct TCase {
        const char* what;
        std::vector<uint8_t> lengths;
        TBuildStatus status;
    };
    const TCase cases[] = {
        {"complete", {2, 2, 2, 2}, TBuildStatus::Built},
        {"complete with long codes", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16}, TBuildStatus::Built},
        {"one 1-bit code", {0, 1, 0}, TBuildStatus::Built},
        {"no codes at all", {0, 0, 0}, TBuildStatus::Built},
        {"incomplete", {1, 2}, TBuildStatus::Incomplete},
        {"over-subscribed", {1, 1, 1}, TBuildStatus::OverSubscribed},
        {"over-subscribed deep", {2, 2, 2, 2, 3}, TBuildStatus::OverSubscribed},
    };
    TDecodeState state;
    for (const TCase& c : cases) {
        // A fresh table for each case, so nothing from an earlier build is looked up.
        TOwnedTable t;
        // Takes the lengths and their count, no base or extra-bit arrays, and a 9-bit root lookup.
        EXPECT_EQ(BuildDecodeTable(c.lengths.data(), unsigned(c.lengths.size()), 256, nullptr, nullptr, 9, t.table,
                                   state),
                  c.status)
            << c.what;
    }
}

// The lengths 1..15 plus two 16s sum to exactly 1, so the set is complete. With only 4 root bits,
// every code longer than 4 bits must go through one or more subtables.
TEST(DecodeTable, LongCodesResolveThroughSubtables) {
    // Symbol k has length k+1 (the last two share 16): every symbol must
    // come back from its own canonical code.
    std::vector<uint8_t> lengths;
    for (unsigned k = 0; k < 16; ++k) lengths.push_back(uint8_t(k + 1));
    lengths.push_back(16);
    TDecodeState state;
    TOwnedTable t;
    ASSERT_EQ(BuildDecodeTable(lengths.data(), 17, 256, nullptr, nullptr, 4, t.table, state), TBuildStatus::Built);
    // Canonical codes increment once per symbol and shift left when the length grows. For example,
    // k=0 is 0 (1 bit), k=1 is 10, k=2 is 110, and the two 16-bit codes are consecutive.
    uint32_t code = 0;
    for (unsigned k = 0; k < 17; ++k) {
        const unsigned len = lengths[k];
        if (k > 0 && len > lengths[k - 1]) code <<= 1;
        uint32_t index = 0;  // the code's bits in stream order
        // Huffman codes are sent most significant bit first, but the reader fills its buffer from
        // bit 0. Reversing the code gives the value the lookup sees.
        for (unsigned i = 0; i < len; ++i) index |= ((code >> (len - 1 - i)) & 1) << i;
        // The root is indexed by the low LookupBits bits.
        THuffEntry e = t.table.Root[index & ((1u << t.table.LookupBits) - 1)];
        unsigned used = 0;
        // A link entry consumes e.Bits, then indexes its subtable at Block[Value] with the next
        // (Op - kOpLink) bits.
        while (e.Op > kOpLiteral) {
            used += e.Bits;
            e = t.table.Block[e.Value + ((index >> used) & ((1u << (e.Op - kOpLink)) - 1))];
        }
        EXPECT_EQ(e.Op, kOpLiteral) << k;
        EXPECT_EQ(e.Value, k);
        // The bits consumed across all levels must equal the code's length.
        EXPECT_EQ(used + e.Bits, len) << k;
        ++code;
    }
}

// Random code length sets, complete (leaves split at random until there are
// `leaves`) or with some codes dropped, spread over `n` symbols.
std::vector<uint8_t> RandomLengths(std::mt19937& random, unsigned n, unsigned leaves, bool complete) {
    // Splitting a leaf at depth d into two leaves at d+1 keeps the Kraft sum exactly 1. Leaves at
    // depth 15 are never split, which caps lengths at 15.
    std::vector<uint8_t> depths{0};
    while (depths.size() < leaves) {
        const size_t k = random() % depths.size();
        if (depths[k] == 15) continue;
        ++depths[k];
        depths.push_back(depths[k]);
    }
    // Zeroing about a quarter of the depths leaves the sum below 1 (or at 0).
    if (!complete)
        for (uint8_t& d : depths)
            if (random() % 4 == 0) d = 0;
    std::vector<uint8_t> lengths(n, 0);
    std::vector<unsigned> slots(n);
    for (unsigned i = 0; i < n; ++i) slots[i] = i;
    std::shuffle(slots.begin(), slots.end(), random);
    for (size_t i = 0; i < depths.size(); ++i) lengths[slots[i]] = depths[i];
    return lengths;
}

// Every run of 15 input bits, looked up through the table, reaches the
// symbol whose canonical code begins it, or an invalid entry where no code
// does: the table against codes worked out from the lengths alone.
TEST(DecodeTable, EveryLookupFindsTheCanonicalCode) {
    std::mt19937 random(20261213);
    TDecodeState state;
    for (int round = 0; round < 200; ++round) {
        // Between 2 and 256 symbols.
        const unsigned n = 2 + random() % 255;
        const bool complete = round % 2 == 0;
        const std::vector<uint8_t> lengths = RandomLengths(random, n, 2 + random() % (n - 1), complete);
        unsigned count[16] = {};
        for (uint8_t len : lengths) ++count[len];
        // Length 0 means "no code", so it must not shift the first codes of length 1.
        count[0] = 0;
        uint32_t next[16] = {};
        // First canonical code per length: next[len] = (next[len-1] + count[len-1]) << 1, as
        // deflate defines it.
        for (unsigned len = 1, code = 0; len < 16; ++len) next[len] = code = (code + count[len - 1]) << 1;
        // Indexed by 15 input bits in reading order, holding the symbol whose code they begin.
        std::vector<int> owner(1u << 15, -1);  // input bits -> symbol
        for (unsigned s = 0; s < n; ++s) {
            const unsigned len = lengths[s];
            if (len == 0) continue;
            const uint32_t code = next[len]++;
            uint32_t reversed = 0;
            for (unsigned i = 0; i < len; ++i) reversed |= ((code >> (len - 1 - i)) & 1) << i;
            // A code claims every x whose low len bits equal its reversed form. For example,
            // length 3 with reversed code 5 claims 5, 13, 21, and so on.
            for (uint32_t x = reversed; x < owner.size(); x += 1u << len) owner[x] = int(s);
        }
        // Root widths both below and above many of the code lengths, so both direct and linked
        // lookups occur.
        for (unsigned lookupBits : {7u, 9u, 10u}) {
            TOwnedTable t;
            const TBuildStatus status =
                BuildDecodeTable(lengths.data(), n, n, nullptr, nullptr, lookupBits, t.table, state);
            // Sets built by splitting cannot be over-subscribed. Dropped codes make them
            // Incomplete, unless what remains is still complete or is a lone code.
            ASSERT_TRUE(status == TBuildStatus::Built || status == TBuildStatus::Incomplete) << round;
            for (uint32_t x = 0; x < owner.size(); ++x) {
                THuffEntry e = t.table.Root[x & ((1u << t.table.LookupBits) - 1)];
                unsigned used = 0;
                // Follow links until a final entry, stopping early at an invalid one.
                while (e.Op >= kOpLink && e.Op != kOpInvalid) {
                    used += e.Bits;
                    e = t.table.Block[e.Value + ((x >> used) & ((1u << (e.Op - kOpLink)) - 1))];
                }
                const int s = owner[x];
                // Bits that begin no code occur only in incomplete sets and must reach an invalid
                // entry.
                if (s < 0) {
                    ASSERT_EQ(e.Op, kOpInvalid) << "round " << round << ", bits " << x;
                    continue;
                }
                // Symbol 256 must come back as end of block and every other symbol as a literal,
                // each with its own index as Value.
                ASSERT_EQ(e.Op, s == 256 ? kOpEndOfBlock : kOpLiteral) << "round " << round << ", bits " << x;
                ASSERT_EQ(e.Value, s) << "round " << round << ", bits " << x;
                ASSERT_EQ(used + e.Bits, lengths[s]) << "round " << round << ", bits " << x;
            }
        }
    }
}

// An allocator that always fails.
void* NoMemory(size_t) { return nullptr; }

// A valid one-literal stream whose table allocation fails: the outcome carries no error and no
// bytes, and has exactly one message.
TEST(DecodeTable, OutOfMemoryIsReportedAndEndsTheMember) {
    TBitWriter w;
    // Final bit 1, block type 1 (fixed), then literal 'a', which uses the fixed 8-bit codes from
    // 0x30, then end of block, which is the 7-bit code 0.
    w.Bits(1, 1).Bits(1, 2).Code(0x30 + 'a', 8).Code(0, 7).AlignToByte();
    TDecodeRequest r;
    r.member.CompressionMethod = kDeflate;
    r.member.CompressedSize = int64_t(w.Data().size());
    r.member.UncompressedSize = 1;
    r.disks = {w.Data()};
    r.allocate = NoMemory;
    const TDecodeOutcome out = Decode(r);
    EXPECT_EQ(out.error, "");
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_EQ(out.messages, std::vector<std::string>{"Error: *** inflate out of memory ***"});
}

// A final fixed-code block.
TBitWriter FixedBlock() {
    TBitWriter w;
    w.Bits(1, 1).Bits(1, 2);
    return w;
}
// Fixed codes for bytes below 144.
TBitWriter& Literal(TBitWriter& w, char c) { return w.Code(0x30 + uint8_t(c), 8); }
TBitWriter& EndOfBlock(TBitWriter& w) { return w.Code(0, 7); }

// Each case is decoded as a 5-byte member. Damaged cases must end with no error and deliver
// nothing.
TEST(DecodeDeflate, HandMadeBlocks) {
    struct TCase {
        const char* what;
        std::vector<uint8_t> data;
        std::string expected;  // what reaches the output
    };
    TBitWriter match = FixedBlock();
    // Code 257 means length 3 and distance code 1 means distance 2. The copy overlaps what it
    // writes, so "ab" becomes "ababa".
    Literal(Literal(match, 'a'), 'b').Code(1, 7).Code(1, 5);  // length 3, distance 2
    EndOfBlock(match);

    TBitWriter tooFar = FixedBlock();
    // Distance 2 with only one byte written. Expected output is empty: even 'a' is not delivered.
    Literal(tooFar, 'a').Code(1, 7).Code(1, 5);
    EndOfBlock(tooFar);

    TBitWriter stored;
    // A final stored block: LEN 3 and NLEN 0xFFFC, the ones' complement of 3.
    stored.Bits(1, 1).Bits(0, 2).AlignToByte().Bits(3, 16).Bits(0xFFFC, 16).Bytes({'x', 'y', 'z'});
    TBitWriter badNlen;
    // NLEN 0xFFFD is not ~3, so the block is rejected.
    badNlen.Bits(1, 1).Bits(0, 2).AlignToByte().Bits(3, 16).Bits(0xFFFD, 16).Bytes({'x', 'y', 'z'});
    TBitWriter reserved;
    // Block type 3 is reserved.
    reserved.Bits(1, 1).Bits(3, 2);
    TBitWriter tooManyLiterals;
    // HLIT 30 means 257 + 30 = 287 literal/length codes, more than the 286 allowed.
    tooManyLiterals.Bits(1, 1).Bits(2, 2).Bits(30, 5).Bits(0, 5).Bits(0, 4);
    TBitWriter twoBlocks;
    // A non-final stored block holding 'p', followed by a final fixed block holding 'q'.
    twoBlocks.Bits(0, 1).Bits(0, 2).AlignToByte().Bits(1, 16).Bits(0xFFFE, 16).Bytes({'p'});
    Literal(twoBlocks.Bits(1, 1).Bits(1, 2), 'q');
    EndOfBlock(twoBlocks);

    // Dynamic blocks: 3-bit lengths of the code-length code in the order
    // 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 15.
    auto dynamicHeader = [](unsigned hlit, unsigned hclen, std::initializer_list<unsigned> lengths) {
        TBitWriter w;
        // Final bit, dynamic type, HLIT, then HDIST 0 for one distance code, then HCLEN. hclen + 4
        // three-bit lengths follow.
        w.Bits(1, 1).Bits(2, 2).Bits(hlit, 5).Bits(0, 5).Bits(hclen, 4);
        for (unsigned l : lengths) w.Bits(l, 3);
        return w;
    };
    // hclen 0 gives four lengths, for symbols 16, 17, 18 and 0. Four 1-bit codes sum to 2.
    TBitWriter overSubscribed = dynamicHeader(0, 0, {1, 1, 1, 1});
    // Only 18 and 0 get 2 bits each, which sums to 1/2.
    TBitWriter incomplete = dynamicHeader(0, 0, {0, 0, 2, 2});
    // Literal/length lengths: 'a' 1 bit, 256 and 257 2 bits; one distance
    // code of 1 bit. Code-length codes 0, 1, 2, 18 all 2 bits long.
    TBitWriter oneDistance = dynamicHeader(1, 14, {0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2});
    // Symbol 18 with 86 gives 97 zeros (symbols 0..96), then 'a' (97) gets 1. Next come 138 zeros
    // and 20 zeros, ending at symbol 255. HLIT 1 gives 258 lengths in total.
    oneDistance.Code(3, 2).Bits(86, 7).Code(1, 2).Code(3, 2).Bits(127, 7).Code(3, 2).Bits(9, 7);
    // Symbols 256 and 257 get 2 bits each, then the single distance code gets 1 bit.
    oneDistance.Code(2, 2).Code(2, 2).Code(1, 2);
    // The codes are 'a'=0, 256=10 and 257=11. Symbol 257 is length 3, and distance code 0 is
    // distance 1, so "aa" becomes "aaaaa".
    oneDistance.Code(0, 1).Code(0, 1).Code(3, 2).Code(0, 1).Code(2, 2);  // a a <3,1> end

    const TCase cases[] = {
        {"match repeats a short pattern", match.AlignToByte().Data(), "ababa"},
        {"dynamic block with a single 1-bit distance code", oneDistance.AlignToByte().Data(), "aaaaa"},
        {"over-subscribed code-length code", overSubscribed.AlignToByte().Data(), ""},
        {"incomplete code-length code", incomplete.AlignToByte().Data(), ""},
        {"distance before the first byte", tooFar.AlignToByte().Data(), ""},
        {"stored block", stored.Data(), "xyz"},
        {"stored block with a wrong NLEN", badNlen.Data(), ""},
        {"reserved block type", reserved.AlignToByte().Data(), ""},
        {"more than 286 literal/length codes", tooManyLiterals.AlignToByte().Data(), ""},
        {"stored then fixed block", twoBlocks.AlignToByte().Data(), "pq"},
    };
    for (const TCase& c : cases) {
        const auto out = DecodeStream(kDeflate, 0, c.data, 5);
        EXPECT_EQ(out.error, "") << c.what;
        // Also true for the damaged cases, where any bytes already decoded stay undelivered.
        EXPECT_EQ(out.bytes, Text(c.expected)) << c.what;
    }
}

// Literals and matches in one final fixed-code block, and what they expand
// to, byte by byte.
class TFixedStream {
public:
    // A final fixed-code block header.
    TFixedStream() { w_.Bits(1, 1).Bits(1, 2); }

    // Writes the byte's code and mirrors the byte in the expected output.
    void Literal(uint8_t b) {
        Symbol(b);
        expanded_.push_back(b);
    }
    // Emits the length symbol and its extra bits, then the 5-bit distance code and its extra bits.
    void Match(unsigned length, unsigned distance) {
        static constexpr unsigned kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr unsigned kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                     33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        const unsigned l = Bucket(kLengthBase, length);
        Symbol(257 + l);
        // For example, length 20 falls in bucket 12 (base 19): symbol 269 with (12 - 4) / 4 = 2
        // extra bits holding 1. Length 258 (bucket 28) takes no extra bits.
        w_.Bits(length - kLengthBase[l], l < 8 || l == 28 ? 0 : (l - 4) / 4);
        const unsigned d = Bucket(kDistanceBase, distance);
        // For example, distance 300 falls in bucket 16 (base 257): (16 - 2) / 2 = 7 extra bits
        // holding 43.
        w_.Code(d, 5).Bits(distance - kDistanceBase[d], d < 2 ? 0 : (d - 2) / 2);
        // Copies one byte at a time, so a distance shorter than the length repeats bytes just
        // written.
        for (unsigned i = 0; i < length; ++i) expanded_.push_back(expanded_[expanded_.size() - distance]);
    }
    std::vector<uint8_t> Finish() {
        Symbol(256);
        return w_.AlignToByte().Data();
    }
    const std::vector<uint8_t>& Expanded() const { return expanded_; }

private:
    template <size_t N>
    static unsigned Bucket(const unsigned (&bases)[N], unsigned value) {
        unsigned k = 0;
        while (k + 1 < N && bases[k + 1] <= value) ++k;
        return k;
    }
    void Symbol(unsigned s) {
        // Fixed code ranges: symbols 0..143 are 8 bits from 0x30, 144..255 are 9 bits from 0x190,
        // 256..279 are 7 bits from 0, and 280..287 are 8 bits from 0xC0.
        if (s < 144) w_.Code(0x30 + s, 8);
        else if (s < 256) w_.Code(0x190 + s - 144, 9);
        else if (s < 280) w_.Code(s - 256, 7);
        else w_.Code(0xC0 + s - 280, 8);
    }
    TBitWriter w_;
    std::vector<uint8_t> expanded_;
};

TEST(DecodeDeflate, ShortMatchesKeepTheHistoryAfterThem) {
    // A first pass of the window in plain bytes; then short near matches,
    // each followed by a match from almost a whole window back, which reads
    // the bytes just past the short one's end: a copy that wrote past its
    // end without putting those bytes back shows here.
    TFixedStream s;
    uint32_t seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    while (s.Expanded().size() < 32768) s.Literal(uint8_t(next(256)));
    while (s.Expanded().size() < 3 * 32768) {
        // Near match: length 3..48 from 16..315 back.
        s.Match(3 + next(46), 16 + next(300));
        // Far match: length 3..30 from 32708..32767 back.
        s.Match(3 + next(28), 32768 - 1 - next(60));
        s.Literal(uint8_t(next(256)));
    }
    const std::vector<uint8_t> data = s.Finish();
    // The expected size is the length of the mirrored expansion.
    const auto out = DecodeStream(kDeflate, 0, data, uint32_t(s.Expanded().size()));
    EXPECT_EQ(out.error, "");
    // The comparison sits inside EXPECT_TRUE, so a failure does not print both vectors of about
    // 98K bytes.
    EXPECT_TRUE(out.bytes == s.Expanded());
}

}  // namespace
}  // namespace zip::test

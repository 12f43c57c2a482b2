/*
 * Decodes an imploded member. Run reads the optional literal tree, then the length and distance
 * trees, each through ReadTree into a table owned by a TOwnedTable. Decode then fills the sliding
 * window one item at a time until the member's size is reached, and Finish sends out whatever the
 * window still holds. The trees must be read before Decode, because it looks up every symbol
 * through them.
 */
#include "zip/decode/implode.h"

#include "zip/decode/decode_window.h"
#include "zip/decode/huffman_decode.h"

namespace zip {
namespace {

constexpr unsigned kLiteralLookupBits = 9;
constexpr unsigned kLengthLookupBits = 7;
// A long member gets a wider distance lookup.
constexpr int64_t kLongMemberBytes = 200000;

struct TImplodeTables {
    uint16_t lengthBaseWithLiterals[64];
    uint16_t lengthBaseWithoutLiterals[64];
    uint8_t lengthExtra[64];
    uint16_t distanceBase8K[64];
    uint16_t distanceBase4K[64];
};

// Lengths start at 3 when there is a literal tree and at 2 when there is not. Only code 63 takes 8
// extra bits, so with no literal tree the longest match is 65 + 255 = 320. The two distance bases
// step by 128 or 64, matching the low bits that Decode reads.
constexpr TImplodeTables MakeImplodeTables() {
    TImplodeTables t{};
    for (unsigned code = 0; code < 64; ++code) {
        t.lengthBaseWithLiterals[code] = uint16_t(code + 3);
        t.lengthBaseWithoutLiterals[code] = uint16_t(code + 2);
        t.lengthExtra[code] = code == 63 ? 8 : 0;
        t.distanceBase8K[code] = uint16_t(code * 128 + 1);
        t.distanceBase4K[code] = uint16_t(code * 64 + 1);
    }
    return t;
}

constexpr TImplodeTables kTables = MakeImplodeTables();

class TExploder {
public:
    explicit TExploder(TDecodeContext& ctx)
        : ctx_(ctx),
          in_(ctx),
          window_(ctx, ctx.Work.Window),
          bigDictionary_(ctx.State->Member.Flags & kFlagImplode8K),
          literalTree_(ctx.State->Member.Flags & kFlagImplode3Trees) {}

    TDecodeStatus Run() {
        // The size that counts is the one left after any encryption header.
        const unsigned distanceBits = ctx_.BytesLeft > kLongMemberBytes ? 8 : 7;
        if (literalTree_ && !ReadTree(256, 256, nullptr, nullptr, kLiteralLookupBits, literals_.table))
            return TDecodeStatus::Damaged;
        const uint16_t* lengthBase =
            literalTree_ ? kTables.lengthBaseWithLiterals : kTables.lengthBaseWithoutLiterals;
        if (!ReadTree(64, 0, lengthBase, kTables.lengthExtra, kLengthLookupBits, lengths_.table))
            return TDecodeStatus::Damaged;
        const uint16_t* distanceBase = bigDictionary_ ? kTables.distanceBase8K : kTables.distanceBase4K;
        if (!ReadTree(64, 0, distanceBase, kTables.lengthExtra, distanceBits, distances_.table))
            return TDecodeStatus::Damaged;
        if (!Decode()) return TDecodeStatus::Damaged;
        window_.Finish();
        return TDecodeStatus::Done;
    }

private:
    // A tree comes as runs of code lengths: a count byte, then bytes holding
    // (run - 1) << 4 | (length - 1).
    bool ReadTree(unsigned n, unsigned simpleCount, const uint16_t* bases, const uint8_t* extras,
                  unsigned lookupBits, TDecodeTable& table) {
        uint8_t lengths[256];
        uint32_t bytes;
        // A count byte of c announces c + 1 run bytes. For example, the byte 0x23 is a run of 3
        // codes of length 4.
        if (!in_.Read(8, bytes)) return false;
        unsigned filled = 0;
        for (uint32_t i = 0; i <= bytes; ++i) {
            uint32_t b;
            if (!in_.Read(8, b)) return false;
            const unsigned run = (b >> 4) + 1;
            // The runs must fill exactly n lengths. A run past n fails here, a shortfall fails
            // below, and a tree whose code is incomplete is also rejected.
            if (filled + run > n) return false;
            std::fill(lengths + filled, lengths + filled + run, uint8_t((b & 15) + 1));
            filled += run;
        }
        if (filled < n) return false;
        return BuildDecodeTable(lengths, n, simpleCount, bases, extras, lookupBits, table, *ctx_.State) ==
               TBuildStatus::Built;
    }

    // False on an invalid code or when the data runs out.
    bool Decode() {
        // The low distance bits come raw, ahead of the distance code. With the 8K dictionary, low
        // bits 10 and code 5 give 10 + 5·128 + 1 = 651.
        const unsigned lowDistanceBits = bigDictionary_ ? 7 : 6;
        while (ctx_.BytesToProduce > 0) {
            uint32_t literal;
            // A flag bit of 1 means a literal. A flag bit of 0 means a distance and length pair.
            if (!in_.Read(1, literal)) return false;
            THuffEntry e;
            if (literal) {
                uint32_t c;
                if (literalTree_) {
                    if (!DecodeSymbol<true>(in_, literals_.table, e)) return false;
                    c = e.Value;
                } else if (!in_.Read(8, c)) {
                    return false;
                }
                window_.Put(uint8_t(c));
                --ctx_.BytesToProduce;
                continue;
            }
            uint32_t low;
            if (!in_.Read(lowDistanceBits, low)) return false;
            if (!DecodeSymbol<true>(in_, distances_.table, e)) return false;
            const uint32_t distance = low + e.Value;
            if (!DecodeSymbol<true>(in_, lengths_.table, e)) return false;
            uint32_t length = e.Value;
            // Op is nonzero only for length code 63, whose 8 extra bits are added to the base.
            if (e.Op) {
                uint32_t extra;
                if (!in_.Read(e.Op, extra)) return false;
                length += extra;
            }
            window_.Copy(distance, length);
            ctx_.BytesToProduce -= length;
        }
        return true;
    }

    TDecodeContext& ctx_;
    TBitReader in_;
    TSlidingWindow<kWindowSize> window_;
    const bool bigDictionary_;
    const bool literalTree_;
    TOwnedTable literals_, lengths_, distances_;
};

}  // namespace

// Each call builds a fresh decoder. Its three tables are freed when it goes out of scope, on
// success or failure alike.
TDecodeStatus ExpandImploded(TDecodeContext& ctx) { return TExploder(ctx).Run(); }

}  // namespace zip

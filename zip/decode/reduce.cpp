/*
 * Expands a reduced member. It first reads a follower set for each of the 256 byte values, then
 * reads values one at a time, each coded against the set of the value before it. A small state
 * machine turns those values into literals, escaped literal 144s, or length/distance matches
 * copied within a 16 KB sliding window. The loop runs until the context's BytesToProduce count
 * reaches zero, and then the window's Finish is called.
 */
#include "zip/decode/reduce.h"

#include "zip/decode/decode_bits.h"
#include "zip/decode/decode_window.h"

namespace zip {
namespace {

constexpr uint32_t kReduceWindow = 16384;
constexpr uint8_t kEscape = 144;

// Per compression factor 1..4: the length mask, and how the distance's high
// part is taken from the escaped value.
struct TReduceFactor {
    uint8_t lengthMask;
    uint8_t distanceShift;
    uint8_t distanceMask;
};
// Indexed by method minus 2, so the constructor needs CompressionMethod to be 2 to 5.
constexpr TReduceFactor kFactors[4] = {{127, 7, 1}, {63, 6, 3}, {31, 5, 7}, {15, 4, 15}};

// Bits that index a follower set of n entries.
constexpr uint8_t kIndexBits[65] = {1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
                                    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};

class TUnreducer {
public:
    explicit TUnreducer(TDecodeContext& ctx)
        : ctx_(ctx),
          factor_(kFactors[ctx.State->Member.CompressionMethod - 2]),
          followers_(ctx.Work.Reduce.Followers),
          in_(ctx),
          window_(ctx, ctx.Work.Reduce.Window) {}

    TDecodeStatus Run() {
        if (!ReadFollowerSets()) return TDecodeStatus::Damaged;
        // After an escape, the machine reads an optional extra length value and then the low
        // distance byte.
        enum { kLiteral, kEscaped, kLongLength, kDistance } state = kLiteral;
        uint8_t last = 0;
        uint32_t value = 0, length = 0;
        while (ctx_.BytesToProduce > 0) {
            uint32_t c;
            if (!NextValue(last, c)) return TDecodeStatus::Damaged;
            switch (state) {
            case kLiteral:
                if (c == kEscape) {
                    state = kEscaped;
                } else {
                    window_.Put(uint8_t(c));
                    --ctx_.BytesToProduce;
                }
                break;
            case kEscaped:
                if (c == 0) {
                    window_.Put(kEscape);
                    --ctx_.BytesToProduce;
                    state = kLiteral;
                } else {
                    value = c;
                    length = c & factor_.lengthMask;
                    // A length equal to the mask means the next value is added to the length.
                    state = length == factor_.lengthMask ? kLongLength : kDistance;
                }
                break;
            case kLongLength:
                length += c;
                state = kDistance;
                break;
            case kDistance: {
                // Example for method 2: escaped value 133 gives length 133&127=5, then c=10 gives
                // distance ((133>>7)&1)*256+10+1=267, and 5+3=8 bytes are copied.
                const uint32_t distance = ((value >> factor_.distanceShift) & factor_.distanceMask) * 256 + c + 1;
                window_.Copy(distance, length + 3);
                ctx_.BytesToProduce -= length + 3;
                state = kLiteral;
                break;
            }
            }
            // Every value, whether a literal, escape, length or distance byte, becomes the context
            // for choosing the next follower set.
            last = uint8_t(c);
        }
        window_.Finish();
        return TDecodeStatus::Done;
    }

private:
    bool ReadFollowerSets() {
        // An index past a set's length then reads zeros, not a previous
        // member's leftovers.
        std::memset(followers_, 0, sizeof ctx_.Work.Reduce.Followers);
        // Sets are stored from byte 255 down to 0; each is a 6-bit count followed by that many
        // 8-bit followers.
        for (int x = 255; x >= 0; --x) {
            uint32_t n;
            if (!in_.Read(6, n)) return false;
            setLength_[x] = uint8_t(n);
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t f;
                if (!in_.Read(8, f)) return false;
                followers_[x][i] = uint8_t(f);
            }
        }
        return true;
    }

    // With an empty set, the next 8 bits are a raw byte. Otherwise a 1 flag bit means a raw byte
    // follows, and a 0 bit means an index of kIndexBits[n] bits follows (n=5 gives 3 bits).
    bool NextValue(uint8_t last, uint32_t& c) {
        const unsigned n = setLength_[last];
        if (n == 0) return in_.Read(8, c);
        uint32_t literal;
        if (!in_.Read(1, literal)) return false;
        if (literal) return in_.Read(8, c);
        uint32_t i;
        if (!in_.Read(kIndexBits[n], i)) return false;
        c = followers_[last][i];
        return true;
    }

    TDecodeContext& ctx_;
    const TReduceFactor factor_;
    uint8_t (*followers_)[64];
    uint8_t setLength_[256] = {};
    TBitReader in_;
    TSlidingWindow<kReduceWindow> window_;
};

}  // namespace

TDecodeStatus ExpandReduced(TDecodeContext& ctx) { return TUnreducer(ctx).Run(); }

}  // namespace zip

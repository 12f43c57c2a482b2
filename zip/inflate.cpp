#include "zip/inflate.h"

#include <algorithm>
#include <cstring>

#include "zip/crypt.h"
#include "zip/decode_window.h"
#include "zip/huffman_decode.h"

namespace zip {
namespace {

// Length symbols 257..287 and distance symbols 0..31; the last two of each
// are unused by the format and decode as invalid.
constexpr uint16_t kLengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27, 31,
                                      35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0};
constexpr uint8_t kLengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                      3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, kOpInvalid, kOpInvalid};
constexpr uint16_t kDistanceBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,   33,
                                        49,   65,   97,   129,  193,  257,   385,   513,   769, 1025, 1537,
                                        2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 0,   0};
constexpr uint8_t kDistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,          6,
                                        7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, kOpInvalid, kOpInvalid};

constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Lookup widths: wide enough that most codes resolve in the first table.
constexpr unsigned kFixedLiteralBits = 9;
constexpr unsigned kFixedDistanceBits = 5;
constexpr unsigned kDynamicLiteralBits = 11;
constexpr unsigned kDynamicDistanceBits = 8;
constexpr unsigned kCodeLengthBits = 7;
constexpr uint32_t kMaxMatch = 258;

// One 32-bit load per entry instead of one per field.
inline THuffEntry LoadEntry(const THuffEntry* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t raw;
    std::memcpy(&raw, p, sizeof raw);
    return {uint8_t(raw), uint8_t(raw >> 8), uint16_t(raw >> 16)};
#else
    return *p;
#endif
}

class TInflater {
public:
    explicit TInflater(TDecodeContext& ctx)
        : ctx_(ctx),
          in_(ctx),
          window_(ctx, ctx.Work.Window),
          encrypted_(ctx.State->Member.Flags & kFlagEncrypted) {}

    // Decodes block after block; false when the data turned out damaged.
    bool Run() {
        for (;;) {
            uint32_t final, type;
            if (!in_.Read(1, final) || !in_.Read(2, type)) return false;
            bool ok = false;
            switch (type) {
            case 0: ok = StoredBlock(); break;
            case 1: ok = FixedBlock(); break;
            case 2: ok = DynamicBlock(); break;
            default: return false;
            }
            if (!ok) return false;
            if (final) break;
        }
        window_.Finish();
        return true;
    }

private:
    bool StoredBlock() {
        in_.AlignToByte();
        uint32_t len, nlen;
        if (!in_.Read(16, len) || !in_.Read(16, nlen) || nlen != (~len & 0xFFFF)) return false;
        for (; len > 0 && in_.Count() >= 8; --len) window_.Put(uint8_t(in_.Take(8)));
        while (len > 0) {
            const uint32_t k = std::min(len, window_.Room());
            const size_t got = in_.TakeBytes(window_.Cursor(), k);
            window_.Advance(uint32_t(got));
            if (got < k) return false;
            len -= k;
        }
        return true;
    }

    bool FixedBlock() {
        uint8_t lengths[288 + 30];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(lengths + 288, lengths + 318, 5);
        TOwnedTable literals, distances;
        if (BuildDecodeTable(lengths, 288, 257, kLengthBase, kLengthExtra, kFixedLiteralBits, literals.table,
                             *ctx_.State) != TBuildStatus::Built)
            return false;
        const TBuildStatus d = BuildDecodeTable(lengths + 288, 30, 0, kDistanceBase, kDistanceExtra,
                                                kFixedDistanceBits, distances.table, *ctx_.State);
        if (d != TBuildStatus::Built && d != TBuildStatus::Incomplete) return false;
        return Codes(literals.table, distances.table);
    }

    bool DynamicBlock() {
        uint32_t hlit, hdist, hclen;
        if (!in_.Read(5, hlit) || !in_.Read(5, hdist) || !in_.Read(4, hclen)) return false;
        hlit += 257;
        hdist += 1;
        hclen += 4;
        if (hlit > 286 || hdist > 30) return false;

        uint8_t lengths[286 + 30] = {};
        for (uint32_t i = 0; i < hclen; ++i) {
            uint32_t v;
            if (!in_.Read(3, v)) return false;
            lengths[kCodeLengthOrder[i]] = uint8_t(v);
        }
        {
            TOwnedTable codeLengths;
            if (BuildDecodeTable(lengths, 19, 19, nullptr, nullptr, kCodeLengthBits, codeLengths.table,
                                 *ctx_.State) != TBuildStatus::Built)
                return false;
            if (!ReadLengths(codeLengths.table, lengths, hlit + hdist)) return false;
        }

        TOwnedTable literals, distances;
        if (BuildDecodeTable(lengths, hlit, 257, kLengthBase, kLengthExtra, kDynamicLiteralBits, literals.table,
                             *ctx_.State) != TBuildStatus::Built)
            return false;
        if (BuildDecodeTable(lengths + hlit, hdist, 0, kDistanceBase, kDistanceExtra, kDynamicDistanceBits,
                             distances.table, *ctx_.State) != TBuildStatus::Built)
            return false;
        return Codes(literals.table, distances.table);
    }

    // The literal/length and distance code lengths, run-length coded.
    bool ReadLengths(const TDecodeTable& table, uint8_t* lengths, uint32_t total) {
        uint8_t previous = 0;
        for (uint32_t i = 0; i < total;) {
            THuffEntry e;
            if (!DecodeSymbol<false>(in_, table, e)) return false;
            const unsigned symbol = e.Value;
            if (symbol < 16) {
                lengths[i++] = previous = uint8_t(symbol);
                continue;
            }
            uint32_t extra, repeat;
            uint8_t value = 0;
            if (symbol == 16) {
                if (!in_.Read(2, extra)) return false;
                repeat = 3 + extra;
                value = previous;
            } else if (symbol == 17) {
                if (!in_.Read(3, extra)) return false;
                repeat = 3 + extra;
            } else {
                if (!in_.Read(7, extra)) return false;
                repeat = 11 + extra;
            }
            if (i + repeat > total) return false;
            while (repeat--) lengths[i++] = value;
            previous = value;
        }
        return true;
    }

    enum class TStep { Continue, EndOfBlock, Damaged };

    bool Codes(const TDecodeTable& literals, const TDecodeTable& distances) {
        for (;;) {
            TStep step = encrypted_ ? FastCodes<true>(literals, distances) : FastCodes<false>(literals, distances);
            // Near the window's end or the end of the buffered input, one
            // symbol at a time with every check.
            if (step == TStep::Continue) step = CheckedCode(literals, distances);
            if (step != TStep::Continue) return step == TStep::EndOfBlock;
        }
    }

    TStep CheckedCode(const TDecodeTable& literals, const TDecodeTable& distances) {
        THuffEntry e;
        if (!DecodeSymbol<false>(in_, literals, e)) return TStep::Damaged;
        if (e.Op == kOpLiteral) {
            window_.Put(uint8_t(e.Value));
            return TStep::Continue;
        }
        if (e.Op == kOpEndOfBlock) return TStep::EndOfBlock;
        uint32_t extra;
        if (!in_.Read(e.Op, extra)) return TStep::Damaged;
        const uint32_t length = e.Value + extra;
        if (!DecodeSymbol<false>(in_, distances, e) || e.Op > kOpMaxExtra) return TStep::Damaged;
        if (!in_.Read(e.Op, extra)) return TStep::Damaged;
        const uint32_t distance = e.Value + extra;
        // A distance before the member's first byte would copy whatever the
        // work area held before: damaged data.
        if (!window_.Reaches(distance)) return TStep::Damaged;
        window_.Copy(distance, length);
        return TStep::Continue;
    }

    // The hot loop: runs while sixteen input bytes are buffered and the
    // window has room for two literals and the longest match, so that two
    // refills cover any step (a refill covers a whole length/distance pair,
    // at most 48 bits) and nothing wraps. Its state is
    // held in locals and handed back on leaving.
    template <bool Decrypting>
    TStep FastCodes(const TDecodeTable& literals, const TDecodeTable& distances) {
        TBitState s = in_.State();
        uint8_t* const w = window_.Data();
        uint32_t wp = window_.Pos();
        const bool wrapped = window_.Wrapped();
        // Table pointers in locals: byte stores into the window could
        // otherwise alias them and force a reload per symbol.
        const THuffEntry* const literalRoot = literals.Root;
        const THuffEntry* const literalBlock = literals.Block;
        const THuffEntry* const distanceRoot = distances.Root;
        const THuffEntry* const distanceBlock = distances.Block;
        const uint64_t literalMask = (uint64_t(1) << literals.LookupBits) - 1;
        const uint64_t distanceMask = (uint64_t(1) << distances.LookupBits) - 1;
        auto drop = [&s](unsigned n) {
            s.buf >>= n;
            s.count -= n;
        };
        // An encrypted member is decrypted a few bytes per step ahead of the
        // reads: the cipher's chain of dependent steps then runs alongside
        // the decoder's instead of before it.
        uint8_t* plain = in_.PlainEnd();
        const uint8_t* const bufferEnd = in_.BufferEnd();
        const uint8_t* const memberEnd = in_.MemberEnd();
        TCipherKeys keys = in_.Keys();
        auto decrypt = [&keys](uint8_t* p) { *p = DecryptByte(keys, *p); };
        TStep result = TStep::Continue;
        while (wp < kWindowSize - kMaxMatch - 2) {
            if (Decrypting && plain < bufferEnd) {
                // Three bytes a step keep about level with the decoder;
                // a run that falls behind catches up in one go.
                size_t n = std::min<size_t>(plain - s.p < 32 ? 64 : 3, size_t(bufferEnd - plain));
                do decrypt(plain++);
                while (--n);
                s.end = std::min<const uint8_t*>(plain, memberEnd);
            }
            if (s.end - s.p < 16) break;
            RefillFast(s);
            THuffEntry e = LoadEntry(literalRoot + (s.buf & literalMask));
            // Literals come in runs: three of them fit in one refill.
            if (e.Op == kOpLiteral) {
                drop(e.Bits);
                w[wp++] = uint8_t(e.Value);
                e = LoadEntry(literalRoot + (s.buf & literalMask));
                if (e.Op == kOpLiteral) {
                    drop(e.Bits);
                    w[wp++] = uint8_t(e.Value);
                    e = LoadEntry(literalRoot + (s.buf & literalMask));
                    if (e.Op == kOpLiteral) {
                        drop(e.Bits);
                        w[wp++] = uint8_t(e.Value);
                        continue;
                    }
                }
                RefillFast(s);
            }
            while (e.Op > kOpSubtable) {
                if (e.Op == kOpInvalid) {
                    result = TStep::Damaged;
                    goto done;
                }
                drop(e.Bits);
                e = LoadEntry(literalBlock + (e.Value + (s.buf & ((uint32_t(1) << (e.Op - kOpSubtable)) - 1))));
            }
            drop(e.Bits);
            if (e.Op == kOpLiteral) {
                w[wp++] = uint8_t(e.Value);
                continue;
            }
            if (e.Op == kOpEndOfBlock) {
                result = TStep::EndOfBlock;
                break;
            }
            const uint32_t length = e.Value + uint32_t(s.buf & ((uint32_t(1) << e.Op) - 1));
            drop(e.Op);
            e = LoadEntry(distanceRoot + (s.buf & distanceMask));
            while (e.Op > kOpSubtable) {
                if (e.Op == kOpInvalid) {
                    result = TStep::Damaged;
                    goto done;
                }
                drop(e.Bits);
                e = LoadEntry(distanceBlock + (e.Value + (s.buf & ((uint32_t(1) << (e.Op - kOpSubtable)) - 1))));
            }
            if (e.Op > kOpMaxExtra) {
                result = TStep::Damaged;
                break;
            }
            drop(e.Bits);
            const uint32_t distance = e.Value + uint32_t(s.buf & ((uint32_t(1) << e.Op) - 1));
            drop(e.Op);
            if (distance <= wp) {
                CopyMatchLinear(w + wp, distance, length);
            } else if (!wrapped) {
                result = TStep::Damaged;
                break;
            } else {
                // The source starts in the previous pass, at the window's
                // tail, and may run on into its head.
                const uint32_t tail = std::min(distance - wp, length);
                std::memmove(w + wp, w + kWindowSize - (distance - wp), tail);
                if (tail < length) CopyMatchLinear(w + wp + tail, distance, length - tail);
            }
            wp += length;
        }
    done:
        in_.State() = s;
        if (Decrypting) {
            in_.SetPlainEnd(plain);
            in_.Keys() = keys;
        }
        window_.SetPos(wp);
        return result;
    }

    TDecodeContext& ctx_;
    TBitReader in_;
    TSlidingWindow<kWindowSize> window_;
    const bool encrypted_;
};

}  // namespace

void ExpandDeflated(TDecodeContext& ctx) {
    if (TInflater(ctx).Run()) FlushOutput(ctx);
}

}  // namespace zip

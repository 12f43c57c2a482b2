#include "zip/decode/inflate.h"

#include <algorithm>
#include <cstring>

#include "zip/decode/inflate_window.h"
#include "zip/decode/huffman_decode.h"

#if defined(__x86_64__) || defined(__i386__)
#define ZIP_INFLATE_BMI2 1
#endif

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
// Fixed and dynamic blocks use the same ones, so that the hot loop masks
// with constants.
constexpr unsigned kLiteralBits = 10;
constexpr unsigned kDistanceBits = 8;
constexpr unsigned kCodeLengthBits = 7;
constexpr uint64_t kLiteralMask = (uint64_t(1) << kLiteralBits) - 1;
constexpr uint64_t kDistanceMask = (uint64_t(1) << kDistanceBits) - 1;
constexpr uint32_t kMaxMatch = 258;
// The hot loop takes a step only while the window position is below this,
// so that no step reaches the window's slide.
constexpr uint32_t kRoomEnd = TInflateWindow::kEnd - kMaxMatch - 2;
static_assert(kLiteralBits <= kMaxLookupBits);

// A table entry as one word: bits 0-7 the bits it consumes, 8-15 its
// operation, 16-31 its value. One load per entry instead of one per field.
inline uint32_t EntryWord(const THuffEntry* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
#else
    return uint32_t(p->Bits) | uint32_t(p->Op) << 8 | uint32_t(p->Value) << 16;
#endif
}
inline unsigned WordOp(uint32_t word) { return (word >> 8) & 0xFF; }
inline uint32_t WordValue(uint32_t word) { return word >> 16; }

// Every exit on damaged data comes through here, whether it ends the member
// or a step of a block's codes: one place to stop at when following where a
// stream went wrong.
template <class TResult = TDecodeStatus>
constexpr TResult Damaged() {
    return TResult::Damaged;
}

class TInflater {
public:
    explicit TInflater(TDecodeContext& ctx)
        : ctx_(ctx),
          in_(ctx),
          window_(ctx, ctx.Work.Inflate),
          encrypted_(ctx.State->Member.Flags & kFlagEncrypted) {}

    // Decodes block after block up to the final one.
    TDecodeStatus Run() {
        for (;;) {
            uint32_t final, type;
            if (!in_.Read(1, final) || !in_.Read(2, type)) return Damaged();
            TDecodeStatus block;
            switch (type) {
            case 0: block = StoredBlock(); break;
            case 1: block = FixedBlock(); break;
            case 2: block = DynamicBlock(); break;
            default: return Damaged();
            }
            if (block != TDecodeStatus::Done) return block;
            if (final) break;
        }
        window_.Finish();
        return TDecodeStatus::Done;
    }

private:
    TDecodeStatus StoredBlock() {
        in_.AlignToByte();
        uint32_t len, nlen;
        if (!in_.Read(16, len) || !in_.Read(16, nlen) || nlen != (~len & 0xFFFF)) return Damaged();
        for (; len > 0 && in_.Count() >= 8; --len) window_.Put(uint8_t(in_.Take(8)));
        while (len > 0) {
            const uint32_t k = std::min(len, window_.Room());
            const size_t got = in_.TakeBytes(window_.Cursor(), k);
            window_.Advance(uint32_t(got));
            if (got < k) return Damaged();
            len -= k;
        }
        return TDecodeStatus::Done;
    }

    TDecodeStatus FixedBlock() {
        uint8_t lengths[288 + 30];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(lengths + 288, lengths + 318, 5);
        TOwnedTable literals, distances;
        if (BuildDecodeTable(lengths, 288, 257, kLengthBase, kLengthExtra, kLiteralBits, literals.table,
                             *ctx_.State) != TBuildStatus::Built)
            return Damaged();
        const TBuildStatus d = BuildDecodeTable(lengths + 288, 30, 0, kDistanceBase, kDistanceExtra,
                                                kDistanceBits, distances.table, *ctx_.State);
        if (d != TBuildStatus::Built && d != TBuildStatus::Incomplete) return Damaged();
        return Codes(literals.table, distances.table);
    }

    TDecodeStatus DynamicBlock() {
        uint32_t hlit, hdist, hclen;
        if (!in_.Read(5, hlit) || !in_.Read(5, hdist) || !in_.Read(4, hclen)) return Damaged();
        hlit += 257;
        hdist += 1;
        hclen += 4;
        if (hlit > 286 || hdist > 30) return Damaged();

        uint8_t lengths[286 + 30] = {};
        for (uint32_t i = 0; i < hclen; ++i) {
            uint32_t v;
            if (!in_.Read(3, v)) return Damaged();
            lengths[kCodeLengthOrder[i]] = uint8_t(v);
        }
        {
            TOwnedTable codeLengths;
            if (BuildDecodeTable(lengths, 19, 19, nullptr, nullptr, kCodeLengthBits, codeLengths.table,
                                 *ctx_.State) != TBuildStatus::Built)
                return Damaged();
            const TDecodeStatus read = ReadLengths(codeLengths.table, lengths, hlit + hdist);
            if (read != TDecodeStatus::Done) return read;
        }

        TOwnedTable literals, distances;
        if (BuildDecodeTable(lengths, hlit, 257, kLengthBase, kLengthExtra, kLiteralBits, literals.table,
                             *ctx_.State) != TBuildStatus::Built)
            return Damaged();
        if (BuildDecodeTable(lengths + hlit, hdist, 0, kDistanceBase, kDistanceExtra, kDistanceBits,
                             distances.table, *ctx_.State) != TBuildStatus::Built)
            return Damaged();
        return Codes(literals.table, distances.table);
    }

    // The literal/length and distance code lengths, run-length coded.
    TDecodeStatus ReadLengths(const TDecodeTable& table, uint8_t* lengths, uint32_t total) {
        uint8_t previous = 0;
        for (uint32_t i = 0; i < total;) {
            THuffEntry e;
            if (!DecodeSymbol<false>(in_, table, e)) return Damaged();
            const unsigned symbol = e.Value;
            if (symbol < 16) {
                lengths[i++] = previous = uint8_t(symbol);
                continue;
            }
            uint32_t extra, repeat;
            uint8_t value = 0;
            if (symbol == 16) {
                if (!in_.Read(2, extra)) return Damaged();
                repeat = 3 + extra;
                value = previous;
            } else if (symbol == 17) {
                if (!in_.Read(3, extra)) return Damaged();
                repeat = 3 + extra;
            } else {
                if (!in_.Read(7, extra)) return Damaged();
                repeat = 11 + extra;
            }
            if (i + repeat > total) return Damaged();
            while (repeat--) lengths[i++] = value;
            previous = value;
        }
        return TDecodeStatus::Done;
    }

    // A step of a block's codes: the block goes on, is done, or damaged.
    enum class TStep : uint8_t { Continue, Done, Damaged };

    TDecodeStatus Codes(const TDecodeTable& literals, const TDecodeTable& distances) {
        // The hot loop masks with the widths asked for; a table built
        // otherwise goes the careful way only.
        const bool fast = literals.LookupBits == kLiteralBits && distances.LookupBits == kDistanceBits;
        for (;;) {
            TStep step = TStep::Continue;
            // Near the window's end or the end of the buffered input, one
            // symbol at a time with every check.
            if (fast && window_.Pos() < kRoomEnd) step = Fast(literals.Root, distances.Root);
            if (step == TStep::Continue) step = CheckedCode(literals, distances);
            if (step != TStep::Continue) return step == TStep::Done ? TDecodeStatus::Done : TDecodeStatus::Damaged;
        }
    }

    TStep CheckedCode(const TDecodeTable& literals, const TDecodeTable& distances) {
        THuffEntry e;
        if (!DecodeSymbol<false>(in_, literals, e)) return Damaged<TStep>();
        if (e.Op == kOpLiteral) {
            window_.Put(uint8_t(e.Value));
            return TStep::Continue;
        }
        if (e.Op == kOpEndOfBlock) return TStep::Done;
        uint32_t extra;
        if (!in_.Read(e.Op, extra)) return Damaged<TStep>();
        const uint32_t length = e.Value + extra;
        if (!DecodeSymbol<false>(in_, distances, e) || e.Op > kOpMaxExtra) return Damaged<TStep>();
        if (!in_.Read(e.Op, extra)) return Damaged<TStep>();
        const uint32_t distance = e.Value + extra;
        // A distance before the member's first byte would copy whatever the
        // work area held before: damaged data.
        if (!window_.Reaches(distance)) return Damaged<TStep>();
        window_.Copy(distance, length);
        return TStep::Continue;
    }

    // The hot loop. Each step starts with the bit buffer refilled and the
    // entry of the next code looked up; a step is taken while sixteen input
    // bytes were buffered before that refill and the window has room for two
    // literals and the longest match, so that one more refill covers any step
    // (a refill covers a whole length/distance pair, at most 48 bits) and
    // the window does not slide. The next entry is looked up before a match is copied, so
    // that the lookup does not wait for the copy. Its state is held in locals
    // and handed back on leaving; it is kept out of line so that those locals
    // get the registers. Subtables lie in the same block as their root.
    template <bool Decrypting>
    [[gnu::always_inline]] inline TStep FastCodes(const THuffEntry* const literals,
                                                  const THuffEntry* const distances) {
        // The bit reader's state as separate scalars, so that none of it
        // is kept in memory as well as in a register.
        const uint8_t* p = in_.State().p;
        const uint8_t* end = in_.State().end;
        uint64_t buf = in_.State().buf;
        unsigned count = in_.State().count;
        uint8_t* const w = window_.Data();
        uint32_t wp = window_.Pos();
        const uint32_t historyStart = window_.HistoryStart();
        auto consume = [&](uint32_t bits) {
            buf >>= (bits & 63);
            count -= uint8_t(bits);
        };
        // A length or distance: its code and extra bits go in one shift.
        auto consumeWithExtra = [&](uint32_t word) {
            const unsigned codeBits = word & 0xFF, extra = WordOp(word);
            const uint64_t saved = buf;
            buf >>= codeBits + extra;
            count -= codeBits + extra;
            return WordValue(word) + uint32_t((saved >> codeBits) & ((uint32_t(1) << extra) - 1));
        };
        auto linkedEntry = [&](const THuffEntry* block, uint32_t word) {
            return EntryWord(block + WordValue(word) + (buf & ((uint32_t(1) << (WordOp(word) - kOpLink)) - 1)));
        };
        // An encrypted member is decrypted a few bytes per step ahead of the
        // reads.
        TDecryptAhead ahead = in_.DecryptAhead();
        uint32_t e = 0;
        // Prepares the next step with the window position it will start at;
        // false when it must be left to the careful path.
        auto next = [&](uint32_t nextPos) {
            if (Decrypting) end = ahead.Step(p, end);
            if (end - p < 16 || nextPos >= kRoomEnd) return false;
            RefillFast(p, buf, count);
            e = EntryWord(literals + (buf & kLiteralMask));
            return true;
        };
        TStep result = TStep::Continue;
        bool going = next(wp);
        while (going) {
            // Literals come in runs: three of them fit in one refill.
            if (WordOp(e) == kOpLiteral) {
                consume(e);
                w[wp++] = uint8_t(WordValue(e));
                e = EntryWord(literals + (buf & kLiteralMask));
                if (WordOp(e) == kOpLiteral) {
                    consume(e);
                    w[wp++] = uint8_t(WordValue(e));
                    e = EntryWord(literals + (buf & kLiteralMask));
                    if (WordOp(e) == kOpLiteral) {
                        consume(e);
                        w[wp++] = uint8_t(WordValue(e));
                        going = next(wp);
                        continue;
                    }
                }
                RefillFast(p, buf, count);
            }
            while (WordOp(e) > kOpLiteral) {
                if (WordOp(e) == kOpInvalid) {
                    result = Damaged<TStep>();
                    goto done;
                }
                consume(e);
                e = linkedEntry(literals, e);
            }
            if (WordOp(e) == kOpLiteral) {
                consume(e);
                w[wp++] = uint8_t(WordValue(e));
                going = next(wp);
                continue;
            }
            if (WordOp(e) == kOpEndOfBlock) {
                consume(e);
                result = TStep::Done;
                break;
            }
            const uint32_t length = consumeWithExtra(e);
            e = EntryWord(distances + (buf & kDistanceMask));
            while (WordOp(e) > kOpLiteral) {
                if (WordOp(e) == kOpInvalid) {
                    result = Damaged<TStep>();
                    goto done;
                }
                consume(e);
                e = linkedEntry(distances, e);
            }
            if (WordOp(e) > kOpMaxExtra) {
                result = Damaged<TStep>();
                break;
            }
            const uint32_t distance = consumeWithExtra(e);
            if (distance > wp - historyStart) {
                result = Damaged<TStep>();
                break;
            }
            uint8_t* const d = w + wp;
            wp += length;
            going = next(wp);
            CopyMatchOvershooting(d, distance, length);
        }
    done:
        in_.State() = TBitState{p, end, buf, count};
        if (Decrypting) in_.DecryptAhead() = ahead;
        window_.SetPos(wp);
        return result;
    }

    // The hot loop is built twice where the processor may have BMI2, whose
    // shifts by a register take one step instead of two: the bit buffer's
    // shifts are the loop's chain of dependent steps.
    TStep Fast(const THuffEntry* literals, const THuffEntry* distances) {
#ifdef ZIP_INFLATE_BMI2
        if (HasBmi2()) return encrypted_ ? FastDecryptingBmi2(literals, distances) : FastPlainBmi2(literals, distances);
#endif
        return encrypted_ ? FastDecrypting(literals, distances) : FastPlain(literals, distances);
    }
    [[gnu::noinline]] TStep FastPlain(const THuffEntry* literals, const THuffEntry* distances) {
        return FastCodes<false>(literals, distances);
    }
    [[gnu::noinline]] TStep FastDecrypting(const THuffEntry* literals, const THuffEntry* distances) {
        return FastCodes<true>(literals, distances);
    }
#ifdef ZIP_INFLATE_BMI2
    static bool HasBmi2() {
        static const bool has = __builtin_cpu_supports("bmi2");
        return has;
    }
    [[gnu::noinline, gnu::target("bmi2")]] TStep FastPlainBmi2(const THuffEntry* literals,
                                                              const THuffEntry* distances) {
        return FastCodes<false>(literals, distances);
    }
    [[gnu::noinline, gnu::target("bmi2")]] TStep FastDecryptingBmi2(const THuffEntry* literals,
                                                                   const THuffEntry* distances) {
        return FastCodes<true>(literals, distances);
    }
#endif

    TDecodeContext& ctx_;
    TBitReader in_;
    TInflateWindow window_;
    const bool encrypted_;
};

}  // namespace

TDecodeStatus ExpandDeflated(TDecodeContext& ctx) { return TInflater(ctx).Run(); }

}  // namespace zip

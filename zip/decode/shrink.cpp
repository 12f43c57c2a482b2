#include "zip/decode/shrink.h"

#include "zip/decode/decode_bits.h"

namespace zip {
namespace {

constexpr int16_t kFree = -1;
constexpr int16_t kMark = int16_t(0x8000);
constexpr unsigned kFirstFreeCode = 257;
constexpr unsigned kCodeLimit = 8192;
constexpr unsigned kMaxCodeSize = 13;
constexpr uint32_t kControlCode = 256;
enum : uint32_t { kGrowCodeSize = 1, kPartialClear = 2 };

class TUnshrinker {
public:
    explicit TUnshrinker(TDecodeContext& ctx)
        : ctx_(ctx), t_(ctx.Work.Shrink), in_(ctx) {}

    TDecodeStatus Run() {
        for (unsigned c = 0; c < 256; ++c) {
            t_.Prefix[c] = 0;
            t_.Suffix[c] = uint8_t(c);
        }
        for (unsigned c = 256; c <= kCodeLimit; ++c) t_.Prefix[c] = kFree;

        uint32_t code;
        if (!in_.Read(codeSize_, code)) return TDecodeStatus::Done;
        PutOutputByte(ctx_, uint8_t(code));
        uint32_t previous = code;
        uint8_t lastChar = uint8_t(code);

        while (NextCode(code)) {
            const uint32_t incoming = code;
            unsigned sp = sizeof t_.Stack;
            // A code not defined yet is the one about to be defined: the
            // previous string followed by its own first character.
            if (t_.Prefix[code] == kFree) {
                t_.Stack[--sp] = lastChar;
                code = previous;
            }
            while (code >= kFirstFreeCode) {
                if (t_.Prefix[code] == kFree || sp == 1) return TDecodeStatus::Damaged;
                t_.Stack[--sp] = t_.Suffix[code];
                code = uint32_t(t_.Prefix[code]);
            }
            if (code == kControlCode) return TDecodeStatus::Damaged;
            lastChar = t_.Suffix[code];
            t_.Stack[--sp] = lastChar;
            CopyWindowToOutput(ctx_, t_.Stack + sp, sizeof t_.Stack - sp);

            if (freeCode_ < kCodeLimit) {
                t_.Prefix[freeCode_] = int16_t(previous);
                t_.Suffix[freeCode_] = lastChar;
                AdvanceFreeCode(freeCode_ + 1);
            }
            previous = incoming;
        }
        return codeSizeOverflow_ ? TDecodeStatus::Damaged : TDecodeStatus::Done;
    }

private:
    // Reads the next data code, acting on control sequences on the way.
    // False at the end of the data, or on a code size the method cannot
    // have, which it notes.
    bool NextCode(uint32_t& code) {
        if (!in_.Read(codeSize_, code)) return false;
        while (code == kControlCode) {
            uint32_t control;
            if (!in_.Read(codeSize_, control)) return false;
            if (control == kGrowCodeSize && ++codeSize_ > kMaxCodeSize) {
                codeSizeOverflow_ = true;
                return false;
            }
            if (control == kPartialClear) ClearLeafCodes();
            if (!in_.Read(codeSize_, code)) return false;
        }
        return true;
    }

    void AdvanceFreeCode(unsigned from) {
        freeCode_ = from;
        while (freeCode_ < kCodeLimit && t_.Prefix[freeCode_] != kFree) ++freeCode_;
    }

    // Frees every code that is no other code's prefix; the code size stays.
    void ClearLeafCodes() {
        for (unsigned c = kFirstFreeCode; c < freeCode_; ++c) t_.Prefix[c] |= kMark;
        for (unsigned c = kFirstFreeCode; c < freeCode_; ++c) {
            const unsigned p = unsigned(t_.Prefix[c] & 0x7FFF);
            // A damaged stream can leave a prefix that was never defined:
            // it stays free instead of turning into a code past the table.
            if (p >= kFirstFreeCode && t_.Prefix[p] != kFree) t_.Prefix[p] &= int16_t(0x7FFF);
        }
        for (unsigned c = kFirstFreeCode; c < freeCode_; ++c)
            if (t_.Prefix[c] & kMark) t_.Prefix[c] = kFree;
        AdvanceFreeCode(kFirstFreeCode);
    }

    TDecodeContext& ctx_;
    decltype(TWorkArea::Shrink)& t_;
    TBitReader in_;
    unsigned codeSize_ = 9;
    unsigned freeCode_ = kFirstFreeCode;
    bool codeSizeOverflow_ = false;
};

}  // namespace

TDecodeStatus ExpandShrunk(TDecodeContext& ctx) { return TUnshrinker(ctx).Run(); }

}  // namespace zip

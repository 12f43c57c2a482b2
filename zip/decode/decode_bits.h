#pragma once
// A 64-bit little-endian bit reader over the context's input buffer. A
// decoder keeps one as a local for the whole member so that its state stays
// in registers; it reads eight bytes at a time while the buffer has them and
// goes byte by byte through the context near a chunk's or the member's end.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "zip/decode/bit_state.h"
#include "zip/decode/decode_context.h"
#include "zip/decode/decrypt_ahead.h"

namespace zip {

class TBitReader {
public:
    explicit TBitReader(TDecodeContext& ctx) : ctx_(ctx) { Load(); }

    // Makes at least 56 bits available if the member still has them.
    inline void Refill() {
        if (s_.end - s_.p >= 8)
            RefillFast(s_);
        else
            RefillSlow();
    }

    TBitState& State() { return s_; }

    // True when n bits (n <= 56) can be taken; false once the member's
    // compressed bytes cannot supply them.
    inline bool Ensure(unsigned n) {
        if (s_.count < n) Refill();
        return s_.count >= n;
    }

    inline uint64_t Peek() const { return s_.buf; }
    inline unsigned Count() const { return s_.count; }
    inline void Drop(unsigned n) {
        s_.buf >>= n;
        s_.count -= n;
    }
    // Takes n bits that Ensure has made available.
    inline uint32_t Take(unsigned n) {
        const uint32_t v = uint32_t(s_.buf & ((uint64_t(1) << n) - 1));
        Drop(n);
        return v;
    }
    // Ensures and takes n bits in one step; false past the member's end.
    inline bool Read(unsigned n, uint32_t& value) {
        if (!Ensure(n)) return false;
        value = Take(n);
        return true;
    }
    inline void AlignToByte() { Drop(s_.count & 7); }

    // For a hot loop that decrypts as it goes: take it as a local with the
    // state, and hand both back.
    TDecryptAhead& DecryptAhead() { return ahead_; }

    // Copies up to n bytes of byte-aligned data straight from the input,
    // once the bit buffer holds no whole byte any more. Returns how many
    // arrived: fewer only at the member's end.
    size_t TakeBytes(uint8_t* dst, size_t n) {
        // Bits left above an empty count were read ahead from p.
        s_.buf = 0;
        s_.count = 0;
        size_t got = 0;
        while (got < n) {
            if (s_.p == s_.end) {
                Sync();
                const int b = NextCompressedByte(ctx_);
                Load();
                if (b < 0) break;
                dst[got++] = uint8_t(b);
                continue;
            }
            const size_t k = std::min<size_t>(n - got, size_t(s_.end - s_.p));
            std::memcpy(dst + got, s_.p, k);
            s_.p += k;
            got += k;
        }
        return got;
    }

private:
    // Points the fast window at the context's unread input that belongs to
    // this member, and takes over the decrypted edge of it.
    void Load() {
        s_.p = ctx_.In + ctx_.InPos;
        const int64_t avail = ctx_.BytesLeft < int64_t(ctx_.InCount) ? ctx_.BytesLeft : int64_t(ctx_.InCount);
        const uint8_t* const memberEnd = s_.p + (avail > 0 ? avail : 0);
        ahead_ = TDecryptAhead(ctx_.In + ctx_.InPlain, ctx_.In + ctx_.InPos + ctx_.InCount, memberEnd,
                               ctx_.State->Keys);
        s_.end = std::max(s_.p, ahead_.FastEnd());
    }
    // Hands the bytes taken through the fast window, and the decrypted
    // edge, back to the context.
    void Sync() {
        const uint32_t used = uint32_t(s_.p - (ctx_.In + ctx_.InPos));
        ctx_.InPos += used;
        ctx_.InCount -= used;
        ctx_.BytesLeft -= used;
        ctx_.InPlain = uint32_t(ahead_.PlainEnd() - ctx_.In);
        ctx_.State->Keys = ahead_.Keys();
    }

    void RefillSlow() {
        while (s_.count < 56) {
            if (s_.p == s_.end) {
                Sync();
                const int b = NextCompressedByte(ctx_);
                Load();
                if (b < 0) return;
                s_.buf |= uint64_t(b) << s_.count;
            } else {
                s_.buf |= uint64_t(*s_.p++) << s_.count;
            }
            s_.count += 8;
        }
    }

    TDecodeContext& ctx_;
    TBitState s_{nullptr, nullptr, 0, 0};
    TDecryptAhead ahead_;
};

}  // namespace zip

#pragma once
// A 64-bit little-endian bit reader over the context's input buffer. A
// decoder keeps one as a local for the whole member so that its state stays
// in registers; it reads eight bytes at a time while the buffer has them and
// goes byte by byte through the context near a chunk's or the member's end.
#include <cstdint>
#include <cstring>

#include "zip/decode_context.h"

namespace zip {

class TBitReader {
public:
    explicit TBitReader(TDecodeContext& ctx) : ctx_(ctx) { Load(); }

    // Makes at least 56 bits available if the member still has them.
    inline void Refill() {
        if (end_ - p_ >= 8) {
            uint64_t word;
            std::memcpy(&word, p_, 8);
            // Bits above the count may hold the following bytes already; a
            // later refill ORs the very same bits in again.
            buf_ |= LittleEndian(word) << count_;
            p_ += (63 - count_) >> 3;
            count_ |= 56;
        } else {
            RefillSlow();
        }
    }

    // True when n bits (n <= 56) can be taken; false once the member's
    // compressed bytes cannot supply them.
    inline bool Ensure(unsigned n) {
        if (count_ < n) Refill();
        return count_ >= n;
    }

    inline uint64_t Peek() const { return buf_; }
    inline unsigned Count() const { return count_; }
    inline void Drop(unsigned n) {
        buf_ >>= n;
        count_ -= n;
    }
    // Takes n bits that Ensure has made available.
    inline uint32_t Take(unsigned n) {
        const uint32_t v = uint32_t(buf_ & ((uint64_t(1) << n) - 1));
        Drop(n);
        return v;
    }
    // Ensures and takes n bits in one step; false past the member's end.
    inline bool Read(unsigned n, uint32_t& value) {
        if (!Ensure(n)) return false;
        value = Take(n);
        return true;
    }
    inline void AlignToByte() { Drop(count_ & 7); }

private:
    static inline uint64_t LittleEndian(uint64_t w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return __builtin_bswap64(w);
#else
        return w;
#endif
    }

    // Points the fast window at the context's unread input that belongs to
    // this member.
    void Load() {
        p_ = ctx_.In + ctx_.InPos;
        const int64_t avail = ctx_.BytesLeft < int64_t(ctx_.InCount) ? ctx_.BytesLeft : int64_t(ctx_.InCount);
        end_ = p_ + (avail > 0 ? avail : 0);
    }
    // Hands the bytes taken through the fast window back to the context.
    void Sync() {
        const uint32_t used = uint32_t(p_ - (ctx_.In + ctx_.InPos));
        ctx_.InPos += used;
        ctx_.InCount -= used;
        ctx_.BytesLeft -= used;
    }

    void RefillSlow() {
        while (count_ < 56) {
            if (p_ == end_) {
                Sync();
                const int b = NextCompressedByte(ctx_);
                Load();
                if (b < 0) return;
                buf_ |= uint64_t(b) << count_;
            } else {
                buf_ |= uint64_t(*p_++) << count_;
            }
            count_ += 8;
        }
    }

    TDecodeContext& ctx_;
    const uint8_t* p_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t buf_ = 0;
    unsigned count_ = 0;
};

}  // namespace zip

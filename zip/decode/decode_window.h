#pragma once
// The sliding window of implode and reduce. It lives in the work area;
// each time it fills up it goes to the output whole and starts over, so the
// previous pass stays behind the position as history.
#include <cstdint>
#include <cstring>

#include "zip/decode/decode_context.h"

namespace zip {

// Copies length bytes (at least one) from s to d in whole 8-byte steps, each
// read before it is written: right wherever s lies at or after d, or 8 or
// more bytes before it. The steps may run past the end by up to 7 bytes;
// those bytes are still history, so they are put back. The 8 bytes past
// both ends must lie inside the work area.
inline void CopyForward(uint8_t* d, const uint8_t* s, uint32_t length) {
    uint8_t* const end = d + length;
    uint64_t saved;
    std::memcpy(&saved, end, 8);
    do {
        uint64_t v;
        std::memcpy(&v, s, 8);
        std::memcpy(d, &v, 8);
        d += 8;
        s += 8;
    } while (d < end);
    std::memcpy(end, &saved, 8);
}

// Copies length bytes from distance back within one linear stretch of the
// window, byte by byte in effect so that a short distance repeats its
// pattern. The 8 bytes past the end must lie inside the work area.
inline void CopyMatchLinear(uint8_t* d, uint32_t distance, uint32_t length) {
    const uint8_t* s = d - distance;
    if (distance >= 8)
        CopyForward(d, s, length);
    else if (distance == 1)
        std::memset(d, *s, length);
    else
        while (length--) *d++ = *s++;
}

template <uint32_t Size>
class TSlidingWindow {
    static_assert((Size & (Size - 1)) == 0 && Size + 8 <= kWorkAreaSize);

public:
    TSlidingWindow(TDecodeContext& ctx, uint8_t* data) : ctx_(ctx), data_(data) {}

    // True when a match at this distance stays within the bytes produced.
    inline bool Reaches(uint32_t distance) const { return wrapped_ || distance <= pos_; }

    inline void Put(uint8_t b) {
        data_[pos_] = b;
        if (++pos_ == Size) Wrap();
    }

    // Copies length bytes from distance back (1 <= distance <= Size), byte
    // by byte in effect so that a short distance repeats its pattern. Before
    // the window first wraps, sources before the first byte read as zeros.
    inline void Copy(uint32_t distance, uint32_t length) {
        if (distance <= pos_ && pos_ + length <= Size) {
            CopyMatchLinear(data_ + pos_, distance, length);
            pos_ += length;
            if (pos_ == Size) Wrap();
            return;
        }
        while (length--) {
            const uint8_t b = (wrapped_ || distance <= pos_) ? data_[(pos_ - distance) & (Size - 1)] : 0;
            Put(b);
        }
    }

    // Room up to the window's end, for data written at Cursor() directly.
    uint32_t Room() const { return Size - pos_; }
    uint8_t* Cursor() const { return data_ + pos_; }
    void Advance(uint32_t n) {
        pos_ += n;
        if (pos_ == Size) Wrap();
    }

    // For a hot loop that writes the window itself while far from its end.
    uint8_t* Data() const { return data_; }
    uint32_t Pos() const { return pos_; }
    void SetPos(uint32_t pos) { pos_ = pos; }
    bool Wrapped() const { return wrapped_; }

    // Sends the part of the window not yet written.
    void Finish() { CopyWindowToOutput(ctx_, data_, pos_); }

private:
    void Wrap() {
        CopyWindowToOutput(ctx_, data_, Size);
        pos_ = 0;
        wrapped_ = true;
    }

    TDecodeContext& ctx_;
    uint8_t* const data_;
    uint32_t pos_ = 0;
    bool wrapped_ = false;
};

}  // namespace zip

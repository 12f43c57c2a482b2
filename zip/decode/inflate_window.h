#pragma once
// Inflate's window. The 32 KB of history lie in front of the bytes being
// made, so a match is copied from one straight stretch, and the bytes past
// the position are free for a copy to overshoot into. Every eight chunks
// made go to the output straight from the window, and the last 32 KB move
// to the front.
#include <cstdint>
#include <cstring>

#include "zip/decode/decode_context.h"

namespace zip {

// Copies length bytes (at least one) from distance back, byte by byte in
// effect so that a short distance repeats its pattern. It may write up to
// 47 bytes past the end, which must be free: from 16 or more bytes back a
// match of up to 48 bytes goes in three unconditional 16-byte steps,
// without a loop whose exit the processor cannot foresee.
inline void CopyMatchOvershooting(uint8_t* d, uint32_t distance, uint32_t length) {
    const uint8_t* s = d - distance;
    if (distance >= 16) {
        auto step = [&](uint32_t i) {
            uint8_t v[16];
            std::memcpy(v, s + i, 16);
            std::memcpy(d + i, v, 16);
        };
        step(0);
        step(16);
        step(32);
        for (uint32_t i = 48; i < length; i += 16) step(i);
    } else if (distance >= 8) {
        for (uint32_t i = 0; i < length; i += 8) {
            uint64_t v;
            std::memcpy(&v, s + i, 8);
            std::memcpy(d + i, &v, 8);
        }
    } else if (distance == 1) {
        std::memset(d, *s, length);
    } else {
        while (length--) *d++ = *s++;
    }
}

class TInflateWindow {
public:
    // Made bytes start here, behind the room for the history.
    static constexpr uint32_t kStart = kWindowSize;
    // Reaching this, the window slides.
    static constexpr uint32_t kEnd = kStart + kInflateMade;
    static_assert(kEnd + kInflateOvershoot == kWorkAreaSize && kInflateOvershoot >= 48);

    TInflateWindow(TDecodeContext& ctx, uint8_t* data) : ctx_(ctx), data_(data) {}

    // True when a match at this distance stays within the member's bytes.
    inline bool Reaches(uint32_t distance) const { return distance <= pos_ - historyStart_; }

    inline void Put(uint8_t b) {
        data_[pos_] = b;
        if (++pos_ == kEnd) Slide();
    }

    // Copies a match that Reaches.
    inline void Copy(uint32_t distance, uint32_t length) {
        if (pos_ + length <= kEnd) {
            CopyMatchOvershooting(data_ + pos_, distance, length);
            Advance(length);
            return;
        }
        while (length--) Put(data_[pos_ - distance]);
    }

    // Room up to the slide, for data written at Cursor() directly.
    uint32_t Room() const { return kEnd - pos_; }
    uint8_t* Cursor() const { return data_ + pos_; }
    void Advance(uint32_t n) {
        pos_ += n;
        if (pos_ == kEnd) Slide();
    }

    // For a hot loop that writes the window itself while far from the
    // slide; it copies with CopyMatchOvershooting.
    uint8_t* Data() const { return data_; }
    uint32_t Pos() const { return pos_; }
    void SetPos(uint32_t pos) { pos_ = pos; }
    // Before the first slide, the member's first byte.
    uint32_t HistoryStart() const { return historyStart_; }

    // Sends the bytes made since the last slide.
    void Finish() { CopyWindowToOutput(ctx_, data_ + kStart, pos_ - kStart); }

private:
    void Slide() {
        CopyWindowToOutput(ctx_, data_ + kStart, kInflateMade);
        std::memcpy(data_, data_ + kEnd - kWindowSize, kWindowSize);
        pos_ = kStart;
        historyStart_ = 0;
    }

    TDecodeContext& ctx_;
    uint8_t* const data_;
    uint32_t pos_ = kStart;
    uint32_t historyStart_ = kStart;
};

}  // namespace zip

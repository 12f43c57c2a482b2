#pragma once
// The decrypted edge of an encrypted member's buffered input. A hot loop
// decrypts a few bytes per step ahead of its reads, so that the cipher's
// chain of dependent steps runs alongside the decoder's instead of before
// it; the bit reader owns one and hands it to the loop as a local.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "zip/decode/crypt.h"

namespace zip {

class TDecryptAhead {
public:
    TDecryptAhead() = default;
    TDecryptAhead(uint8_t* plainEnd, const uint8_t* bufferEnd, const uint8_t* memberEnd, const TCipherKeys& keys)
        : plain_(plainEnd), bufferEnd_(bufferEnd), memberEnd_(memberEnd), keys_(keys) {}

    // Decrypts the next few buffered bytes and lets the fast reads reach
    // them. Two bytes a step keep about level with an inflate loop (three
    // run ahead to the buffer's end, and the loop then runs alone); a
    // reader that comes close catches up in one go.
    // Takes the reader's position and how far it may read, and returns
    // how far it may read now.
    inline const uint8_t* Step(const uint8_t* readPos, const uint8_t* readEnd) {
        if (plain_ == bufferEnd_) return readEnd;
        size_t n = std::min<size_t>(plain_ - readPos < 32 ? 64 : 2, size_t(bufferEnd_ - plain_));
        do {
            *plain_ = DecryptByte(keys_, *plain_);
            ++plain_;
        } while (--n);
        return FastEnd();
    }

    // How far fast reads may go: plain bytes of this member.
    const uint8_t* FastEnd() const { return std::min<const uint8_t*>(plain_, memberEnd_); }
    const uint8_t* MemberEnd() const { return memberEnd_; }
    uint8_t* PlainEnd() const { return plain_; }
    const TCipherKeys& Keys() const { return keys_; }

private:
    uint8_t* plain_ = nullptr;
    const uint8_t* bufferEnd_ = nullptr;  // of the bytes read into the buffer
    const uint8_t* memberEnd_ = nullptr;  // of this member's bytes in the buffer
    TCipherKeys keys_;
};

}  // namespace zip

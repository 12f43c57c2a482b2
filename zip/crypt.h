#pragma once
// Traditional ZIP decryption: three 32-bit words driven by the plaintext.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zip/crc32.h"

namespace zip {

struct TDecodeState;
class TDecodeSource;

struct TCipherKeys {
    uint32_t Word[3] = {0, 0, 0};
};

inline void UpdateCipher(TCipherKeys& k, uint8_t c) {
    k.Word[0] = CrcStep(k.Word[0], c);
    k.Word[1] = (k.Word[1] + (k.Word[0] & 0xFF)) * 134775813u + 1;
    k.Word[2] = CrcStep(k.Word[2], uint8_t(k.Word[1] >> 24));
}

inline uint8_t NextCipherByte(const TCipherKeys& k) {
    const uint32_t t = (k.Word[2] & 0xFFFF) | 2;
    return uint8_t((t * (t ^ 1)) >> 8);
}

void InitDecryption(TCipherKeys& k, const std::string& password);

// Decrypts in place. The words live in locals for the loop.
void DecryptBuffer(TCipherKeys& k, uint8_t* data, size_t n);

// Reads the 12-byte encryption header straight from the archive (the
// member's CompressedSize drops by 12), primes the state's cipher with the
// password and returns the header's last plain byte, which the caller
// compares with the member's check byte. A header cut short by the end of
// the archive is read as zero bytes.
uint8_t CheckEncryptionHeader(TDecodeState& state, const std::string& password, TDecodeSource& archive);

}  // namespace zip

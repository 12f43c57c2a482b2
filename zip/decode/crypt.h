#pragma once
// Traditional ZIP decryption: three 32-bit words driven by the plaintext.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zip/decode/crc32.h"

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

// The low bytes of the CRC table, so that the byte that drives word 1 comes
// straight from a byte load.
inline constexpr std::array<uint8_t, 256> kCrcLowBytes = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = uint8_t(kCrcTable[i]);
    return t;
}();

// NextCipherByte, xor and UpdateCipher in one, rearranged so that the chain
// of dependent operations from one byte to the next is as short as it can
// be: only bits 0..15 of word 2 reach the key byte, the new low byte of word
// 0 is a table byte xor a byte known in advance, and word 1's product is
// split so that only the new byte's part waits for it.
inline uint8_t DecryptByte(TCipherKeys& k, uint8_t c) {
    constexpr uint32_t kMultiplier = 134775813u;
    const uint32_t t = k.Word[2] | 2;
    const uint32_t key = ((t * (t ^ 1)) >> 8) & 0xFF;
    const uint32_t i0 = ((k.Word[0] ^ c) & 0xFF) ^ key;
    const uint32_t low0 = kCrcLowBytes[i0] ^ ((k.Word[0] >> 8) & 0xFF);
    k.Word[0] = kCrcTable[i0] ^ (k.Word[0] >> 8);
    uint32_t byteTerm = low0 * kMultiplier;
#if defined(__GNUC__)
    // Keeps the compiler from folding the two products back into one.
    __asm__("" : "+r"(byteTerm));
#endif
    k.Word[1] = (k.Word[1] * kMultiplier + 1) + byteTerm;
    const uint32_t i2 = (k.Word[2] & 0xFF) ^ (k.Word[1] >> 24);
    k.Word[2] = kCrcTable[i2] ^ (k.Word[2] >> 8);
    return uint8_t(c ^ key);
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

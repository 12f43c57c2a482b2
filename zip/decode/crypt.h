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

inline constexpr uint32_t kCipherMultiplier = 134775813u;

inline void UpdateCipher(TCipherKeys& k, uint8_t c) {
    k.Word[0] = CrcStep(k.Word[0], c);
    k.Word[1] = (k.Word[1] + (k.Word[0] & 0xFF)) * kCipherMultiplier + 1;
    k.Word[2] = CrcStep(k.Word[2], uint8_t(k.Word[1] >> 24));
}

inline uint8_t NextCipherByte(const TCipherKeys& k) {
    const uint32_t t = (k.Word[2] & 0xFFFF) | 2;
    return uint8_t((t * (t ^ 1)) >> 8);
}

// Tables for DecryptByte. The CRC table is linear (T[a ^ b] = T[a] ^ T[b])
// and its low bytes are a permutation, so a byte to be xored into a table's
// result can go into its index instead, through the inverse permutation.
inline constexpr std::array<uint8_t, 256> kCrcLowBytesInverse = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[uint8_t(kCrcTable[i])] = uint8_t(i);
    return t;
}();
// Word 1's multiplier times each low byte of the CRC table: the product
// that word 1 takes from word 0's new low byte, in one load.
inline constexpr std::array<uint32_t, 256> kCrcLowBytesTimesMultiplier = [] {
    std::array<uint32_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = uint32_t(uint8_t(kCrcTable[i])) * kCipherMultiplier;
    return t;
}();

// NextCipherByte, xor and UpdateCipher in one, rearranged so that the chain
// of dependent operations from one byte to the next is as short as it can
// be: whatever does not wait for the key byte is made in advance and goes
// into the table indexes by the table's linearity. Word 1 becomes
//   (w1 + (T[i0] ^ w0 >> 8) & 0xFF) * M + 1 = w1 * M + 1 + P[i0 ^ T'[w0 >> 8 & 0xFF]]
// with i0 = (w0 ^ c) & 0xFF ^ key, T' the inverse of the low-byte
// permutation and P its products with M; word 2 becomes
//   T[w2 & 0xFF ^ w1 >> 24] ^ w2 >> 8 = T[w1 >> 24] ^ (T[w2 & 0xFF] ^ w2 >> 8).
// Only bits 0..15 of word 2 reach the key byte.
inline uint8_t DecryptByte(TCipherKeys& k, uint8_t c) {
    const uint32_t byte0 = (k.Word[0] ^ c) & 0xFF;
    const uint32_t ahead0 = byte0 ^ kCrcLowBytesInverse[(k.Word[0] >> 8) & 0xFF];
    const uint32_t ahead1 = k.Word[1] * kCipherMultiplier + 1;
    const uint32_t ahead2 = kCrcTable[k.Word[2] & 0xFF] ^ (k.Word[2] >> 8);
    const uint32_t t = k.Word[2] | 2;
    const uint32_t key = ((t * (t ^ 1)) >> 8) & 0xFF;
    k.Word[0] = kCrcTable[byte0 ^ key] ^ (k.Word[0] >> 8);
    k.Word[1] = ahead1 + kCrcLowBytesTimesMultiplier[key ^ ahead0];
    k.Word[2] = kCrcTable[k.Word[1] >> 24] ^ ahead2;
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

#pragma once
// CRC-32 of the ZIP format (reflected polynomial 0xEDB88320). The register
// is kept uncomplemented: callers start it at 0xFFFFFFFF and complement the
// final value themselves.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zip {

using TCrcTable = std::array<uint32_t, 256>;

constexpr TCrcTable MakeCrcTable() {
    TCrcTable t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

inline constexpr TCrcTable kCrcTable = MakeCrcTable();

// One byte step; the traditional cipher is built from it.
inline uint32_t CrcStep(uint32_t crc, uint8_t byte) {
    return kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// Advances the register over n bytes.
uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t n);

}  // namespace zip

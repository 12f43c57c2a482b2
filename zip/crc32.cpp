#include "zip/crc32.h"

#include <cstring>

namespace zip {
namespace {

// Eight bytes per step: table k gives the effect of a byte followed by k zero
// bytes, so eight lookups replace eight dependent steps.
using TSlicedTables = std::array<TCrcTable, 8>;

constexpr TSlicedTables MakeSlicedTables() {
    TSlicedTables t{};
    t[0] = kCrcTable;
    for (int k = 1; k < 8; ++k)
        for (int n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ kCrcTable[t[k - 1][n] & 0xFF];
    return t;
}

constexpr TSlicedTables kSliced = MakeSlicedTables();

inline uint32_t LoadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t n) {
    while (n >= 8) {
        const uint32_t lo = LoadLe32(data) ^ crc;
        const uint32_t hi = LoadLe32(data + 4);
        crc = kSliced[7][lo & 0xFF] ^ kSliced[6][(lo >> 8) & 0xFF] ^ kSliced[5][(lo >> 16) & 0xFF] ^
              kSliced[4][lo >> 24] ^ kSliced[3][hi & 0xFF] ^ kSliced[2][(hi >> 8) & 0xFF] ^
              kSliced[1][(hi >> 16) & 0xFF] ^ kSliced[0][hi >> 24];
        data += 8;
        n -= 8;
    }
    while (n--) crc = CrcStep(crc, *data++);
    return crc;
}

}  // namespace zip

#include "zip/crc32.h"

#include <cstring>

namespace zip {
namespace {

// Sixteen bytes per step: table k gives the effect of a byte followed by k
// zero bytes, so sixteen independent lookups replace sixteen dependent steps.
using TSlicedTables = std::array<TCrcTable, 16>;

constexpr TSlicedTables MakeSlicedTables() {
    TSlicedTables t{};
    t[0] = kCrcTable;
    for (int k = 1; k < 16; ++k)
        for (int n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ kCrcTable[t[k - 1][n] & 0xFF];
    return t;
}

constexpr TSlicedTables kSliced = MakeSlicedTables();

inline uint32_t LoadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t n) {
    const auto& t = kSliced;
    while (n >= 16) {
        const uint32_t a = LoadLe32(data) ^ crc;
        const uint32_t b = LoadLe32(data + 4);
        const uint32_t c = LoadLe32(data + 8);
        const uint32_t d = LoadLe32(data + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
        data += 16;
        n -= 16;
    }
    while (n--) crc = CrcStep(crc, *data++);
    return crc;
}

}  // namespace zip

#include "zip/decode/crc32.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZIP_CRC_CLMUL 1
#endif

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

uint32_t UpdateCrcSliced(uint32_t crc, const uint8_t* data, size_t n) {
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

#ifdef ZIP_CRC_CLMUL

// Folding with carry-less multiplication. The data is a polynomial over
// GF(2) whose CRC only depends on its remainder modulo the generator, so a
// 128-bit block followed by D more bits may be replaced by its two halves
// multiplied by x^(D+64) and x^D reduced modulo the generator: the result is
// 96 bits, added onto the block D bits further on. In the reflected bit order
// the multiplier's product comes out one bit up, hence the exponent minus one.
constexpr uint64_t XPowerModGenerator(unsigned n) {
    uint64_t r = 1;
    while (n--) {
        r <<= 1;
        if (r >> 32) r ^= 0x104C11DB7ull;
    }
    return r;
}

constexpr uint64_t Reflect64(uint64_t v) {
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        if ((v >> i) & 1) r |= uint64_t(1) << (63 - i);
    return r;
}

constexpr uint64_t FoldMultiplier(unsigned bits) { return Reflect64(XPowerModGenerator(bits - 1)); }

constexpr uint64_t kFold512Low = FoldMultiplier(512 + 64), kFold512High = FoldMultiplier(512);
constexpr uint64_t kFold128Low = FoldMultiplier(128 + 64), kFold128High = FoldMultiplier(128);

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load128(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// n >= 64. Folds whole 16-byte blocks down to one, whose CRC from a zero
// register equals that of everything folded; the rest goes byte-wise.
__attribute__((target("pclmul,sse2"))) uint32_t UpdateCrcFolded(uint32_t crc, const uint8_t* p, size_t n) {
    __m128i x0 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x1 = Load128(p + 16), x2 = Load128(p + 32), x3 = Load128(p + 48);
    p += 64;
    n -= 64;
    const __m128i k512 = _mm_set_epi64x(int64_t(kFold512High), int64_t(kFold512Low));
    while (n >= 64) {
        x0 = Fold(x0, k512, Load128(p));
        x1 = Fold(x1, k512, Load128(p + 16));
        x2 = Fold(x2, k512, Load128(p + 32));
        x3 = Fold(x3, k512, Load128(p + 48));
        p += 64;
        n -= 64;
    }
    const __m128i k128 = _mm_set_epi64x(int64_t(kFold128High), int64_t(kFold128Low));
    __m128i x = Fold(Fold(Fold(x0, k128, x1), k128, x2), k128, x3);
    for (; n >= 16; p += 16, n -= 16) x = Fold(x, k128, Load128(p));
    uint8_t last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), x);
    return UpdateCrcSliced(UpdateCrcSliced(0, last, 16), p, n);
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return has;
}

#endif

}  // namespace

uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t n) {
#ifdef ZIP_CRC_CLMUL
    if (n >= 64 && HasCarrylessMultiply()) return UpdateCrcFolded(crc, data, n);
#endif
    return UpdateCrcSliced(crc, data, n);
}

}  // namespace zip

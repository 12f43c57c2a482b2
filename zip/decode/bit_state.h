#pragma once
// The registers of the 64-bit little-endian bit reader, apart from the
// reader, so that a decoder's hot loop can hold them as plain locals.
#include <cstdint>
#include <cstring>

namespace zip {

struct TBitState {
    const uint8_t* p;
    const uint8_t* end;  // fast reads may go up to here
    uint64_t buf;
    unsigned count;
};

inline uint64_t LoadLittleEndian64(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

// Tops the bit buffer up to 56..63 bits; needs 8 readable bytes at p. Bits
// above the count may already hold the following bytes; a later refill ORs
// the very same bits in again.
inline void RefillFast(const uint8_t*& p, uint64_t& buf, unsigned& count) {
    buf |= LoadLittleEndian64(p) << count;
    p += (63 - count) >> 3;
    count |= 56;
}
inline void RefillFast(TBitState& s) { RefillFast(s.p, s.buf, s.count); }

}  // namespace zip

#pragma once
// Reading one symbol through a table built by BuildDecodeTable.
#include "zip/decode/decode_bits.h"
#include "zip/decode/huffman.h"

namespace zip {

// Looks the next code up and consumes its bits. Implode stores its codes
// bit-inverted, so it looks up the complemented input. False on an invalid
// code or when the member's bytes run out.
template <bool Inverted>
inline bool DecodeSymbol(TBitReader& in, const TDecodeTable& table, THuffEntry& e) {
    if (in.Count() < 32) in.Refill();
    uint64_t bits = Inverted ? ~in.Peek() : in.Peek();
    e = table.Root[bits & ((uint32_t(1) << table.LookupBits) - 1)];
    while (e.Op > kOpLiteral) {
        if (e.Op == kOpInvalid || e.Bits > in.Count()) return false;
        in.Drop(e.Bits);
        const uint32_t mask = (uint32_t(1) << (e.Op - kOpLink)) - 1;
        bits = Inverted ? ~in.Peek() : in.Peek();
        e = table.Block[e.Value + (bits & mask)];
    }
    if (e.Bits > in.Count()) return false;
    in.Drop(e.Bits);
    return true;
}

}  // namespace zip

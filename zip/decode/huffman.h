#pragma once
// Multi-level lookup tables for canonical prefix codes (deflate and implode).
#include <cstddef>
#include <cstdint>

namespace zip {

struct TDecodeState;

// Operation codes of a table entry.
enum : uint8_t {
    kOpMaxExtra = 13,  // 0..13: a base value followed by that many extra bits
    kOpEndOfBlock = 15,
    kOpLiteral = 16,
    kOpSubtable = 16,  // above: a subtable indexed by (Op - 16) further bits
    kOpInvalid = 99,
};

// Bits comes first: a hot loop that reads an entry as one little-endian word
// then shifts its bit buffer by the word's low byte as it stands.
struct THuffEntry {
    uint8_t Bits;    // bits this entry consumes
    uint8_t Op;
    uint16_t Value;  // literal, base value, or offset of the subtable
};

inline constexpr unsigned kMaxLookupBits = 10;

struct TDecodeTable {
    const THuffEntry* Root = nullptr;  // indexed by LookupBits input bits
    unsigned LookupBits = 0;
    THuffEntry* Block = nullptr;       // the one allocation holding every level
};

enum class TBuildStatus { Built = 0, Incomplete = 1, OverSubscribed = 2, OutOfMemory = 3 };

// Builds the table for n symbols with the given code lengths (0..16).
// Symbols below simpleCount are literals (256 meaning end of block); symbol
// k >= simpleCount takes bases[k - simpleCount] and extras[k - simpleCount].
// The root table is indexed by lookupBits input bits (at most
// kMaxLookupBits), or by the shortest code length when that is longer. An
// incomplete code still gets its table; out of memory tells the user and
// builds none.
TBuildStatus BuildDecodeTable(const uint8_t* lengths, unsigned n, unsigned simpleCount,
                              const uint16_t* bases, const uint8_t* extras, unsigned lookupBits,
                              TDecodeTable& table, TDecodeState& state);

void FreeDecodeTable(TDecodeTable& table);

// Releases its table when the decoder leaves, however it leaves.
class TOwnedTable {
public:
    TOwnedTable() = default;
    TOwnedTable(const TOwnedTable&) = delete;
    TOwnedTable& operator=(const TOwnedTable&) = delete;
    ~TOwnedTable() { FreeDecodeTable(table); }
    TDecodeTable table;
};

}  // namespace zip

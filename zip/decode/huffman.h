#pragma once
// Multi-level lookup tables for canonical prefix codes (deflate and implode).
#include <cstddef>
#include <cstdint>

namespace zip {

struct TDecodeState;

// A table entry tells the decoder what to do with the code that indexed it,
// or where to look for the rest of a code longer than the table's index.
// Bits is how many bits of the input the entry consumes (the whole code, or
// the part of it that indexed this table). Op says what the entry is:
//
//   0000eeee  a length or distance: Value is its base, and eeee (0..13)
//             extra bits follow the code and are added to it
//   00001111  end of block
//   00010000  a literal: Value is the byte
//   0010tttt  a link: the code goes on in the sub-table at offset Value of
//             the table's block, indexed by the next tttt (1..15) bits
//   01000000  invalid: no code starts with these bits
//
// So the codes rise with rarity, and one comparison (Op > kOpLiteral)
// catches the two rare kinds, links and invalid codes. Each entry is four
// bytes; Value is 16-bit.
enum : uint8_t {
    kOpMaxExtra = 13,
    kOpEndOfBlock = 15,
    kOpLiteral = 16,
    kOpLink = 32,  // plus the sub-table's index bits
    kOpInvalid = 64,
};

// Bits comes first: a hot loop that reads an entry as one little-endian word
// then shifts its bit buffer by the word's low byte as it stands.
struct THuffEntry {
    uint8_t Bits;
    uint8_t Op;
    uint16_t Value;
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

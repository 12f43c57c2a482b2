#include "zip/decode/huffman.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "zip/decode/decode_context.h"

namespace zip {
namespace {

constexpr unsigned kMaxCodeLength = 16;
constexpr unsigned kMaxSymbols = 320;

// Decoding any symbol through a table with no codes meets an invalid code,
// whatever the width its users index it with.
struct TEmptyTable {
    THuffEntry entries[1u << kMaxLookupBits];
    constexpr TEmptyTable() : entries() {
        for (THuffEntry& e : entries) e = {0, kOpInvalid, 0};
    }
};
constexpr TEmptyTable kEmptyTable;

struct TCodeSet {
    const uint8_t* lengths;
    unsigned simpleCount;
    const uint16_t* bases;
    const uint8_t* extras;
    unsigned count[kMaxCodeLength + 1];
    uint16_t sorted[kMaxSymbols];  // symbols with a code, by length then value
    unsigned coded;
    unsigned maxLength;
};

struct TByteReversal {
    uint8_t of[256];
    constexpr TByteReversal() : of() {
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned i = 0; i < 8; ++i) of[b] |= uint8_t(((b >> i) & 1) << (7 - i));
    }
};
constexpr TByteReversal kByteReversal;

// Codes are read lowest bit first, so tables are indexed by reversed codes.
inline uint32_t ReverseBits(uint32_t code, unsigned length) {
    const uint32_t r = uint32_t(kByteReversal.of[code & 0xFF]) << 8 | kByteReversal.of[(code >> 8) & 0xFF];
    return r >> (16 - length);
}

inline THuffEntry EntryFor(const TCodeSet& set, unsigned symbol, unsigned bits) {
    if (symbol < set.simpleCount)
        return {uint8_t(bits), symbol == 256 ? kOpEndOfBlock : kOpLiteral, uint16_t(symbol)};
    const unsigned k = symbol - set.simpleCount;
    return {uint8_t(bits), set.extras[k], set.bases[k]};
}

// Walks the codes in canonical order. Without a block it only sizes the
// table; with one it fills it. Codes longer than the lookup bits share a
// subtable per root prefix (their first lookupBits bits), sized for the codes
// that fall under it.
//
// A root code of length L repeats every 2^L entries. Going up by length,
// the root is filled only as far as the current length and then doubled by
// copying: every code so far repeats in the copy, and the new length's codes
// take entries no shorter code covers (an incomplete code's gaps were made
// invalid beforehand, and copy as such). One store per code and one copy of
// the root, instead of a store for every entry of every code: the table of a
// small member's block costs more than decoding it.
size_t PlaceCodes(const TCodeSet& set, unsigned lookupBits, THuffEntry* block) {
    const uint32_t rootSize = uint32_t(1) << lookupBits;
    size_t used = rootSize;
    size_t filled = size_t(1) << set.lengths[set.sorted[0]];
    const auto growRoot = [&](size_t to) {
        for (; filled < to; filled <<= 1) std::copy_n(block, filled, block + filled);
    };
    unsigned remaining[kMaxCodeLength + 1];
    std::copy(std::begin(set.count), std::end(set.count), remaining);

    uint32_t code = 0;
    unsigned prevLength = set.lengths[set.sorted[0]];
    uint32_t subTop = ~uint32_t(0);
    size_t subOffset = 0;
    unsigned subBits = 0;
    for (unsigned k = 0; k < set.coded; ++k) {
        const unsigned symbol = set.sorted[k];
        const unsigned length = set.lengths[symbol];
        code <<= length - prevLength;
        prevLength = length;
        if (length <= lookupBits) {
            if (block) {
                growRoot(size_t(1) << length);
                block[ReverseBits(code, length)] = EntryFor(set, symbol, length);
            }
        } else {
            const uint32_t top = code >> (length - lookupBits);
            if (top != subTop) {
                subTop = top;
                subBits = length - lookupBits;
                int left = 1 << subBits;
                while (lookupBits + subBits < set.maxLength) {
                    left -= int(remaining[lookupBits + subBits]);
                    if (left <= 0) break;
                    ++subBits;
                    left <<= 1;
                }
                subOffset = used;
                used += size_t(1) << subBits;
                if (block) {
                    growRoot(rootSize);
                    block[ReverseBits(top, lookupBits)] = {uint8_t(lookupBits), uint8_t(kOpLink + subBits),
                                                           uint16_t(subOffset)};
                }
            }
            if (block) {
                const THuffEntry e = EntryFor(set, symbol, length - lookupBits);
                const uint32_t step = uint32_t(1) << (length - lookupBits);
                for (uint32_t i = ReverseBits(code, length) >> lookupBits; i < (uint32_t(1) << subBits); i += step)
                    block[subOffset + i] = e;
            }
        }
        --remaining[length];
        ++code;
    }
    if (block) growRoot(rootSize);
    return used;
}

// How many codes have each length. Most lengths repeat those before them, so
// one histogram would make each count wait for the previous one's store:
// four histograms take turns.
void CountLengths(const uint8_t* lengths, unsigned n, unsigned (&count)[kMaxCodeLength + 1]) {
    unsigned partial[4][kMaxCodeLength + 1] = {};
    unsigned i = 0;
    for (; i + 4 <= n; i += 4)
        for (unsigned j = 0; j < 4; ++j) ++partial[j][lengths[i + j]];
    for (; i < n; ++i) ++partial[0][lengths[i]];
    for (unsigned len = 0; len <= kMaxCodeLength; ++len)
        count[len] = partial[0][len] + partial[1][len] + partial[2][len] + partial[3][len];
}

}  // namespace

TBuildStatus BuildDecodeTable(const uint8_t* lengths, unsigned n, unsigned simpleCount,
                              const uint16_t* bases, const uint8_t* extras, unsigned lookupBits,
                              TDecodeTable& table, TDecodeState& state) {
    assert(n <= kMaxSymbols && lookupBits <= kMaxLookupBits);
    table = TDecodeTable{};
    TCodeSet set{lengths, simpleCount, bases, extras, {}, {}, 0, 0};
    CountLengths(lengths, n, set.count);
    if (set.count[0] == n) {
        table.Root = kEmptyTable.entries;
        table.LookupBits = lookupBits;
        return TBuildStatus::Built;
    }

    unsigned minLength = 1;
    while (set.count[minLength] == 0) ++minLength;
    set.maxLength = kMaxCodeLength;
    while (set.count[set.maxLength] == 0) --set.maxLength;
    // A root narrower than every code would hold only subtable pointers.
    // One wider than the longest code repeats its entries: a decoder may
    // then count on the width it asked for.
    lookupBits = std::max(lookupBits, minLength);

    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
        left = (left << 1) - int(set.count[len]);
        if (left < 0) return TBuildStatus::OverSubscribed;
    }

    unsigned offset[kMaxCodeLength + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) offset[len + 1] = offset[len] + set.count[len];
    for (unsigned i = 0; i < n; ++i)
        if (lengths[i]) set.sorted[offset[lengths[i]]++] = uint16_t(i);
    set.coded = n - set.count[0];

    // Without codes longer than the root, the root is the whole table.
    const size_t size = set.maxLength <= lookupBits ? size_t(1) << lookupBits : PlaceCodes(set, lookupBits, nullptr);
    auto* block = static_cast<THuffEntry*>(state.AllocateTable(size * sizeof(THuffEntry)));
    if (!block) {
        if (state.Events) state.Events->ShowMessage("*** inflate out of memory ***", "Error");
        return TBuildStatus::OutOfMemory;
    }
    // A complete code covers every entry; the gaps of any other are invalid.
    const bool complete = left == 0;
    if (!complete) std::fill(block, block + size, THuffEntry{0, kOpInvalid, 0});
    PlaceCodes(set, lookupBits, block);

    table.Root = block;
    table.Block = block;
    table.LookupBits = lookupBits;
    return (!complete && set.maxLength != 1) ? TBuildStatus::Incomplete : TBuildStatus::Built;
}

void FreeDecodeTable(TDecodeTable& table) {
    std::free(table.Block);
    table = TDecodeTable{};
}

}  // namespace zip

#include "zip/archive/span_cover.h"

namespace zip {

bool TSpanCover::Claim(uint32_t disk, uint64_t begin, uint64_t end) {
    const auto key = std::make_pair(disk, begin);
    auto next = spans_.lower_bound(key);
    if (next != spans_.end() && next->first == key) return next->second == end;
    if (next != spans_.end() && next->first.first == disk && next->first.second < end) return false;
    if (next != spans_.begin()) {
        const auto previous = std::prev(next);
        if (previous->first.first == disk && previous->second > begin) return false;
    }
    spans_.emplace_hint(next, key, end);
    return true;
}

}  // namespace zip

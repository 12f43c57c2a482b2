/*
 * Claim orders ranges by (disk, begin), looks up the neighbours of the new start with lower_bound,
 * rejects any overlap with either, then stores the range, merging it with a neighbour it only
 * touches.
 */
#include "zip/archive/span_cover.h"

#include <iterator>

namespace zip {

void TSpanCover::Clear() {
    spans_.clear();
    last_.reset();
}

bool TSpanCover::Claim(uint32_t disk, uint64_t begin, uint64_t end) {
    const Range range{disk, begin, end};
    // The same range claimed twice in a row would overlap itself, so it passes before any check.
    if (last_ == range) return true;
    const Start start{disk, begin};
    const auto next = spans_.lower_bound(start);
    const bool nextOnDisk = next != spans_.end() && next->first.first == disk;
    // A next range overlaps when it starts before end, or starts at the same begin, which also
    // catches empty ranges.
    if (nextOnDisk && (next->first.second < end || next->first == start)) return false;
    const auto previous = next == spans_.begin() ? spans_.end() : std::prev(next);
    const bool previousOnDisk = previous != spans_.end() && previous->first.first == disk;
    if (previousOnDisk && previous->second > begin) return false;
    last_ = range;

    // Only a non-empty stored range may be extended or absorbed.
    const auto joinable = [](auto it) { return it->first.second < it->second; };
    auto claimed = next;
    // With [0,100) held, claiming [100,150) extends that entry to 150 instead of adding one.
    if (begin < end && previousOnDisk && previous->second == begin && joinable(previous)) {
        claimed = previous;
        claimed->second = end;
    } else {
        claimed = spans_.emplace_hint(next, start, end);
    }
    // If [150,200) is also held, it is folded into the claimed entry and erased.
    if (begin < end && nextOnDisk && next->first.second == end && joinable(next)) {
        claimed->second = next->second;
        spans_.erase(next);
    }
    return true;
}

}  // namespace zip

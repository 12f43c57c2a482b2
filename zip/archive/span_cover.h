// The byte ranges of an archive that its members and its central directory
// have claimed. A range claimed twice means overlapping components: the way
// a few kilobytes can expand to gigabytes (a zip bomb).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace zip {

class TSpanCover {
public:
    void Clear();
    // Adds [begin, end) on `disk`; false when it overlaps a range already
    // claimed. The range claimed last may be claimed again at once (a member
    // retried with another password).
    bool Claim(uint32_t disk, uint64_t begin, uint64_t end);

private:
    using Start = std::pair<uint32_t, uint64_t>;  // (disk, begin)
    struct Range {
        uint32_t disk;
        uint64_t begin, end;
        bool operator==(const Range&) const = default;
    };

    // Disjoint ranges; ranges that touch are held as one, so that the members
    // of an archive written front to back take one entry, not one each. An
    // empty range stays on its own: a range starting there overlaps it.
    std::map<Start, uint64_t> spans_;  // (disk, begin) -> end
    std::optional<Range> last_;
};

}  // namespace zip

// The byte ranges of an archive that its members and its central directory
// have claimed. A range claimed twice means overlapping components: the way
// a few kilobytes can expand to gigabytes (a zip bomb).
#pragma once
#include <cstdint>
#include <map>
#include <utility>

namespace zip {

class TSpanCover {
public:
    void Clear() { spans_.clear(); }
    // Adds [begin, end) on `disk`; false when it overlaps a range already
    // claimed. The very same range may be claimed again (a member retried
    // with another password).
    bool Claim(uint32_t disk, uint64_t begin, uint64_t end);

private:
    std::map<std::pair<uint32_t, uint64_t>, uint64_t> spans_;  // (disk, begin) -> end
};

}  // namespace zip

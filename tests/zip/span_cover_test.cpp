// The overlap check's record of claimed archive ranges, claim by claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zip/archive/span_cover.h"

namespace zip {
namespace {

// One call to Claim on a given disk for the half-open range [begin, end), together with the answer
// it must give.
struct TClaim {
    uint32_t disk;
    uint64_t begin, end;
    bool accepted;
};

// The claims of one case are applied in order to a single cover, so each expected answer depends
// on the claims before it.
struct TCoverCase {
    std::string name;
    std::vector<TClaim> claims;
};

// As the cases show, ranges that only touch are accepted. Immediately repeating the most recent
// claim is also accepted, but repeating an older one is refused. An empty range is a point that a
// range starting at it overlaps.
TEST(SpanCover, RefusesEveryOverlapAndOnlyThose) {
    const std::vector<TCoverCase> cases = {
        {"members front to back, then one inside the joined range",
         {{0, 0, 100, true}, {0, 100, 250, true}, {0, 250, 300, true}, {0, 120, 130, false}}},
        {"a range ending where a joined one begins, and one across the join",
         {{0, 200, 300, true}, {0, 300, 400, true}, {0, 100, 200, true}, {0, 250, 350, false}, {0, 50, 101, false}}},
        {"a gap between two ranges is free, then filled",
         {{0, 0, 10, true}, {0, 20, 30, true}, {0, 10, 20, true}, {0, 5, 25, false}, {0, 9, 10, false}}},
        {"the range claimed last again (a retry), and an earlier one again",
         {{0, 0, 10, true}, {0, 0, 10, true}, {0, 10, 20, true}, {0, 10, 20, true}, {0, 0, 10, false}}},
        {"the same offsets on other disks",
         {{0, 0, 100, true}, {1, 0, 100, true}, {2, 50, 60, true}, {1, 99, 100, false}, {2, 0, 51, false}}},
        {"an empty range is a point that a range starting there overlaps",
         {{0, 100, 100, true}, {0, 0, 100, true}, {0, 100, 150, false}, {0, 101, 150, true}, {0, 90, 101, false}}},
        {"a range across the end of a disk's last one and another disk",
         {{1, 0, 100, true}, {0, 500, 600, true}, {1, 99, 1000, false}, {1, 100, 1000, true}}},
    };
    for (const TCoverCase& c : cases) {
        // A new cover for each case keeps ranges from one case from blocking claims in the next.
        TSpanCover cover;
        for (size_t i = 0; i < c.claims.size(); ++i) {
            const TClaim& claim = c.claims[i];
            // The case name and claim index identify which claim gave the wrong answer.
            EXPECT_EQ(cover.Claim(claim.disk, claim.begin, claim.end), claim.accepted) << c.name << ", claim " << i;
        }
    }
}

TEST(SpanCover, ClearForgetsEveryRange) {
    TSpanCover cover;
    EXPECT_TRUE(cover.Claim(0, 0, 100));
    // After Clear, [0, 100) is free again, and 40-55 is refused only because it crosses both of
    // the new claims.
    cover.Clear();
    EXPECT_TRUE(cover.Claim(0, 50, 60));
    EXPECT_TRUE(cover.Claim(0, 0, 50));
    EXPECT_FALSE(cover.Claim(0, 40, 55));
}

}  // namespace
}  // namespace zip

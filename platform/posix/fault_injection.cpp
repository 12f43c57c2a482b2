/*
 * Test hooks that count file operations and writes and inject failures at a chosen count. Locked
 * paths are kept as case-folded full Windows paths, so any spelling of a locked file matches.
 * ResetFileFaults zeroes the counters and triggers but leaves locks alone.
 */
#include "platform/posix/fault_injection.h"

#include <set>

#include "platform/posix/drive_map.h"
#include "platform/posix/test_hooks.h"

namespace plat::posix {
namespace {

// A 0 in failOp or shortWrite means no fault: the counters are incremented before they are
// compared, so they never equal 0.
struct Faults {
    uint64_t ops = 0, writes = 0;
    uint64_t failOp = 0, shortWrite = 0;
    std::set<std::string> locked;  // folded full Windows paths
};

Faults& State() {
    static Faults faults;
    return faults;
}

// A path with no drive (a UNC path) is kept as given, so it can still be locked and unlocked.
std::string LockKey(const std::string& winPath) {
    return FoldNameCase(FullWindowsPath(winPath).value_or(winPath));
}

}  // namespace

void LockPath(const std::string& winPath) { State().locked.insert(LockKey(winPath)); }
void UnlockPath(const std::string& winPath) { State().locked.erase(LockKey(winPath)); }
void UnlockAllPaths() { State().locked.clear(); }

void FailFileOpAt(uint64_t n) { State().failOp = n; }
void ShortWriteAt(uint64_t n) { State().shortWrite = n; }
uint64_t FileOpCount() { return State().ops; }
uint64_t FileWriteCount() { return State().writes; }

void ResetFileFaults() {
    auto& f = State();
    f.ops = f.writes = f.failOp = f.shortWrite = 0;
}

namespace detail {

bool OperationFails() {
    auto& f = State();
    // With FailFileOpAt(3), only the third call returns true, and later calls succeed because the
    // count has passed 3.
    return ++f.ops == f.failOp;
}

size_t BytesToWrite(size_t count) {
    auto& f = State();
    // For example, the chosen write of 9 bytes writes 4.
    return ++f.writes == f.shortWrite ? count / 2 : count;
}

bool IsLocked(const std::string& fullWinPath) {
    const auto& locked = State().locked;
    return !locked.empty() && locked.count(FoldNameCase(fullWinPath)) > 0;
}

}  // namespace detail
}  // namespace plat::posix

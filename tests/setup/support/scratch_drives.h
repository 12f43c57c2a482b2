// Drives C: and D: for a test. Natively they are fresh temporary folders (the
// registry store lives on C:); on Windows the real drives stay as they are.
#pragma once
#include <memory>

namespace setup_test {

class TempTree;

class ScratchDrives {
public:
    ScratchDrives();
    ~ScratchDrives();
    ScratchDrives(const ScratchDrives&) = delete;
    ScratchDrives& operator=(const ScratchDrives&) = delete;

private:
    std::unique_ptr<TempTree> c_, d_;
};

}  // namespace setup_test

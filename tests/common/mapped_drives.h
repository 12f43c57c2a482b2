// The scratch drives of ScratchDir as a test fixture (native tests only):
// C: and D: are fresh for each test, with a helper that lays out files by
// Windows path, and paths a test locked are free again afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/posix/test_hooks.h"
#include "tests/common/scratch_dir.h"

namespace test_support {

class MappedDrives : public ::testing::Test {
protected:
    void TearDown() override { plat::posix::UnlockAllPaths(); }

    static void Put(const std::string& path, const std::string& bytes = "x") {
        ASSERT_TRUE(plat::CreateDirectoryPath(plat::ExtractFileDir(path))) << path;
        ASSERT_TRUE(plat::WriteWholeFile(path, bytes)) << path;
    }

private:
    ScratchDir drives_{Drives::Map};
};

}  // namespace test_support

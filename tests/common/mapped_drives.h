// Test drives C: and D: on fresh temporary host folders (native tests only),
// with helpers that lay out files by Windows path.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/test_hooks.h"

namespace test_support {

class MappedDrives : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("zolt-drives-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        for (const char drive : {'C', 'D'}) {
            const auto host = root_ / std::string(1, drive);
            std::filesystem::create_directories(host);
            plat::posix::MapDrive(drive, host.string());
        }
    }
    void TearDown() override {
        plat::posix::UnlockAllPaths();
        plat::posix::UnmapAllDrives();
        std::filesystem::remove_all(root_);
    }

    static void Put(const std::string& path, const std::string& bytes = "x") {
        ASSERT_TRUE(plat::CreateDirectoryPath(plat::ExtractFileDir(path))) << path;
        ASSERT_TRUE(plat::WriteWholeFile(path, bytes)) << path;
    }

private:
    std::filesystem::path root_;
};

}  // namespace test_support

/*
 * Tests how the file layer treats case on a case-sensitive host: a rename may differ only in case,
 * and names created below existing folders reuse those folders' on-disk case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "platform/posix/drive_map.h"
#include "tests/common/scratch_dir.h"

namespace plat {
namespace {

TEST(FilesNativeTest, RenameCanChangeOnlyTheCase) {
    test_support::ScratchDir dir{test_support::Drives::Map};
    ASSERT_TRUE(WriteWholeFile(dir / "readme.txt", "x"));
    // A case-only rename must really rename, leaving one entry with the new spelling.
    EXPECT_TRUE(RenameFile(dir / "readme.txt", dir / "README.TXT"));
    const auto entries = ListDirectory(dir.Path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "README.TXT");
}

TEST(FilesNativeTest, NewNamesKeepTheCaseGivenBelowExistingFolders) {
    test_support::ScratchDir dir{test_support::Drives::Map};
    ASSERT_TRUE(CreateDir(dir / "Program Files"));
    // Differently cased paths must find the existing folders rather than create siblings beside
    // them.
    ASSERT_TRUE(CreateDirectoryPath("c:\\WORK\\PROGRAM FILES\\Zolt\\Bin"));
    ASSERT_TRUE(WriteWholeFile("C:\\work\\program files\\ZOLT\\bin\\Setup.EXE", "MZ"));
    const std::string host = *posix::HostDirOfDrive('C');
    EXPECT_TRUE(std::filesystem::exists(host + "/work/Program Files/Zolt/Bin/Setup.EXE"));
}

}  // namespace
}  // namespace plat

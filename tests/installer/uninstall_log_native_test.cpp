/*
 * Tests WriteUninstallLog on mapped drives: a second write merges new paths into an existing log
 * even when that log is read-only, and a write into a missing directory reports failure.
 */
#include <gtest/gtest.h>

#include "installer/uninstall_log.h"
#include "platform/files.h"
#include "tests/common/mapped_drives.h"

using namespace installer;
using UninstallLogFile = test_support::MappedDrives;

TEST_F(UninstallLogFile, SecondInstallationExtendsAReadOnlyLogWithoutDuplicates) {
    ASSERT_TRUE(plat::CreateDirectoryPath("D:\\Z\\UNINST"));
    const std::string log = "D:\\Z\\UNINST\\zolt.log";
    ASSERT_TRUE(WriteUninstallLog(log, {"first|", "D:\\Z\\a.exe", "D:\\Z\\b.txt"}));
    EXPECT_EQ(plat::ReadWholeFile(log), "first|\r\nD:\\Z\\a.exe\r\nD:\\Z\\b.txt\r\n");

    ASSERT_TRUE(plat::SetAttributes(log, plat::faReadOnly));
    // B.TXT matches b.txt ignoring case and a.exe is already listed, so only c.ini is appended and
    // the first header stays.
    ASSERT_TRUE(WriteUninstallLog(log, {"second|", "D:\\Z\\B.TXT", "D:\\Z\\c.ini", "D:\\Z\\a.exe"}));
    EXPECT_EQ(plat::ReadWholeFile(log), "first|\r\nD:\\Z\\a.exe\r\nD:\\Z\\b.txt\r\nD:\\Z\\c.ini\r\n");
}

TEST_F(UninstallLogFile, UnwritableLogIsReported) {
    EXPECT_FALSE(WriteUninstallLog("D:\\missing\\zolt.log", {"h|", "D:\\a"}));
}

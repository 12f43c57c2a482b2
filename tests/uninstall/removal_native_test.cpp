#include <gtest/gtest.h>

#include "tests/common/mapped_drives.h"
#include "uninstall/removal.h"

using namespace uninstall;

namespace {

const std::string kInstall = "C:\\Program Files\\ZOLT";
const std::string kLog = kInstall + "\\UNINST\\zolt.log";
const std::string kPrograms = "C:\\Users\\User\\Start Menu\\Programs";
const std::string kGroup = kPrograms + "\\Vireo";
const std::string kDesktop = "C:\\Users\\User\\Desktop";

class Removal : public test_support::MappedDrives {
protected:
    // An installation as the installer leaves it, its log listing `files`.
    UninstallLog Install(const std::vector<std::string>& files) {
        for (const std::string& f : files) Put(f);
        Put(kLog, "log");
        return UninstallLog{{"t", "q", "d", "h"}, files};
    }
    std::vector<std::string> Remove(const UninstallLog& log, const std::string& logPath = kLog) {
        return RemoveInstallation(log, InstallationPlaces{logPath, kPrograms});
    }
};

}  // namespace

TEST_F(Removal, RemovesFilesShortcutsAndTheDirectoriesLeftEmpty) {
    const UninstallLog log = Install({
        kInstall + "\\Vireo.exe", kInstall + "\\SAMPLES\\Sub\\b.pas", kInstall + "\\SAMPLES\\a.pas",
        kInstall + "\\readme.txt", kInstall + "\\ZOLTSetup.exe", kInstall + "\\UNINST\\ZOLTUninstall.lnk",
        kGroup + "\\Удаление Vireo.lnk", kGroup + "\\Vireo.lnk", kDesktop + "\\Vireo.lnk",
    });
    ASSERT_TRUE(plat::SetAttributes(kInstall + "\\readme.txt", plat::faReadOnly));
    Put(kPrograms + "\\Other\\Other.lnk");
    Put("C:\\ZOLTWork\\Results.vro");   // the working directory is the student's, never listed

    EXPECT_EQ(Remove(log), std::vector<std::string>{});
    EXPECT_FALSE(plat::DirectoryExists(kInstall));
    EXPECT_FALSE(plat::DirectoryExists(kGroup));
    EXPECT_TRUE(plat::DirectoryExists("C:\\Program Files"));
    EXPECT_TRUE(plat::DirectoryExists(kDesktop));   // empty now, but the shell's, not ours
    EXPECT_TRUE(plat::FileExists(kPrograms + "\\Other\\Other.lnk"));
    EXPECT_TRUE(plat::FileExists("C:\\ZOLTWork\\Results.vro"));
}

TEST_F(Removal, WhatCannotBeRemovedIsReportedAndKeepsItsDirectories) {
    const UninstallLog log = Install({kInstall + "\\Vireo.exe", kInstall + "\\SAMPLES\\a.pas", kInstall + "\\KV4.pdf",
                                      kInstall + "\\gone.txt", kGroup + "\\Vireo.lnk"});
    ASSERT_TRUE(plat::DeleteFile(kInstall + "\\gone.txt"));   // removed by hand before: not a leftover
    plat::posix::LockPath(kInstall + "\\Vireo.exe");
    plat::posix::LockPath(kGroup + "\\Vireo.lnk");
    Put(kInstall + "\\SAMPLES\\mine.pas");                    // the user's own file

    EXPECT_EQ(Remove(log), (std::vector<std::string>{kInstall + "\\Vireo.exe", kGroup + "\\Vireo.lnk"}));
    EXPECT_FALSE(plat::FileExists(kInstall + "\\KV4.pdf"));
    EXPECT_FALSE(plat::FileExists(kInstall + "\\SAMPLES\\a.pas"));
    EXPECT_TRUE(plat::FileExists(kInstall + "\\SAMPLES\\mine.pas"));
    EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\UNINST"));
    EXPECT_FALSE(plat::FileExists(kLog));
    EXPECT_TRUE(plat::DirectoryExists(kGroup));
}

TEST_F(Removal, AListedDirectoryIsNeverRemovedNorEntered) {
    UninstallLog log = Install({kInstall + "\\Vireo.exe", kInstall + "\\SAMPLES\\a.pas"});
    log.files.back() = kInstall + "\\SAMPLES";

    EXPECT_EQ(Remove(log), std::vector<std::string>{kInstall + "\\SAMPLES"});
    EXPECT_TRUE(plat::FileExists(kInstall + "\\SAMPLES\\a.pas"));
    EXPECT_FALSE(plat::FileExists(kInstall + "\\Vireo.exe"));
}

TEST_F(Removal, ALogOutsideAnUninstallDirectoryRemovesNoDirectories) {
    // Without the UNINST level the installation directory is unknown, and
    // empty folders up the tree may be anyone's.
    const std::string log = "C:\\Temp\\zolt.log";
    Put(log);
    Put("C:\\Temp\\keep\\other.txt");
    const UninstallLog listed{{"t", "q", "d", "h"}, {"C:\\Data\\Tools\\a.txt"}};
    Put("C:\\Data\\Tools\\a.txt");

    EXPECT_EQ(Remove(listed, log), std::vector<std::string>{});
    EXPECT_FALSE(plat::FileExists("C:\\Data\\Tools\\a.txt"));
    EXPECT_TRUE(plat::DirectoryExists("C:\\Data\\Tools"));
    EXPECT_FALSE(plat::FileExists(log));
    EXPECT_TRUE(plat::DirectoryExists("C:\\Temp"));
}

TEST_F(Removal, AnInstallationInADrivesRootLeavesTheRoot) {
    const UninstallLog log{{"t", "q", "d", "h"}, {"D:\\Vireo.exe"}};
    Put("D:\\Vireo.exe");
    Put("D:\\UNINST\\zolt.log");

    EXPECT_EQ(Remove(log, "D:\\UNINST\\zolt.log"), std::vector<std::string>{});
    EXPECT_FALSE(plat::DirectoryExists("D:\\UNINST"));
    EXPECT_TRUE(plat::DirectoryExists("D:\\"));
}

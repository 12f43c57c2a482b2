/*
 * Tests RemoveInstallation. It deletes the files an uninstall log lists, then removes the
 * directories those deletions leave empty, and returns the listed paths that are still present.
 * InstallationPlaces passes in the log path and the program-menu and desktop roots where shortcuts
 * may lie. The installation directory is known only through the log's parent "UNINST" level. Put
 * lays out files on the mapped drives, Install writes the listed files plus the log, and Link
 * makes host symbolic links so that paths running through links can be tried.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix/drive_map.h"
#include "tests/common/mapped_drives.h"
#include "uninstall/removal.h"

using namespace uninstall;

namespace {

const std::string kInstall = "C:\\Program Files\\ZOLT";
const std::string kLog = kInstall + "\\UNINST\\zolt.log";
// The user and common program-menu roots and desktops. They are the only places outside the
// installation directory where listed shortcuts are accepted.
const std::string kPrograms = "C:\\Users\\User\\Start Menu\\Programs";
// A program group under the user menu. Per the cases below, only .lnk files lying directly in such
// a group are deleted.
const std::string kGroup = kPrograms + "\\Vireo";
const std::string kDesktop = "C:\\Users\\User\\Desktop";
const std::string kCommonPrograms = "C:\\ProgramData\\Start Menu\\Programs";
const std::string kCommonDesktop = "C:\\Users\\Public\\Desktop";

class Removal : public test_support::MappedDrives {
protected:
    // An installation as the installer leaves it, its log listing `files`.
    UninstallLog Install(const std::vector<std::string>& files) {
        // Every listed file is created with default content, and then the log itself.
        for (const std::string& f : files) Put(f);
        Put(kLog, "log");
        // The four header texts play no part in removal.
        return UninstallLog{{"t", "q", "d", "h"}, files};
    }
    std::vector<std::string> Remove(const UninstallLog& log, const std::string& logPath = kLog) {
        return RemoveInstallation(log, Places(logPath));
    }
    static InstallationPlaces Places(const std::string& logPath = kLog) {
        // The first list holds the program-menu roots and the second the desktop roots.
        return InstallationPlaces{logPath, {kPrograms, kCommonPrograms}, {kDesktop, kCommonDesktop}};
    }
    // `link` (a Windows path) becomes a symbolic link to the folder `target`.
    static void Link(const std::string& link, const std::string& target) {
        // The parent has to exist on the mapped drive first, because the link is created inside
        // its host directory.
        ASSERT_TRUE(plat::CreateDirectoryPath(plat::ExtractFileDir(link)));
        // HostPathOf turns both Windows paths into host paths; the link is named after the last
        // segment of `link`.
        std::filesystem::create_directory_symlink(*plat::posix::HostPathOf(target),
                                                  *plat::posix::HostPathOf(plat::ExtractFileDir(link)) + "/" +
                                                      plat::ExtractFileName(link));
    }
};

}  // namespace

TEST_F(Removal, RemovesFilesShortcutsAndTheDirectoriesLeftEmpty) {
    const UninstallLog log = Install({
        kInstall + "\\Vireo.exe", kInstall + "\\SAMPLES\\Sub\\b.pas", kInstall + "\\SAMPLES\\a.pas",
        kInstall + "\\readme.txt", kInstall + "\\ZOLTSetup.exe", kInstall + "\\UNINST\\ZOLTUninstall.lnk",
        kGroup + "\\Удаление Vireo.lnk", kGroup + "\\Vireo.lnk", kDesktop + "\\Vireo.lnk",
    });
    // A read-only attribute must not keep a listed file from being deleted, since nothing is
    // expected to remain.
    ASSERT_TRUE(plat::SetAttributes(kInstall + "\\readme.txt", plat::faReadOnly));
    Put(kPrograms + "\\Other\\Other.lnk");
    Put("C:\\ZOLTWork\\Results.vro");   // the working directory is the student's, never listed

    // An empty result means every listed file went.
    EXPECT_EQ(Remove(log), std::vector<std::string>{});
    EXPECT_FALSE(plat::DirectoryExists(kInstall));
    EXPECT_FALSE(plat::DirectoryExists(kGroup));
    // Empty directories are removed only inside the installation directory and the program group.
    // The parent of the installation, a shortcut root, and the desktop all stay.
    EXPECT_TRUE(plat::DirectoryExists("C:\\Program Files"));
    EXPECT_TRUE(plat::DirectoryExists(kDesktop));   // empty now, but the shell's, not ours
    EXPECT_TRUE(plat::FileExists(kPrograms + "\\Other\\Other.lnk"));
    EXPECT_TRUE(plat::FileExists("C:\\ZOLTWork\\Results.vro"));
}

TEST_F(Removal, WhatCannotBeRemovedIsReportedAndKeepsItsDirectories) {
    const UninstallLog log = Install({kInstall + "\\Vireo.exe", kInstall + "\\SAMPLES\\a.pas", kInstall + "\\KV4.pdf",
                                      kInstall + "\\gone.txt", kGroup + "\\Vireo.lnk"});
    // A listed file that is already missing is not reported as left over.
    ASSERT_TRUE(plat::DeleteFile(kInstall + "\\gone.txt"));   // removed by hand before: not a leftover
    // LockPath makes the deletion of this path fail.
    plat::posix::LockPath(kInstall + "\\Vireo.exe");
    plat::posix::LockPath(kGroup + "\\Vireo.lnk");
    Put(kInstall + "\\SAMPLES\\mine.pas");                    // the user's own file

    // Only the two locked files are reported, in the order the log lists them.
    EXPECT_EQ(Remove(log), (std::vector<std::string>{kInstall + "\\Vireo.exe", kGroup + "\\Vireo.lnk"}));
    EXPECT_FALSE(plat::FileExists(kInstall + "\\KV4.pdf"));
    EXPECT_FALSE(plat::FileExists(kInstall + "\\SAMPLES\\a.pas"));
    EXPECT_TRUE(plat::FileExists(kInstall + "\\SAMPLES\\mine.pas"));
    // UNINST and the log still go, even though the installation directory stays for the locked
    // program and the user's file.
    EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\UNINST"));
    EXPECT_FALSE(plat::FileExists(kLog));
    // The group is kept because its locked shortcut is still inside it.
    EXPECT_TRUE(plat::DirectoryExists(kGroup));
}

TEST_F(Removal, AListedDirectoryIsNeverRemovedNorEntered) {
    UninstallLog log = Install({kInstall + "\\Vireo.exe", kInstall + "\\SAMPLES\\a.pas"});
    // The last entry now names the SAMPLES directory instead of a file in it.
    log.files.back() = kInstall + "\\SAMPLES";

    // The directory is reported as left over, and nothing inside it is touched.
    EXPECT_EQ(Remove(log), std::vector<std::string>{kInstall + "\\SAMPLES"});
    EXPECT_TRUE(plat::FileExists(kInstall + "\\SAMPLES\\a.pas"));
    EXPECT_FALSE(plat::FileExists(kInstall + "\\Vireo.exe"));
}

TEST_F(Removal, ALogOutsideAnUninstallDirectoryRemovesNoDirectoriesAndNoFiles) {
    // Without the UNINST level the installation directory is unknown, and
    // neither the files nor the empty folders up the tree are known to be ours.
    const std::string log = "C:\\Temp\\zolt.log";
    Put(log);
    Put("C:\\Temp\\keep\\other.txt");
    const UninstallLog listed{{"t", "q", "d", "h"}, {"C:\\Data\\Tools\\a.txt", kGroup + "\\Vireo.lnk"}};
    Put("C:\\Data\\Tools\\a.txt");
    Put(kGroup + "\\Vireo.lnk");

    // The file in C:\Data lies outside every known place, so it stays and is reported. The group
    // shortcut under a shortcut root still goes.
    EXPECT_EQ(Remove(listed, log), std::vector<std::string>{"C:\\Data\\Tools\\a.txt"});
    EXPECT_TRUE(plat::FileExists("C:\\Data\\Tools\\a.txt"));
    EXPECT_FALSE(plat::FileExists(kGroup + "\\Vireo.lnk"));
    // The log itself is deleted, but C:\Temp is kept because nothing shows it belongs to the
    // installation.
    EXPECT_FALSE(plat::FileExists(log));
    EXPECT_TRUE(plat::DirectoryExists("C:\\Temp"));
}

// A log is anyone's text: only what an installation can have made goes,
// every results file stays, and nothing is reached through a link.
TEST_F(Removal, HostileLogLinesAreDeletedKeptOrRefused) {
    // Kept and Refused are checked alike, as reported exactly when the file is still there,
    // because some refused lines name no file at all.
    enum Outcome { Deleted, Kept, Refused };
    struct Case {
        std::string path;
        Outcome outcome;
    };
    Put("C:\\Users\\me\\Documents\\thesis.docx");
    Link(kInstall + "\\Docs", "C:\\Users\\me\\Documents");
    Link(kGroup + "s", "C:\\Users\\me\\Documents");
    std::string deep;
    // Forty extra levels, to show that depth alone does not get a line refused.
    for (int i = 0; i < 40; ++i) deep += "\\level" + std::to_string(i);
    const Case cases[] = {
        {kInstall + "\\Vireo.exe", Deleted},
        {kInstall + "\\SAMPLES\\Sub\\b.pas", Deleted},
        {kInstall + "\\KV.INI", Deleted},
        {kInstall + deep + "\\f.txt", Deleted},
        {kInstall + "\\UNINST\\ZOLTUninstall.lnk", Deleted},
        {kGroup + "\\Vireo.lnk", Deleted},
        {kCommonPrograms + "\\Vireo\\Vireo.lnk", Deleted},
        {kDesktop + "\\Vireo.lnk", Deleted},
        {kCommonDesktop + "\\Vireo.lnk", Deleted},
        {kInstall + "\\Results.vro", Kept},
        {kInstall + "\\SAMPLES\\RESULTS.VRO", Kept},
        {kInstall + "\\results.vro.", Kept},
        {"C:\\ZOLTWork\\Results.vro", Kept},
        {"C:\\Users\\me\\Documents\\notes.docx", Refused},
        {"C:\\Windows\\win.ini", Refused},
        {"C:\\Program Files\\other.txt", Refused},
        {kInstall + "X\\lookalike.txt", Refused},
        {kGroup + "\\readme.txt", Refused},
        {kPrograms + "\\Vireo.lnk", Refused},
        {kGroup + "\\Deeper\\Vireo.lnk", Refused},
        {kDesktop + "\\diary.txt", Refused},
        {kInstall + "\\Docs\\thesis.docx", Refused},
        {kGroup + "s\\thesis.lnk", Refused},
        {kInstall + "\\Vireo.exe:stream", Refused},
        {kInstall + "\\Vireo.exe::$DATA", Refused},
        {kInstall + "\\CON", Refused},
        {kInstall + "\\nul.txt", Refused},
        {kInstall + "\\*.exe", Refused},
    };
    std::vector<std::string> listed;
    for (const Case& c : cases) {
        // A line naming a data stream or a device names no file to lay out.
        const bool plain = c.path.find_first_of("*:", 2) == std::string::npos && c.path.find("CON") == std::string::npos &&
                           c.path.find("nul") == std::string::npos;
        // Files that already exist are not rewritten. So thesis.docx, reached through the Docs
        // link, keeps its content for the check at the end.
        if (plain && c.path != kInstall + "\\results.vro." && !plat::FileExists(c.path)) Put(c.path, "data");
        listed.push_back(c.path);
    }
    Put(kInstall + "\\Vireo.exe", "data");
    Put(kLog, "log");
    const std::vector<std::string> remaining = Remove(UninstallLog{{"t", "q", "d", "h"}, listed});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const bool reported = std::find(remaining.begin(), remaining.end(), c.path) != remaining.end();
        const bool there = plat::FileExists(c.path);
        switch (c.outcome) {
        case Deleted: EXPECT_FALSE(there); EXPECT_FALSE(reported); break;
        // Results files must stay, as the content check on Results.vro below confirms.
        case Kept: EXPECT_EQ(reported, there); break;
        case Refused: EXPECT_EQ(reported, there); break;
        }
    }
    EXPECT_EQ(plat::ReadWholeFile("C:\\Users\\me\\Documents\\thesis.docx"), "x");
    EXPECT_EQ(plat::ReadWholeFile(kInstall + "\\Results.vro"), "data");
    // std::nullopt means the file can no longer be read, so it was deleted.
    EXPECT_EQ(plat::ReadWholeFile(kInstall + "\\Vireo.exe"), std::nullopt);
    EXPECT_TRUE(plat::FileExists("C:\\Windows\\win.ini"));
    // The installation directory stays because the results files in it remain.
    EXPECT_TRUE(plat::DirectoryExists(kInstall));   // it still holds what stayed
    // The common group folder is removed once its only shortcut has gone.
    EXPECT_FALSE(plat::DirectoryExists(kCommonPrograms + "\\Vireo"));
}

TEST_F(Removal, AnInstallationReachedThroughALinkIsNotTouched) {
    Put("D:\\Real\\ZOLT\\Vireo.exe");
    Put("D:\\Real\\ZOLT\\UNINST\\zolt.log");
    // C:\Linked is a host link to D:\Real, so the log path runs through a link.
    Link("C:\\Linked", "D:\\Real");
    const std::string log = "C:\\Linked\\ZOLT\\UNINST\\zolt.log";
    const UninstallLog listed{{"t", "q", "d", "h"}, {"C:\\Linked\\ZOLT\\Vireo.exe"}};

    // The listed file is reported, and the real file behind the link is left in place.
    EXPECT_EQ(Remove(listed, log), std::vector<std::string>{"C:\\Linked\\ZOLT\\Vireo.exe"});
    EXPECT_TRUE(plat::FileExists("D:\\Real\\ZOLT\\Vireo.exe"));
}

TEST_F(Removal, AnInstallationInADrivesRootLeavesTheRoot) {
    const UninstallLog log{{"t", "q", "d", "h"}, {"D:\\Vireo.exe"}};
    Put("D:\\Vireo.exe");
    Put("D:\\UNINST\\zolt.log");

    // Nothing remains: the program and the log are both deleted.
    EXPECT_EQ(Remove(log, "D:\\UNINST\\zolt.log"), std::vector<std::string>{});
    EXPECT_FALSE(plat::DirectoryExists("D:\\UNINST"));
    // The UNINST level is removed, but the drive root that serves as the installation directory is
    // never removed.
    EXPECT_TRUE(plat::DirectoryExists("D:\\"));
}

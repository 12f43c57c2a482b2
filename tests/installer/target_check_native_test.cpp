/*
 * Tests CheckTargetDirectory on drives mapped by the MappedDrives fixture. A usable field is
 * normalised, created with its parents, and probed for writing with a test file that is then
 * removed. Empty fields, uncreatable or unwritable directories and an earlier installation are
 * refused with an error or a warning. Each test calls the check with the fixture's profile, then
 * inspects both the returned TargetCheck and the disk.
 */
#include <gtest/gtest.h>

#include "installer/messages.h"
#include "installer/target_check.h"
#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "tests/common/mapped_drives.h"

using namespace installer;

namespace {

class TargetCheckTest : public test_support::MappedDrives {
protected:
    // EarlierInstallationBlocksEveryTarget depends on this profile: it creates an uninstall folder
    // under the second entry's directory and expects the previous-installation warning built from
    // this same profile.
    InstallProfile profile = MakeInstallProfile({"D:\\Dist", "C:\\Program Files", "C:\\Windows\\system32", "", ""});
};

}  // namespace

TEST_F(TargetCheckTest, CreatesTheTargetWithParentsAndLeavesNoTestFile) {
    // The trailing backslash is dropped from the reported directory, and the missing parents
    // D:\Programs and D:\Programs\Deep are created as well.
    const TargetCheck check = CheckTargetDirectory(profile, "D:\\Programs\\Deep\\ZOLT\\");
    ASSERT_TRUE(check.ok) << check.message;
    EXPECT_EQ(check.directory, "D:\\Programs\\Deep\\ZOLT");
    EXPECT_TRUE(plat::DirectoryExists("D:\\Programs\\Deep\\ZOLT"));
    // The probe file the check writes to test writability must be gone once the check succeeds.
    EXPECT_FALSE(plat::FileExists("D:\\Programs\\Deep\\ZOLT\\$$tfile$.tmp"));
}

// A probe file left over from an earlier run does not make the check fail; it is overwritten and
// then deleted.
TEST_F(TargetCheckTest, AnOldTestFileIsReplacedAndRemoved) {
    ASSERT_TRUE(plat::CreateDirectoryPath("D:\\T"));
    ASSERT_TRUE(plat::WriteWholeFile("D:\\T\\$$tfile$.tmp", "old"));
    EXPECT_TRUE(CheckTargetDirectory(profile, "D:\\T").ok);
    EXPECT_FALSE(plat::FileExists("D:\\T\\$$tfile$.tmp"));
}

TEST_F(TargetCheckTest, DriveRootLosesItsBackslash) {
    const TargetCheck check = CheckTargetDirectory(profile, "D:\\");
    EXPECT_EQ(check.directory, "D:");
}

TEST_F(TargetCheckTest, RefusalsAndTheirMessages) {
    ASSERT_TRUE(plat::WriteWholeFile("D:\\file", "x"));
    struct Case {
        const char* field;
        MessageKind kind;
        std::string message;
    };
    // An empty field and a lone backslash both count as empty, while a path below an existing
    // regular file cannot be created and is reported without its trailing backslash.
    const Case cases[] = {
        {"", MessageKind::Error, messages::EmptyDirectory(profile)},
        {"\\", MessageKind::Error, messages::EmptyDirectory(profile)},
        {"D:\\file\\sub\\", MessageKind::Error,
         "Невозможно создать каталог \"D:\\file\\sub\".\r\nВыберите другой каталог для установки системы."},
    };
    for (const Case& c : cases) {
        const TargetCheck check = CheckTargetDirectory(profile, c.field);
        EXPECT_FALSE(check.ok) << c.field;
        EXPECT_EQ(check.kind, c.kind) << c.field;
        EXPECT_EQ(check.message, c.message) << c.field;
    }
}

TEST_F(TargetCheckTest, UnwritableDirectory) {
    ASSERT_TRUE(plat::CreateDirectoryPath("D:\\RO"));
    // Locking the probe file's path makes writing it fail, which the check reports with the
    // unwritable-directory message naming D:\RO.
    plat::posix::LockPath("D:\\RO\\$$tfile$.tmp");
    const TargetCheck check = CheckTargetDirectory(profile, "D:\\RO");
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.message, "Каталог \"D:\\RO\" закрыт на запись.\r\nВыберите другой каталог для установки системы.");
}

// An uninstall folder under the second profile directory blocks any target, inside or outside it,
// with a warning rather than an error, and the check returns before creating D:\New.
TEST_F(TargetCheckTest, EarlierInstallationBlocksEveryTarget) {
    ASSERT_TRUE(plat::CreateDirectoryPath("C:\\Program Files\\ZOLT\\UNINST.ZOLT"));
    for (const char* field : {"D:\\New", "C:\\Program Files\\ZOLT"}) {
        const TargetCheck check = CheckTargetDirectory(profile, field);
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.kind, MessageKind::Warning);
        EXPECT_EQ(check.message, messages::PreviousInstallation(profile));
    }
    EXPECT_FALSE(plat::DirectoryExists("D:\\New"));   // nothing changes on disk
}

// A folder named UNINST holding a log inside the chosen target itself is not treated as an earlier
// installation.
TEST_F(TargetCheckTest, AnUninstallDirectoryInTheTargetDoesNotBlock) {
    ASSERT_TRUE(plat::CreateDirectoryPath("D:\\Z\\UNINST"));
    ASSERT_TRUE(plat::WriteWholeFile("D:\\Z\\UNINST\\zolt.log", "H|\r\n"));
    EXPECT_TRUE(CheckTargetDirectory(profile, "D:\\Z").ok);
}

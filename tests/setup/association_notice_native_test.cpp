/*
 * Checks that AssociateFileType counts one shell notice when it writes the association, and none
 * when the registry file is locked against it. The fixture releases every path lock before the
 * mapped drives are torn down.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "setup/environment_integration.h"
#include "tests/common/mapped_drives.h"

namespace {

class AssociationNotice : public test_support::MappedDrives {
protected:
    void TearDown() override {
        // Releases the lock this test takes on the registry file, before the base class tears down
        // the drives.
        plat::posix::UnlockAllPaths();
        MappedDrives::TearDown();
    }
};

}  // namespace

TEST_F(AssociationNotice, TheShellHearsOfAWrittenAssociationOnly) {
    const int before = plat::posix::AssociationChangeNotices();
    setup::AssociateFileType("pas", "C:\\ZOLT\\", "Vireo.exe", "Pascal program");
    EXPECT_EQ(plat::posix::AssociationChangeNotices(), before + 1);

    // Without rights on the registry nothing changed, so there is nothing to tell.
    ASSERT_TRUE(plat::CreateDirectoryPath("C:\\Windows"));
    ASSERT_TRUE(plat::WriteWholeFile(plat::posix::RegistryFile(), ""));
    // The registry file is created empty under C:\Windows and then locked, so the second call
    // cannot write anything. The count stays at before + 1.
    plat::posix::LockPath(plat::posix::RegistryFile());
    setup::AssociateFileType("pas", "C:\\ZOLT\\", "Vireo.exe", "Pascal program");
    EXPECT_EQ(plat::posix::AssociationChangeNotices(), before + 1);
}

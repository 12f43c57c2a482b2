/*
 * Tests RemoveRegistration. It deletes the uninstall entry from the machine and user roots when
 * the entry's command names the given log, compared without regard to case. The entry stays when
 * it names another log, or while the log file still exists. Register writes the entry in the
 * installer's form: a display name plus a quoted program path and a quoted log path.
 */
#include <gtest/gtest.h>

#include "installer/registration.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/common/mapped_drives.h"
#include "uninstall/registration.h"

using namespace uninstall;

namespace {

const std::string kLog = "C:\\Program Files\\ZOLT\\UNINST\\zolt.log";

class Registration : public test_support::MappedDrives {
protected:
    static void Register(plat::RegRoot root, const std::string& log) {
        ASSERT_TRUE(plat::RegWriteString(root, installer::kUninstallKey, "DisplayName", "Vireo & Korvel Mini"));
        ASSERT_TRUE(plat::RegWriteString(root, installer::kUninstallKey, installer::kUninstallStringValue,
                                         "\"C:\\Windows\\System32\\tavrunex.exe\" \"" + log + "\""));
    }
    static bool Registered(plat::RegRoot root) {
        // The test counts an entry as present only by whether its DisplayName value can still be
        // read.
        return plat::RegReadString(root, installer::kUninstallKey, "DisplayName").has_value();
    }
};

}  // namespace

TEST_F(Registration, GoesWithTheLogItNamesInEitherList) {
    Register(plat::RegRoot::LocalMachine, kLog);
    // Only the case differs from kLog, and this entry is still removed.
    Register(plat::RegRoot::CurrentUser, "c:\\program files\\zolt\\uninst\\ZOLT.LOG");
    RemoveRegistration(kLog);
    EXPECT_FALSE(Registered(plat::RegRoot::LocalMachine));
    EXPECT_FALSE(Registered(plat::RegRoot::CurrentUser));
}

TEST_F(Registration, StaysForALogThatStayedOrAnotherInstallation) {
    Register(plat::RegRoot::LocalMachine, "D:\\ZOLT\\UNINST\\zolt.log");
    RemoveRegistration(kLog);
    EXPECT_TRUE(Registered(plat::RegRoot::LocalMachine));

    // The removal left the log: the entry can still start it again.
    Register(plat::RegRoot::LocalMachine, kLog);
    // With the log file back on disk the entry is kept, because it can still start the
    // uninstaller.
    ASSERT_TRUE(plat::CreateDirectoryPath("C:\\Program Files\\ZOLT\\UNINST"));
    ASSERT_TRUE(plat::WriteWholeFile(kLog, "log"));
    RemoveRegistration(kLog);
    EXPECT_TRUE(Registered(plat::RegRoot::LocalMachine));
}

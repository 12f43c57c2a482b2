/*
 * Checks how the uninstaller deals with administrator rights through the test hooks. A run without
 * the marker relaunches itself with "/ELEVATED" and the quoted log path, and returns the copy's
 * exit code. A declined prompt shows one message and returns 1. A run that carries the marker
 * takes the log named after it and never relaunches.
 */
#include <gtest/gtest.h>

#include "platform/posix/command_line.h"
#include "platform/posix/test_hooks.h"
#include "platform/ui/headless_gtest.h"
#include "tests/common/mapped_drives.h"
#include "uninstall/uninstall_program.h"

using Kind = plat::RelaunchResult::Kind;

namespace {

class UninstallerRights : public test_support::MappedDrives {
protected:
    // Turns scripted failures and unused scripted answers into test failures, then resets the
    // elevation and command-line hooks before the drives are unmapped, so no state reaches the
    // next test.
    void TearDown() override {
        for (const std::string& f : ui_.Failures()) ADD_FAILURE() << f;
        for (const std::string& u : ui_.Unused()) ADD_FAILURE() << "Script entry never used: " << u;
        plat::posix::ResetElevation();
        plat::posix::SetCommandLine(0, nullptr);
        MappedDrives::TearDown();
    }

    ui::Headless ui_;
};

// Program name, then the log path as a single argument even though it contains spaces.
const char* const kArgs[] = {"tavrunex.exe", "C:\\Program Files\\ZOLT\\UNINST\\zolt.log"};

}  // namespace

TEST_F(UninstallerRights, WithoutRightsTheCopyGetsTheLogAndItsExitCodeIsOurs) {
    plat::posix::SetCommandLine(2, kArgs);
    plat::posix::SetRelaunchResult({Kind::Finished, 0});
    EXPECT_EQ(uninstall::RunUninstaller(), 0);
    const auto relaunches = plat::posix::Relaunches();
    ASSERT_EQ(relaunches.size(), 1u);
    // The marker comes first, and the path is quoted again because of its spaces.
    EXPECT_EQ(relaunches[0].parameters, "/ELEVATED \"C:\\Program Files\\ZOLT\\UNINST\\zolt.log\"");
    EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(UninstallerRights, DeclinedPromptSaysWhyAndRemovesNothing) {
    plat::posix::SetCommandLine(2, kArgs);
    plat::posix::SetRelaunchResult({Kind::Declined});
    ui_.Answer(ui::mrOk, "Для удаления системы нужны права администратора.");
    EXPECT_EQ(uninstall::RunUninstaller(), 1);
    EXPECT_EQ(ui_.Boxes().size(), 1u);
}

TEST_F(UninstallerRights, TheCopyTakesTheLogAfterItsMarker) {
    const char* const args[] = {"tavrunex.exe", "/ELEVATED", "C:\\Program Files\\ZOLT\\UNINST\\zolt.log"};
    plat::posix::SetCommandLine(3, args);
    // No log there: the copy names the file it was given, marker left out.
    ui_.Answer(ui::mrOk, "Файл журнала удаления не найден:\r\nC:\\Program Files\\ZOLT\\UNINST\\zolt.log");
    // Exit code 1 with no relaunch, because a run already marked does not ask for rights again.
    EXPECT_EQ(uninstall::RunUninstaller(), 1);
    EXPECT_TRUE(plat::posix::Relaunches().empty());
}

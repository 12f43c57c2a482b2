/*
 * Tests the rule for relaunching with rights, then ElevateIfNeeded against the POSIX hooks that
 * record relaunches and set their outcome. The ElevateIfNeeded tests check what line and folder
 * the copy gets, that its exit code ends this process, and what happens when the prompt is
 * declined or the copy cannot start. Each fixture test starts in D:\Dist with elevation state
 * reset. It also fails on any UI failure or any scripted answer no box used.
 */
#include <gtest/gtest.h>

#include "installer/elevation.h"
#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_gtest.h"
#include "tests/common/mapped_drives.h"

using namespace installer;
using Kind = plat::RelaunchResult::Kind;

// The first argument says the process has rights, the second that it is the relaunched copy.
TEST(Elevation, OnlyAProcessWithoutRightsThatIsNotTheCopyRelaunches) {
    EXPECT_EQ(DecideElevation(false, false), ElevationStep::Relaunch);
    EXPECT_EQ(DecideElevation(true, false), ElevationStep::Proceed);
    EXPECT_EQ(DecideElevation(true, true), ElevationStep::Proceed);
    // Started for rights and still without them: asking again could go on for ever.
    EXPECT_EQ(DecideElevation(false, true), ElevationStep::Proceed);
}

namespace {

class ElevationRun : public test_support::MappedDrives {
protected:
    // Resetting elevation at both ends keeps a relaunch result or elevated flag set by one test
    // from reaching the next.
    void SetUp() override {
        MappedDrives::SetUp();
        ASSERT_TRUE(plat::CreateDirectoryPath("D:\\Dist"));
        ASSERT_TRUE(plat::SetCurrentDir("D:\\Dist"));
        plat::posix::ResetElevation();
    }
    void TearDown() override {
        for (const std::string& f : ui_.Failures()) ADD_FAILURE() << f;
        // A scripted answer no box consumed means an expected message never appeared.
        for (const std::string& u : ui_.Unused()) ADD_FAILURE() << "Script entry never used: " << u;
        plat::posix::ResetElevation();
        // Unattended is global application state; clearing it keeps the unattended test from
        // silencing later ones.
        ui::Application().Unattended = false;
        MappedDrives::TearDown();
    }

    ui::Headless ui_;
};

// A tail with a space in the directory, which must reach the copy unchanged after "/ELEVATED ".
const std::string kTail = "/S /D=C:\\Some Dir";

}  // namespace

TEST_F(ElevationRun, TheCopyGetsTheSameLineAndDirectoryAndItsExitCodeEndsThisProcess) {
    // The copy ran and exited with 4. ElevateIfNeeded returns that 4 as this process's result and
    // shows no box.
    plat::posix::SetRelaunchResult({Kind::Finished, 4});
    InstallerOptions options;
    options.silent = true;
    EXPECT_EQ(ElevateIfNeeded(options, kTail), 4);
    const auto relaunches = plat::posix::Relaunches();
    ASSERT_EQ(relaunches.size(), 1u);
    EXPECT_EQ(relaunches[0].parameters, "/ELEVATED " + kTail);
    EXPECT_EQ(relaunches[0].currentDir, "D:\\Dist");
    EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(ElevationRun, ElevatedOrAlreadyRelaunchedGoesOnHere) {
    InstallerOptions relaunched;
    relaunched.relaunched = true;
    // std::nullopt means installation goes on in this process. Neither case records a relaunch.
    EXPECT_EQ(ElevateIfNeeded(relaunched, kTail), std::nullopt);
    plat::posix::SetProcessElevated(true);
    EXPECT_EQ(ElevateIfNeeded({}, kTail), std::nullopt);
    EXPECT_TRUE(plat::posix::Relaunches().empty());
}

TEST_F(ElevationRun, DeclinedPromptSaysWhyAndEndsAsCancelled) {
    plat::posix::SetRelaunchResult({Kind::Declined});
    ui_.Answer(ui::mrOk, "Для установки системы нужны права администратора.");
    // A declined prompt returns 1 after exactly one error box with the scripted text.
    EXPECT_EQ(ElevateIfNeeded({}, ""), 1);
    ASSERT_EQ(ui_.Boxes().size(), 1u);
    EXPECT_EQ(ui_.Boxes()[0].type, ui::TMsgDlgType::mtError);
    EXPECT_EQ(ui_.Boxes()[0].text, "Для установки системы нужны права администратора.");
}

TEST_F(ElevationRun, DeclinedUnattendedShowsNothing) {
    plat::posix::SetRelaunchResult({Kind::Declined});
    ui::Application().Unattended = true;
    EXPECT_EQ(ElevateIfNeeded({}, "/S"), 1);
    EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(ElevationRun, ASystemThatCannotStartTheCopyLetsThisProcessTry) {
    // A failed relaunch is still recorded once, but ElevateIfNeeded returns nullopt, so
    // installation goes on without rights.
    plat::posix::SetRelaunchResult({Kind::Failed});
    EXPECT_EQ(ElevateIfNeeded({}, ""), std::nullopt);
    EXPECT_EQ(plat::posix::Relaunches().size(), 1u);
}

/*
 * Tests setup's environment integration in scratch folders. The fixture puts the marker
 * loadzolt.dat in a program folder and fills Settings with that folder, a Cyrillic user name and
 * envPresent. Each test then calls UpdateEnvironmentStatus, AssociateFileType or
 * CreateWorkDirShortcut and checks the files, registry values or shortcut left behind.
 */
#include "setup/environment_integration.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/shell.h"
#include "setup/results_file.h"
#include "tests/common/scratch_dir.h"

namespace {

using test_support::ScratchDir;

class EnvironmentTest : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so tree is made after the
    // drive mapping and removed before that mapping is undone.
    ScratchDir drives{test_support::Drives::Map};
    ScratchDir tree;
    setup::Settings settings;
    void SetUp() override {
        tree.Write("prog/loadzolt.dat", "marker");
        // Operator / binds tighter than +, so this is (tree / "prog") + "\\": the program folder
        // with a trailing backslash.
        settings.programDir = tree / "prog" + "\\";
        settings.userName = "Пользователь";
        settings.envPresent = true;
    }
};

TEST_F(EnvironmentTest, MarkerIsCopiedOnlyWhenMissing) {
    tree.Write("env/Vireo.exe", "exe");
    settings.exePath = tree / "env\\Vireo.exe";
    // No marker sits beside the executable yet, so this call copies it from the program folder.
    setup::UpdateEnvironmentStatus(settings);
    EXPECT_EQ(tree.Read("env/loadzolt.dat"), "marker");

    // A marker already present is left alone, even when its content differs.
    tree.Write("env/loadzolt.dat", "theirs");
    setup::UpdateEnvironmentStatus(settings);
    EXPECT_EQ(tree.Read("env/loadzolt.dat"), "theirs");
}

TEST_F(EnvironmentTest, ResultsFileWithoutRecordsIsReplacedOthersKept) {
    tree.Write("env/Vireo.exe", "exe");
    tree.Write("env/Results.vro", "");
    settings.exePath = tree / "env\\Vireo.exe";
    setup::UpdateEnvironmentStatus(settings);
    // An empty results file is rewritten as a new one of three 79-byte records (237 bytes), owned
    // by the user name from settings.
    ASSERT_EQ(tree.Read("env/Results.vro").size(), 3u * 79);
    setup::ResultsHeader h;
    ASSERT_EQ(setup::ReadResultsHeader(tree / "env", h), setup::rsOk);
    EXPECT_EQ(h.ownerName, "Пользователь");
    EXPECT_EQ(h.envCode, "ZOLT1");

    // A file holding even one record is kept byte for byte.
    const std::string oneRecord(79, 'r');
    tree.Write("env/Results.vro", oneRecord);
    setup::UpdateEnvironmentStatus(settings);
    EXPECT_EQ(tree.Read("env/Results.vro"), oneRecord);
}

TEST_F(EnvironmentTest, NothingHappensWithoutExecutable) {
    // With exePath left empty, no results file appears in the program folder.
    setup::UpdateEnvironmentStatus(settings);
    EXPECT_FALSE(tree.Exists("prog/Results.vro"));
}

TEST_F(EnvironmentTest, AssociationWritesTheSixValues) {
    setup::AssociateFileType("pas", "C:\\ZOLT\\", "Vireo.exe", "Pascal program");
    const std::pair<const char*, const char*> expected[] = {
        {".pas", "pas"},
        {"pas", "Pascal program"},
        {"pas\\DefaultIcon", "C:\\ZOLT\\Vireo.exe,1"},
        {"pas\\Shell", "Open"},
        {"pas\\Shell\\Open", "Open"},
        {"pas\\Shell\\Open\\command", "\"C:\\ZOLT\\Vireo.exe\" \"%1\""},
    };
    // Each key's default value, read under ClassesRoot. value_or turns an absent key into a
    // readable failure.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(plat::RegReadString(plat::RegRoot::ClassesRoot, key, "").value_or("<missing>"), value) << key;
}

TEST_F(EnvironmentTest, ValidWorkingDirectoryGetsAShortcutToTheEnvironment) {
    tree.MakeDir("work");
    setup::CreateWorkDirShortcut(tree / "work", settings.programDir);
    const auto link = plat::ReadShortcut(tree / "work\\Vireo.lnk");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, settings.programDir + "Vireo.exe");
    EXPECT_EQ(link->arguments, "");
    EXPECT_EQ(link->workingDir, "");

    // A missing work directory is not created.
    setup::CreateWorkDirShortcut(tree / "missing", settings.programDir);
    EXPECT_FALSE(tree.Exists("missing"));
}

}  // namespace

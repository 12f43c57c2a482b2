// Registry, shell and system services as every build offers them.
#include <gtest/gtest.h>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "tests/common/scratch_dir.h"

namespace plat {
namespace {

// Each test gets its own scratch directory for files and shortcuts.
class ServicesTest : public ::testing::Test {
protected:
    test_support::ScratchDir dir_{test_support::Drives::Map};
};

TEST_F(ServicesTest, RegistryStringsReadBackWithoutRegardToCase) {
    // Key paths may start with a backslash; the reads below omit it.
    const std::string key = "\\ZoltPlatformTest\\Shell\\Open\\Command";
    ASSERT_TRUE(RegWriteString(RegRoot::ClassesRoot, key, "", "\"C:\\Среда\\Vireo.exe\" \"%1\""));
    ASSERT_TRUE(RegWriteString(RegRoot::ClassesRoot, key, "Empty", ""));

    // The empty value name reads the key's default value, and key names match in any case.
    EXPECT_EQ(RegReadString(RegRoot::ClassesRoot, "zoltplatformtest\\SHELL\\open\\command", ""),
              "\"C:\\Среда\\Vireo.exe\" \"%1\"");
    // An empty value is found and reads as "", while an absent name tests false.
    EXPECT_EQ(RegReadString(RegRoot::ClassesRoot, key, "EMPTY"), "");
    EXPECT_FALSE(RegReadString(RegRoot::ClassesRoot, key, "Missing"));
    EXPECT_FALSE(RegReadString(RegRoot::ClassesRoot, "ZoltPlatformTest\\NoSuchKey", ""));
    // The same path under another root is not found.
    EXPECT_FALSE(RegReadString(RegRoot::LocalMachine, key, ""));  // roots are apart

    // Writing again replaces the value.
    ASSERT_TRUE(RegWriteString(RegRoot::ClassesRoot, key, "", "replaced"));
    EXPECT_EQ(RegReadString(RegRoot::ClassesRoot, key, ""), "replaced");
}

TEST_F(ServicesTest, RegistryKeysAndValuesAreDeletedWithoutTouchingNeighbours) {
    // Each call stores value as the key's default value; a failed write is reported by the
    // assertion inside the lambda.
    const auto write = [](const std::string& key, const std::string& value) {
        ASSERT_TRUE(RegWriteString(RegRoot::ClassesRoot, key, "", value));
    };
    write("ZoltDeleteTest", "top");
    write("ZoltDeleteTest\\Shell\\Open\\command", "cmd");
    write("ZoltDeleteTestSibling", "stays");
    // The extension key names the class in its value and must survive the tree delete itself.
    write(".zoltdeletetest", "ZoltDeleteTest");
    ASSERT_TRUE(RegWriteString(RegRoot::ClassesRoot, ".zoltdeletetest", "Other", "stays"));

    // Deletion matches the name in any case and removes every subkey; the sibling that shares the
    // name as a prefix is kept.
    EXPECT_TRUE(RegDeleteTree(RegRoot::ClassesRoot, "zoltdeletetest"));
    EXPECT_FALSE(RegReadString(RegRoot::ClassesRoot, "ZoltDeleteTest", ""));
    EXPECT_FALSE(RegReadString(RegRoot::ClassesRoot, "ZoltDeleteTest\\Shell\\Open\\command", ""));
    EXPECT_EQ(RegReadString(RegRoot::ClassesRoot, "ZoltDeleteTestSibling", ""), "stays");
    // Deleting a key that is already gone counts as success.
    EXPECT_TRUE(RegDeleteTree(RegRoot::ClassesRoot, "ZoltDeleteTest"));   // gone already
    EXPECT_FALSE(RegDeleteTree(RegRoot::ClassesRoot, ""));                // never the whole root

    // Removing the default value leaves "Other" in place.
    EXPECT_TRUE(RegDeleteValue(RegRoot::ClassesRoot, ".zoltdeletetest", ""));
    EXPECT_FALSE(RegReadString(RegRoot::ClassesRoot, ".zoltdeletetest", ""));
    EXPECT_EQ(RegReadString(RegRoot::ClassesRoot, ".zoltdeletetest", "Other"), "stays");
    // Removing a value that is already absent is also success.
    EXPECT_TRUE(RegDeleteValue(RegRoot::ClassesRoot, ".zoltdeletetest", ""));
    // Cleanup only; the results are not checked.
    RegDeleteTree(RegRoot::ClassesRoot, ".zoltdeletetest");
    RegDeleteTree(RegRoot::ClassesRoot, "ZoltDeleteTestSibling");
}

TEST_F(ServicesTest, ShortcutsKeepTargetArgumentsAndWorkingDirectory) {
    ASSERT_TRUE(WriteWholeFile(dir_ / "Vireo.exe", "MZ"));
    const std::string link = dir_ / "Среда Vireo.lnk";
    // The link name and the arguments hold Cyrillic text, spaces and quotes, which must come back
    // unchanged.
    ASSERT_TRUE(CreateShortcut(dir_ / "Vireo.exe", "-fast \"D:\\Мои задания\"", dir_.Path(), link));
    const auto info = ReadShortcut(link);
    ASSERT_TRUE(info);
    // Paths are compared ignoring ASCII case.
    EXPECT_TRUE(SameTextAscii(info->target, dir_ / "Vireo.exe"));
    EXPECT_EQ(info->arguments, "-fast \"D:\\Мои задания\"");
    EXPECT_TRUE(SameTextAscii(info->workingDir, dir_.Path()));

    // A missing folder for the link fails, as does reading a link that does not exist.
    EXPECT_FALSE(CreateShortcut(dir_ / "Vireo.exe", "", "", dir_ / "no folder\\x.lnk"));
    EXPECT_FALSE(ReadShortcut(dir_ / "missing.lnk"));
}

TEST_F(ServicesTest, LongShortcutPathsAreCutTo199Characters) {
    ASSERT_TRUE(WriteWholeFile(dir_ / "t.exe", "MZ"));
    const std::string prefix = dir_.Path() + "\\";
    // Pads with 'n' so that prefix, padding and ".lnk" total 210 characters; a 20-character prefix
    // would get 186 'n's.
    const std::string link = prefix + std::string(210 - prefix.size() - 4, 'n') + ".lnk";
    ASSERT_EQ(link.size(), 210u);
    ASSERT_TRUE(CreateShortcut(dir_ / "t.exe", "", "", link));
    EXPECT_FALSE(FileExists(link));
    // The link lands under the first 199 characters, which drops ".lnk" and part of the padding.
    EXPECT_TRUE(FileExists(link.substr(0, 199)));
}

TEST_F(ServicesTest, SpecialFoldersExist) {
    // Each folder must be non-empty, have no trailing backslash and exist.
    for (const std::string& folder : {ProgramsFolder(), DesktopFolder(), SystemDirectory()}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_NE(folder.back(), '\\');
        EXPECT_TRUE(DirectoryExists(folder)) << folder;
    }
}

TEST_F(ServicesTest, SystemQueriesDescribeThisMachine) {
    EXPECT_TRUE(FileExists(ModuleFileName())) << ModuleFileName();
    const auto user = UserName();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->empty());

    // The short form of the scratch directory names an existing directory, while a missing path
    // has none.
    const auto shortDir = ShortPathName(dir_.Path());
    ASSERT_TRUE(shortDir);
    EXPECT_TRUE(DirectoryExists(*shortDir));
    EXPECT_FALSE(ShortPathName(dir_ / "missing"));

    // The first three characters are the drive root, such as "C:\".
    const std::string root = dir_.Path().substr(0, 3);
    EXPECT_EQ(GetDriveType(root), DriveType::Fixed);
    EXPECT_TRUE(VolumeLabel(root));
    // "1" is no drive letter, so there is no root directory.
    EXPECT_EQ(GetDriveType("1:\\"), DriveType::NoRootDir);
    // An unknown resource tests false.
    EXPECT_FALSE(FindModuleResource("S_StringTable", "No such resource"));
}

}  // namespace
}  // namespace plat

/*
 * Tests the POSIX drive map, which maps Windows drive letters onto host directories.
 * FullWindowsPath normalises paths against per-drive current directories. HostPathOf and
 * LookUpHostPath find host paths case-insensitively, and WindowsPathOf maps host paths back
 * through a drive. The fixture's scratch directory maps the drives, SetUp records C:'s host
 * directory and makes C:\work current, and TearDown unmaps every drive so no mapping leaks into
 * the next test.
 */
#include "platform/posix/drive_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/path.h"
#include "tests/common/scratch_dir.h"

namespace plat::posix {
namespace {

namespace fs = std::filesystem;

class DriveMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dereferencing the optional assumes the scratch directory has already mapped C:.
        c_ = *HostDirOfDrive('C');
        SetCurrentDirectory("C:\\work");
    }
    void TearDown() override { UnmapAllDrives(); }
    test_support::ScratchDir scratch_{test_support::Drives::Map};
    std::string c_;
};

TEST_F(DriveMapTest, FullPathsAreNormalisedAgainstTheCurrentDirectories) {
    SetCurrentDirectory("D:\\work");
    SetCurrentDirectory("C:\\work\\sub");
    const struct {
        const char* in;
        const char* full;
    } cases[] = {
        {"c:\\a\\b", "C:\\a\\b"},
        {"C:/a//b/", "C:\\a\\b"},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:\\..\\..", "C:\\"},
        {"C:", "C:\\work\\sub"},
        {"C:\\", "C:\\"},
        {"x.txt", "C:\\work\\sub\\x.txt"},
        {"..\\x.txt", "C:\\work\\x.txt"},
        {"\\x.txt", "C:\\x.txt"},
        {"d:x.txt", "D:\\work\\x.txt"},
        {"E:x", "E:\\x"},
        {"C:\\a\\b\\", "C:\\a\\b"},
        {"C:\\a\\\\b", "C:\\a\\b"},
        {"C:\\.git\\..x\\...", "C:\\.git\\..x\\..."},
        {"C:\\a\\..", "C:\\"},
        {"C:\\a/b", "C:\\a\\b"},
    };
    for (const auto& c : cases) EXPECT_EQ(FullWindowsPath(c.in).value_or("<none>"), c.full) << c.in;
    // UNC paths and empty input have no full form.
    EXPECT_FALSE(FullWindowsPath("\\\\server\\share\\x"));
    EXPECT_FALSE(FullWindowsPath(""));
}

TEST_F(DriveMapTest, ExistingComponentsAreFoundWhateverTheirCase) {
    fs::create_directories(c_ + "/Program Files/Zolt");
    std::ofstream(c_ + "/Program Files/Zolt/ReadMe.txt") << "x";

    EXPECT_EQ(HostPathOf("c:\\PROGRAM FILES\\zolt\\readme.TXT"), c_ + "/Program Files/Zolt/ReadMe.txt");
    // Missing components keep the case given, below an existing one found by case.
    EXPECT_EQ(HostPathOf("C:\\program files\\New\\File.Txt"), c_ + "/Program Files/New/File.Txt");
    // The drive root maps to the host directory itself, without a trailing slash.
    EXPECT_EQ(HostPathOf("C:\\"), c_);
}

// What the lookup reports of the file lets callers skip a second stat, so a
// wrong report would make a file look missing or present when it is not.
TEST_F(DriveMapTest, TheLookupTellsWhatItSawOfTheFile) {
    using Leaf = HostLookup::Leaf;
    // Present comes only from an exact-case name that is a regular file. A case-differing match, a
    // symlink or a path through a regular file gives Unknown. A name absent from its directory, or
    // anything below a missing folder, gives Missing.
    fs::create_directories(c_ + "/Dir");
    std::ofstream(c_ + "/Dir/File.txt") << "x";
    fs::create_symlink(c_ + "/Dir/File.txt", c_ + "/Dir/Link.txt");
    const struct {
        const char* win;
        std::string host;
        Leaf leaf;
    } cases[] = {
        {"C:\\Dir\\File.txt", c_ + "/Dir/File.txt", Leaf::Present},
        {"C:\\Dir\\FILE.TXT", c_ + "/Dir/File.txt", Leaf::Unknown},
        {"C:\\DIR\\file.txt", c_ + "/Dir/File.txt", Leaf::Unknown},
        {"C:\\Dir\\Link.txt", c_ + "/Dir/Link.txt", Leaf::Unknown},
        {"C:\\Dir\\New.txt", c_ + "/Dir/New.txt", Leaf::Missing},
        {"C:\\Dir\\Files.txt", c_ + "/Dir/Files.txt", Leaf::Missing},
        {"C:\\dir\\New\\x.txt", c_ + "/Dir/New/x.txt", Leaf::Missing},
        {"C:\\Dir\\File.txt\\x", c_ + "/Dir/File.txt/x", Leaf::Unknown},
    };
    for (const auto& c : cases) {
        const auto found = LookUpHostPath(*FullWindowsPath(c.win));
        ASSERT_TRUE(found) << c.win;
        EXPECT_EQ(found->path, c.host) << c.win;
        EXPECT_EQ(found->leaf, c.leaf) << c.win;
        // The stat data is checked only for Present leaves.
        if (found->leaf == Leaf::Present) {
            EXPECT_TRUE(S_ISREG(found->st.st_mode)) << c.win;
        }
    }
}

// With both spellings on disk, each request resolves to its exact-case folder, not to the first
// case-insensitive match.
TEST_F(DriveMapTest, AnExactMatchWinsOverOneDifferingInCase) {
    fs::create_directories(c_ + "/abc");
    fs::create_directories(c_ + "/ABC");
    EXPECT_EQ(HostPathOf("C:\\ABC"), c_ + "/ABC");
    EXPECT_EQ(HostPathOf("C:\\abc"), c_ + "/abc");
}

// Host names are UTF-8 while the program's names are CP1251, so matching converts and folds case
// beyond ASCII, including the Ё/ё pair. WindowsPathOf converts back to CP1251.
TEST_F(DriveMapTest, CyrillicNamesMatchWithoutRegardToCase) {
    const std::string name = "Рабочий Каталог Ёж";  // CP1251, as the program names files
    const std::string hostName = Cp1251ToUtf8(name);
    fs::create_directories(c_ + "/" + hostName);
    EXPECT_EQ(HostPathOf("C:\\РАБОЧИЙ каталог ёЖ"), c_ + "/" + hostName);
    EXPECT_EQ(HostPathOf("C:\\" + name + "\\Ёж"), c_ + "/" + hostName + "/" + Cp1251ToUtf8("Ёж"));
    EXPECT_EQ(WindowsPathOf(c_ + "/" + hostName), "C:\\" + name);
}

// The kernel hands a large directory out in several batches; a name in any
// of them must be found, and one in none must be reported missing.
TEST_F(DriveMapTest, LargeDirectoriesAreSearchedToTheirEnd) {
    using Leaf = HostLookup::Leaf;
    fs::create_directories(c_ + "/Big");
    constexpr int kFiles = 3000;
    auto name = [](int i) { return "Entry number " + std::to_string(i) + " of a rather large folder.txt"; };
    for (int i = 0; i < kFiles; ++i) std::ofstream(c_ + "/Big/" + name(i));
    const std::string cyrillic = Cp1251ToUtf8("Последний Файл.txt");
    std::ofstream(c_ + "/Big/" + cyrillic);

    // Every 97th of the 3000 names is looked up in upper case, sampling entries from across the
    // whole listing.
    for (int i = 0; i < kFiles; i += 97) {
        const auto found = LookUpHostPath("C:\\BIG\\" + AsciiUpper(name(i)));
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(found->path, c_ + "/Big/" + name(i));
    }
    EXPECT_EQ(HostPathOf("C:\\Big\\ПОСЛЕДНИЙ файл.TXT"), c_ + "/Big/" + cyrillic);
    // name(kFiles) was never created, so it must come back Missing, with its path in the spelling
    // given.
    const auto missing = LookUpHostPath("C:\\Big\\" + name(kFiles));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->leaf, Leaf::Missing);
    EXPECT_EQ(missing->path, c_ + "/Big/" + name(kFiles));
}

TEST_F(DriveMapTest, UnmappedDrivesHaveNoHostPath) {
    EXPECT_FALSE(HostPathOf("Q:\\x"));
    EXPECT_EQ(HostPathOf("Z:\\usr\\BIN"), "/usr/bin");
    UnmapDrive('c');
    EXPECT_FALSE(HostPathOf("C:\\x"));
}

TEST_F(DriveMapTest, HostPathsGoBackThroughTheClosestDrive) {
    const struct {
        std::string host;
        const char* win;
    } cases[] = {
        {c_, "C:\\"},
        {c_ + "/work/a.txt", "C:\\work\\a.txt"},
        {c_ + "/work/../x", "C:\\x"},
        {"/usr/lib", "Z:\\usr\\lib"},
        {"/", "Z:\\"},
    };
    // Host paths are normalised first, as with work/../x, and mapped through a drive whose
    // directory contains them; / itself falls to Z:.
    for (const auto& c : cases) EXPECT_EQ(WindowsPathOf(c.host).value_or("<none>"), c.win) << c.host;
    // A folder whose name merely starts like the drive's is not inside it.
    std::string outside = "Z:" + c_ + "x\\y";
    for (char& ch : outside)
        if (ch == '/') ch = '\\';
    // c_ followed by x/y lies outside C:'s directory even though the string starts with it, so it
    // maps through Z: with the whole host path.
    EXPECT_EQ(WindowsPathOf(c_ + "x/y"), outside);
    UnmapDrive('Z');
    // With Z: gone, /usr/lib lies under no mapped drive.
    EXPECT_FALSE(WindowsPathOf("/usr/lib"));
}

// Each drive keeps its own current directory. E, never set, defaults to its root, and either
// letter case is accepted.
TEST_F(DriveMapTest, CurrentDirectoryIsKeptPerDrive) {
    SetCurrentDirectory("D:\\work");
    EXPECT_EQ(CurrentDirectory(), "D:\\work");
    EXPECT_EQ(CurrentDirectoryOfDrive('c'), "C:\\work");
    EXPECT_EQ(CurrentDirectoryOfDrive('E'), "E:\\");
}

}  // namespace
}  // namespace plat::posix

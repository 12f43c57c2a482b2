#include "platform/posix/watched_listings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/path.h"
#include "platform/posix/dir_entries.h"
#include "platform/posix/drive_map.h"
#include "tests/common/scratch_dir.h"

namespace plat::posix {
namespace {

namespace fs = std::filesystem;

// Changes are made here straight on the host, as another program would make
// them, between lookups that the program's own listings answer.
class WatchedListingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = *HostDirOfDrive('C') + "/Dir";
        fs::create_directories(dir_);
    }
    void TearDown() override { UnmapAllDrives(); }

    // Where a file the program creates under this name would go.
    std::string Lookup(const std::string& name) const {
        const auto found = LookUpHostPath("C:\\Dir\\" + name);
        return found ? found->path.substr(dir_.size() + 1) : "<none>";
    }
    void Touch(const std::string& name) const { std::ofstream(dir_ + "/" + name); }
    // The first entry matching `name` in the directory's own order, as a
    // fresh listing finds it.
    std::string FirstListed(const std::string& name) const {
        std::string first;
        ForEachDirEntry(dir_, [&](std::string_view entry) {
            if (FoldedHostName(entry) != FoldNameCase(name)) return false;
            first = entry;
            return true;
        });
        return first;
    }

    test_support::ScratchDir scratch_{test_support::Drives::Map};
    std::string dir_;
};

TEST_F(WatchedListingsTest, OtherProgramsChangesAreSeenAtOnce) {
    EXPECT_EQ(Lookup("readme.txt"), "readme.txt");  // missing: the name as given
    Touch("README.TXT");
    EXPECT_EQ(Lookup("readme.txt"), "README.TXT");
    fs::rename(dir_ + "/README.TXT", dir_ + "/ReadMe.txt");
    EXPECT_EQ(Lookup("readme.txt"), "ReadMe.txt");
    fs::rename(dir_ + "/ReadMe.txt", *HostDirOfDrive('C') + "/ReadMe.txt");
    EXPECT_EQ(Lookup("readme.txt"), "readme.txt");
    Touch("Readme.TXT");
    fs::remove(dir_ + "/Readme.TXT");
    EXPECT_EQ(Lookup("README.txt"), "README.txt");
    fs::create_directory(dir_ + "/SUB");
    EXPECT_EQ(Lookup("sub\\x"), "SUB/x");
    const std::string cyrillic = Cp1251ToUtf8("Файл.txt");
    Touch(cyrillic);
    EXPECT_EQ(Lookup("ФАЙЛ.TXT"), cyrillic);
}

// A file that appears under the very name asked for is looked at itself,
// as if no listing were kept.
TEST_F(WatchedListingsTest, ANameThatAppearsAsSpeltIsSeenWithItsStatus) {
    EXPECT_EQ(Lookup("new.txt"), "new.txt");
    Touch("new.txt");
    const auto found = LookUpHostPath("C:\\Dir\\new.txt");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->leaf, HostLookup::Leaf::Present);
    EXPECT_TRUE(S_ISREG(found->st.st_mode));
}

TEST_F(WatchedListingsTest, NamesDifferingOnlyInCaseAreFoundInTheDirectorysOrder) {
    EXPECT_EQ(Lookup("a.txt"), "a.txt");
    Touch("a.TXT");
    Touch("A.txt");
    EXPECT_EQ(Lookup("A.TXT"), FirstListed("A.TXT"));
    EXPECT_FALSE(WatchedEntryIgnoringCase(dir_, "A.TXT"));  // the listing cannot choose
    fs::remove(dir_ + "/a.TXT");
    EXPECT_EQ(WatchedEntryIgnoringCase(dir_, "A.TXT"), "A.txt");
}

// Only the names of the folders most recently asked about are kept; the
// others are read again, and what changed there meanwhile counts.
TEST_F(WatchedListingsTest, FoldersAskedAboutLongAgoAreReadAgain) {
    constexpr int kFolders = 40;
    for (int i = 0; i < kFolders; ++i) {
        fs::create_directory(dir_ + "/" + std::to_string(i));
        EXPECT_EQ(Lookup(std::to_string(i) + "\\a.txt"), std::to_string(i) + "/a.txt");
    }
    for (int i = 0; i < kFolders; ++i) Touch(std::to_string(i) + "/A.TXT");
    for (int i = 0; i < kFolders; ++i) EXPECT_EQ(Lookup(std::to_string(i) + "\\a.txt"), std::to_string(i) + "/A.TXT");
}

// The path now leads to another directory: its own entries count.
TEST_F(WatchedListingsTest, AReplacedDirectoryIsListedAnew) {
    Touch("Old.txt");
    EXPECT_EQ(Lookup("old.txt"), "Old.txt");
    fs::rename(dir_, dir_ + "-moved");
    fs::create_directory(dir_);
    Touch("OLD.TXT");
    EXPECT_EQ(Lookup("old.txt"), "OLD.TXT");
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    EXPECT_EQ(Lookup("old.txt"), "old.txt");
}

TEST_F(WatchedListingsTest, ADirectoryTooLargeToKeepIsStillSearchedWhole) {
    constexpr int kFiles = 4200;
    auto name = [](int i) { return "Entry " + std::to_string(i) + ".txt"; };
    for (int i = 0; i < kFiles; ++i) Touch(name(i));
    for (int i = 0; i < kFiles; i += 61) EXPECT_EQ(Lookup(AsciiUpper(name(i))), name(i));
    Touch("LATE.txt");
    EXPECT_EQ(Lookup("late.TXT"), "LATE.txt");
}

// More changes than the kernel queues between two lookups: what it could
// not report must not be taken as unchanged.
TEST_F(WatchedListingsTest, LostReportsMakeTheDirectoryBeListedAnew) {
    int queued = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    if (queued <= 0 || queued > 65536) GTEST_SKIP() << "queue of " << queued << " events";
    EXPECT_EQ(Lookup("last.txt"), "last.txt");
    for (int i = 0; i <= queued / 2; ++i) {
        Touch("churn");
        fs::remove(dir_ + "/churn");
    }
    Touch("LAST.TXT");
    EXPECT_EQ(Lookup("last.txt"), "LAST.TXT");
}

// A child process must not take the reports its parent's listings rely on.
TEST_F(WatchedListingsTest, AForkedChildLeavesTheParentsReports) {
    EXPECT_EQ(Lookup("child.txt"), "child.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Touch("CHILD.TXT");
        _exit(Lookup("child.txt") == "CHILD.TXT" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Lookup("child.txt"), "CHILD.TXT");
}

TEST(FoldedHostNameTest, FoldsAsWindowsComparesNames) {
    EXPECT_EQ(FoldedHostName("ReadMe.txt"), "README.TXT");
    EXPECT_EQ(FoldedHostName(Cp1251ToUtf8("Ёжик")), "ЁЖИК");  // CP1251 in the source
    EXPECT_FALSE(FoldedHostName("\xE4\xB8\xAD.txt"));           // no CP1251 spelling
    EXPECT_FALSE(FoldedHostName("\xFF"));                       // no UTF-8 at all
}

}  // namespace
}  // namespace plat::posix

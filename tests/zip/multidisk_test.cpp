#include <gtest/gtest.h>

#include <filesystem>

#include "platform/exceptions.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "tests/zip/support/raised.h"
#include "zip/archive/zip_extractor.h"

using namespace zip;
using ziptest::Raised;
using test_support::ArchiveSpec;
using test_support::Bytes;

namespace {

size_t FindSignature(const Bytes& b, uint32_t signature, size_t from = 0) {
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if ((b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24) == signature) return i;
    return std::string::npos;
}

// A two-disk set: the members and the start of the central directory on the
// first disk, the rest of it (the second entry split after 20 bytes) and the
// end record on the second.
struct TwoDisks {
    Bytes first, second;
    TwoDisks() {
        ArchiveSpec plan;
        plan.members = {{.name = "one.txt", .data = "1", .comment = "c1"},
                        {.name = "two.txt", .data = "22"},
                        {.name = "three.txt", .data = "333"}};
        plan.comment = "set comment";
        const Bytes whole = BuildArchive(plan);
        const size_t secondEntry = FindSignature(whole, 0x02014B50, FindSignature(whole, 0x02014B50) + 1);
        const size_t cut = secondEntry + 20;
        first.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        second.assign(whole.begin() + static_cast<std::ptrdiff_t>(cut), whole.end());
        const size_t end = FindSignature(second, 0x06054B50);
        second[end + 4] = 1;  // this disk: the second (0-based 1)
        second[end + 6] = 0;  // the central directory starts on the first
    }
};

std::vector<std::string> Names(TZipExtractor& z) {
    std::vector<std::string> names;
    for (int i = 0; i < z.Count(); ++i) names.push_back(z.EntryFullName(i));
    return names;
}

}  // namespace

// Segments numbered set.001, set.002, or set.z01 ... set.zip as Info-ZIP zip
// and WinZip name them.
class SplitNames : public testing::TestWithParam<std::pair<const char*, const char*>> {};

INSTANTIATE_TEST_SUITE_P(MultiDisk, SplitNames,
                         testing::Values(std::pair{"set.001", "set.002"}, std::pair{"set.z01", "set.zip"}));

TEST_P(SplitNames, SplitFilesAreFoundByTheirNumberedNames) {
    test_support::ScratchDir dir;
    const TwoDisks set;
    dir.Write(GetParam().first, set.first);
    const std::string last = dir.Write(GetParam().second, set.second);
    TZipExtractor zip;
    std::vector<int> asked;
    zip.OnGetNextDisk = [&](TZipExtractor& sender, int disk, std::string& name) {
        asked.push_back(disk);
        sender.PromptForDisk(disk, name);
    };
    zip.SetZipName(last);
    zip.OpenArchive();
    EXPECT_EQ(zip.MultiDiskMode(), mdSplitFiles);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(Names(zip), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
    EXPECT_EQ(zip.CurrentDisk(), 1);
    EXPECT_EQ(zip.ZipName(), last);
    // Spanning archives have their comments read with the directory.
    ASSERT_NE(zip.Member(0).FileComment(), nullptr);
    EXPECT_EQ(*zip.Member(0).FileComment(), "c1");
    EXPECT_EQ(zip.EndCentral().Comment, "set comment");
    zip.CloseArchive();
    zip.OpenArchive();  // unchanged: no reload, no disk request
    EXPECT_EQ(asked.size(), 2u);
}

TEST(MultiDisk, AMissingSegmentIsSaidAndAnEmptyAnswerCancels) {
    test_support::ScratchDir dir;
    const TwoDisks set;
    const std::string last = dir.Write("set.002", set.second);
    {
        TZipExtractor zip;
        zip.SetZipName(last);
        EXPECT_EQ(Raised<EIncompleteZip>([&] { zip.OpenArchive(); }), "EIncompleteZip: Missing segment " + dir / "set.001");
    }
    dir.Write("set.001", set.first);
    {
        TZipExtractor zip;
        zip.OnGetNextDisk = [](TZipExtractor&, int, std::string& name) { name.clear(); };
        zip.SetZipName(last);
        EXPECT_EQ(Raised<EUserCanceled>([&] { zip.OpenArchive(); }),
                  "EUserCanceled: User canceled loading new disk.");
    }
}

TEST(MultiDisk, DefaultPromptNamesSegmentsWithThreeDigits) {
    TZipExtractor zip;
    std::string name = "C:\\dl\\set.zip";
    zip.PromptForDisk(12, name);
    EXPECT_EQ(name, "C:\\dl\\set.012");
    name = "C:\\dl\\set";
    zip.PromptForDisk(3, name);
    EXPECT_EQ(name, "C:\\dl\\set.003");
}

// One file whose end record calls it a later disk, holding the whole
// directory and its members, is read as the one file it is; without its
// members it is the last segment of a set whose first is missing.
TEST(MultiDisk, OneFileNumberedAsALaterDiskIsReadAsOne) {
    ArchiveSpec plan;
    plan.members = {{.name = "one.txt", .data = "1"}, {.name = "two.txt", .data = "22"}};
    Bytes bytes = BuildArchive(plan);
    const size_t end = FindSignature(bytes, 0x06054B50);
    bytes[end + 4] = 1;  // this disk
    bytes[end + 6] = 1;  // the central directory's disk
    test_support::ScratchDir dir;
    TZipExtractor zip;
    zip.SetZipName(dir.Write("single.zip", bytes));
    zip.OpenArchive();
    EXPECT_EQ(zip.MultiDiskMode(), mdNone);
    EXPECT_EQ(Names(zip), (std::vector<std::string>{"one.txt", "two.txt"}));

    // The first member's local header is not where its entry says.
    bytes[0] = 'X';
    TZipExtractor cut;
    cut.SetZipName(dir.Write("set.zip", bytes));
    EXPECT_EQ(Raised<EIncompleteZip>([&] { cut.OpenArchive(); }), "EIncompleteZip: Missing segment " + dir / "set.001");
}

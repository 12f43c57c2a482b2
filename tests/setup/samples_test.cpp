/*
 * Tests ScanSamples and CopySamples, which work on a SAMPLES tree under the program directory.
 * ScanSamples turns that tree into two lists of paths relative to SAMPLES, using backslash
 * separators: one for directories and one for files. CopySamples takes those lists, the program
 * directory, a working directory and an overwrite flag, copies the files into the working
 * directory's SAMPLES, and returns one report string. Each test lays out files in a scratch tree,
 * scans them, copies them and then reads the results back.
 */
#include "setup/samples.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "setup/texts.h"
#include "tests/common/scratch_dir.h"

namespace {

using test_support::ScratchDir;

// Each test gets a fresh scratch tree holding an empty prog/SAMPLES and an empty work directory.
class SamplesTest : public ::testing::Test {
protected:
    ScratchDir tree;
    // The program directory is passed with a trailing backslash, in the form both library calls
    // receive it here.
    std::string Program() const { return tree / "prog" + "\\"; }
    // SAMPLES exists even when empty, so the no-samples test sees an empty directory rather than a
    // missing one.
    void SetUp() override {
        tree.MakeDir("prog/SAMPLES");
        tree.MakeDir("work");
    }
    // Writes count one-byte files, S0.PAS through S{count-1}.PAS, into SAMPLES.
    void AddSamples(int count) const {
        for (int i = 0; i < count; ++i) tree.Write("prog/SAMPLES/S" + std::to_string(i) + ".PAS", "x");
    }
};

TEST_F(SamplesTest, SubdirectoryIsListedBeforeItsContentsAndCopied) {
    tree.Write("prog/SAMPLES/SUB/ONE.PAS", "one");
    tree.Write("prog/SAMPLES/SUB/DEEP/TWO.PAS", "two");
    const setup::SampleLists lists = setup::ScanSamples(Program());
    // Directory order is checked exactly, with a parent before its child, while file order is only
    // checked after sorting.
    EXPECT_EQ(lists.dirs, (std::vector<std::string>{"SUB", "SUB\\DEEP"}));
    std::vector<std::string> files = lists.files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"SUB\\DEEP\\TWO.PAS", "SUB\\ONE.PAS"}));

    // The overwrite flag is true here, so the copy is unconditional.
    const std::string report = setup::CopySamples(lists, Program(), tree / "work", true);
    EXPECT_EQ(tree.Read("work/SAMPLES/SUB/ONE.PAS"), "one");
    EXPECT_EQ(tree.Read("work/SAMPLES/SUB/DEEP/TWO.PAS"), "two");
    // The report is rebuilt from lists.files in scan order, not the sorted copy, so it names files
    // in the order ScanSamples found them.
    EXPECT_EQ(report, std::string(setup::texts::kSamplesListHead) + lists.files[0] + ", " + lists.files[1] + ".");
}

TEST_F(SamplesTest, ReportFormsByCount) {
    struct Case {
        int files;
        bool listsNames;
    };
    // The report switches form between 50 and 51 files: 50 or fewer lists every name, 51 gives
    // only the count. Each case uses its own scratch tree so files from earlier cases do not add
    // up.
    for (const Case c : {Case{1, true}, Case{50, true}, Case{51, false}}) {
        ScratchDir fresh;
        fresh.MakeDir("prog/SAMPLES");
        fresh.MakeDir("work");
        for (int i = 0; i < c.files; ++i) fresh.Write("prog/SAMPLES/S" + std::to_string(i) + ".PAS", "x");
        const setup::SampleLists lists = setup::ScanSamples(fresh / "prog" + "\\");
        const std::string report = setup::CopySamples(lists, fresh / "prog" + "\\", fresh / "work", false);
        if (c.listsNames) {
            std::string expected = setup::texts::kSamplesListHead;
            // Names are joined with ", " and closed with a period, so a single file gives the list
            // head followed by "S0.PAS.".
            for (size_t i = 0; i < lists.files.size(); ++i) expected += (i ? ", " : "") + lists.files[i];
            EXPECT_EQ(report, expected + ".") << c.files;
        } else {
            EXPECT_EQ(report, std::string(setup::texts::kSamplesCopiedCount) + "51.");
        }
        // The files are copied whichever form the report takes.
        EXPECT_TRUE(fresh.Exists("work/SAMPLES/S0.PAS"));
    }
}

// An empty SAMPLES gives the kNoSamples report, yet work/SAMPLES is still created.
TEST_F(SamplesTest, NoSamplesGiveTheirOwnReport) {
    const setup::SampleLists lists = setup::ScanSamples(Program());
    EXPECT_TRUE(lists.files.empty());
    EXPECT_EQ(setup::CopySamples(lists, Program(), tree / "work", true), setup::texts::kNoSamples);
    EXPECT_TRUE(tree.Exists("work/SAMPLES"));
}

// With overwrite false, an existing destination file keeps its contents while new files are still
// copied, and the report names both. A second call with overwrite true then replaces the kept
// file.
TEST_F(SamplesTest, AnswerNoKeepsExistingFilesButListsThemAll) {
    tree.Write("prog/SAMPLES/A.PAS", "new a");
    tree.Write("prog/SAMPLES/B.PAS", "new b");
    tree.Write("work/SAMPLES/A.PAS", "student's a");
    const setup::SampleLists lists = setup::ScanSamples(Program());
    const std::string report = setup::CopySamples(lists, Program(), tree / "work", false);
    EXPECT_EQ(tree.Read("work/SAMPLES/A.PAS"), "student's a");
    EXPECT_EQ(tree.Read("work/SAMPLES/B.PAS"), "new b");
    EXPECT_NE(report.find("A.PAS"), std::string::npos);
    EXPECT_NE(report.find("B.PAS"), std::string::npos);

    setup::CopySamples(lists, Program(), tree / "work", true);
    EXPECT_EQ(tree.Read("work/SAMPLES/A.PAS"), "new a");
}

// 401 files and 401 directories are created, plus one more file inside D0, and each list is cut to
// 400 entries.
TEST_F(SamplesTest, ListsKeepTheirFirst400Entries) {
    AddSamples(401);
    for (int i = 0; i < 401; ++i) tree.MakeDir("prog/SAMPLES/D" + std::to_string(i));
    tree.Write("prog/SAMPLES/D0/IN.PAS", "x");
    const setup::SampleLists lists = setup::ScanSamples(Program());
    EXPECT_EQ(lists.files.size(), 400u);
    EXPECT_EQ(lists.dirs.size(), 400u);
}

}  // namespace

// Extraction while the file system fails one operation, or cuts one write
// short: UnZip either raises or reports each member truthfully; a member it
// reports as extracted is whole on disk.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "zip/archive/zip_extractor.h"
#include "zip/decode/crc32.h"

using namespace zip;
using test_support::ArchiveSpec;
using test_support::MemberSpec;

namespace {

uint32_t Crc(const std::string& data) {
    return ~UpdateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

const std::vector<std::pair<std::string, std::string>> kMembers = {
    {"small.txt", "a few bytes"},
    {"d\\large.bin", std::string(20000, 'L')},   // more than one buffer's worth
    {"exact.bin", std::string(8192, 'E')},       // one buffer's worth, written without a copy
    {"last.txt", "the end"},
};

struct TFaultRun {
    bool raised = false;
    std::set<std::string> reported;   // destination paths OnEndUnZip gave
    uint64_t operations = 0, writes = 0;
};

TFaultRun ExtractWith(const test_support::ScratchDir& dir, const std::function<void()>& fault) {
    ArchiveSpec plan;
    for (const auto& [name, data] : kMembers) plan.members.push_back({.name = name, .data = data, .crc = Crc(data)});
    const std::string archive = dir.Write("a.zip", BuildArchive(plan));
    TZipExtractor zip;
    zip.SetZipName(archive);
    zip.SetDestDir(dir / "out");
    zip.DoAll = true;
    zip.RecreateDirs = true;
    zip.OverwriteMode = Always;
    TFaultRun run;
    zip.OnEndUnZip = [&](TZipExtractor&, int, const std::string& name) { run.reported.insert(name); };
    plat::posix::ResetFileFaults();
    fault();
    try {
        zip.UnZip();
    } catch (const Exception&) {
        run.raised = true;
    }
    run.operations = plat::posix::FileOpCount();
    run.writes = plat::posix::FileWriteCount();
    plat::posix::ResetFileFaults();
    return run;
}

void ExpectReportedFilesWhole(const test_support::ScratchDir& dir, const TFaultRun& run, const std::string& what) {
    for (const auto& [name, data] : kMembers) {
        const std::string path = dir / "out" + "\\" + name;
        if (run.reported.count(path)) {
            EXPECT_EQ(plat::ReadWholeFile(path), data) << what << ": " << name;
        }
    }
}

TEST(ExtractionFaults, ReportedMembersAreWholeWhateverFails) {
    TFaultRun clean;
    {
        test_support::ScratchDir dir;
        clean = ExtractWith(dir, [] {});
        ASSERT_FALSE(clean.raised);
        ASSERT_EQ(clean.reported.size(), kMembers.size());
        ExpectReportedFilesWhole(dir, clean, "clean");
    }
    for (uint64_t n = 1; n <= clean.operations; ++n) {
        test_support::ScratchDir dir;
        ExpectReportedFilesWhole(dir, ExtractWith(dir, [n] { plat::posix::FailFileOpAt(n); }),
                                 "operation " + std::to_string(n));
    }
    // Each member's last bytes leave the buffer only when it is done; a short
    // write there must stop the run, not pass for a finished file.
    for (uint64_t n = 1; n <= clean.writes; ++n) {
        test_support::ScratchDir dir;
        const TFaultRun run = ExtractWith(dir, [n] { plat::posix::ShortWriteAt(n); });
        EXPECT_TRUE(run.raised) << "write " << n;
        ExpectReportedFilesWhole(dir, run, "write " + std::to_string(n));
    }
}

}  // namespace

/*
 * Lists the sample tree beside the program and copies it into the working directory's "SAMPLES".
 * CopySamples creates the listed directories first and then copies the files. The scan adds each
 * directory before recursing into it, so a parent always comes before its children.
 */
#include "setup/samples.h"

#include "platform/files.h"
#include "platform/path.h"
#include "setup/texts.h"

namespace setup {
namespace {

constexpr size_t kListedReportLimit = 50;

void ScanInto(const std::string& dir, const std::string& prefix, SampleLists& lists) {
    for (const plat::DirEntry& entry : plat::ListDirectory(dir)) {
        if (entry.attrs & plat::faDirectory) {
            // A directory past the limit is neither listed nor entered, so its files are never
            // listed. Files are counted against their own limit.
            if (lists.dirs.size() >= kSampleListLimit) continue;
            lists.dirs.push_back(prefix + entry.name);
            // Two paths are carried: the real one for listing and the relative one that is stored,
            // e.g. "SUB\" and then "SUB\ONE.PAS".
            ScanInto(dir + entry.name + "\\", prefix + entry.name + "\\", lists);
        } else if (lists.files.size() < kSampleListLimit) {
            lists.files.push_back(prefix + entry.name);
        }
    }
}

}  // namespace

SampleLists ScanSamples(const std::string& programDir) {
    SampleLists lists;
    ScanInto(programDir + "SAMPLES\\", "", lists);
    return lists;
}

std::string CopySamples(const SampleLists& lists, const std::string& programDir,
                        const std::string& workDir, bool overwrite) {
    const std::string target = plat::IncludeTrailingBackslash(workDir) + "SAMPLES";
    if (!plat::DirectoryExists(target)) plat::CreateDir(target);
    for (const std::string& dir : lists.dirs)
        if (!plat::DirectoryExists(target + "\\" + dir)) plat::CreateDir(target + "\\" + dir);

    std::string listing = texts::kSamplesListHead;
    for (const std::string& file : lists.files) {
        listing += file + ", ";
        const std::string source = programDir + "Samples\\" + file;
        // Missing sources are skipped and the copy's result is not checked.
        if (plat::FileExists(source)) plat::CopyFile(source, target + "\\" + file, !overwrite);
    }
    const size_t count = lists.files.size();
    if (count == 0) return texts::kNoSamples;
    // With more than 50 files only the count is reported, e.g. 120 files ends with "120.".
    if (count > kListedReportLimit) return texts::kSamplesCopiedCount + std::to_string(count) + ".";
    // Drops the last ", ". The count is nonzero here, so at least one entry was added.
    listing.resize(listing.size() - 2);
    return listing + ".";
}

}  // namespace setup

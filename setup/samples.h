// Sample programs: the tree "SAMPLES" beside the program, copied on request
// into the working directory's "SAMPLES".
#pragma once
#include <string>
#include <vector>

namespace setup {

inline constexpr size_t kSampleListLimit = 400;

struct SampleLists {
    std::vector<std::string> files;   // relative paths like "SUB\ONE.PAS"
    std::vector<std::string> dirs;    // each directory before its contents
};

// Lists the program directory's "SAMPLES" tree. Each list keeps its first 400
// entries; directories past the limit are not entered, since they would not
// be created in the working directory either.
SampleLists ScanSamples(const std::string& programDir);

// Copies the listed tree into workDir's "SAMPLES"; existing files are replaced
// only when `overwrite`. Failures are silent. Returns the message for the user.
std::string CopySamples(const SampleLists& lists, const std::string& programDir,
                        const std::string& workDir, bool overwrite);

}  // namespace setup

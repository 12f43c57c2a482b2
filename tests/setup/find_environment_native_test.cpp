/*
 * Checks the search order of FindEnvironmentExe. Drives C: and D: are mapped to scratch host
 * folders, and the program folder is a third scratch directory whose paths are expected on drive
 * Z. Candidates are created from last to first, and each result must be the earliest one present,
 * with its drive letter.
 */
#include <gtest/gtest.h>

#include "platform/posix/drive_map.h"
#include "setup/environment_integration.h"
#include "tests/common/scratch_dir.h"

namespace {

using test_support::ScratchDir;

TEST(FindEnvironmentExe, TakesTheFirstExistingCandidateInOrder) {
    ScratchDir c, d, prog;
    plat::posix::MapDrive('C', c.Host().string());
    plat::posix::MapDrive('D', d.Host().string());
    const std::string programDir = prog.Path() + "\\";
    // Host locations of the candidates, in search order (drive, path below it).
    const std::pair<const ScratchDir*, std::string> candidates[] = {
        {&prog, "Vireo.exe"},
        {&prog, "ZOLT1/Vireo.exe"},
        {&c, "Program files/ZOLT/Vireo.exe"},
        {&d, "Program files/ZOLT/Vireo.exe"},
        {&c, "Vireo/Vireo.exe"},
        {&d, "Vireo/Vireo.exe"},
        {&c, "Program files/Vireo/Vireo.exe"},
        {&d, "Program files/Vireo/Vireo.exe"},
    };
    EXPECT_EQ(setup::FindEnvironmentExe(programDir), "");
    // Each new file lies earlier in the order than every one before it.
    for (int i = 7; i >= 0; --i) {
        const auto& [tree, rel] = candidates[i];
        tree->Write(rel, "exe");
        const std::string found = setup::FindEnvironmentExe(programDir);
        EXPECT_FALSE(found.empty()) << i;
        // Host separators become backslashes so the suffix matches the returned Windows path.
        std::string suffix = rel;
        for (char& ch : suffix)
            if (ch == '/') ch = '\\';
        EXPECT_TRUE(found.ends_with(suffix)) << i << ": " << found;
        const char drive = tree == &c ? 'C' : tree == &d ? 'D' : 'Z';
        EXPECT_EQ(found[0], drive) << i;
    }
    // Removes the C: and D: maps made above so they do not outlive the test.
    plat::posix::UnmapAllDrives();
}

}  // namespace

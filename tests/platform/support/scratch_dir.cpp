/*
 * Provides the scratch directories that tests work in, plus two helpers that go with them. Under
 * Windows the constructor creates a new, uniquely named folder in the temporary folder and a
 * sibling "_other" folder, and the destructor deletes both through RemoveTree. Natively the
 * constructor creates a host temporary folder holding c/work and d/work. It remembers the current
 * maps of drives C: and D:, then points them at that folder. The destructor puts the old maps back
 * before deleting the host folder. ReadOnlyBlocksWriting probes once with a scratch directory of
 * its own and keeps the answer.
 */
#include "tests/platform/support/scratch_dir.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/path.h"

#ifndef _WIN32
#include <stdlib.h>

#include <filesystem>

#include "platform/posix/drive_map.h"
#endif

namespace plat::testing {

// Walks the tree depth-first. Each entry's attributes are cleared before it is deleted, so a
// read-only file or folder does not stop its own deletion. Subdirectories are emptied by recursion
// before the final RemoveDir of this directory.
void RemoveTree(const std::string& dir) {
    for (const auto& e : ListDirectory(dir)) {
        const std::string path = dir + '\\' + e.name;
        SetAttributes(path, 0);
        if (e.attrs & faDirectory)
            RemoveTree(path);
        else
            DeleteFile(path);
    }
    SetAttributes(dir, 0);
    RemoveDir(dir);
}

bool ReadOnlyBlocksWriting() {
    // A function-local static, so the lambda runs only on the first call and later calls return
    // the stored result. The probe's ScratchDir is destroyed when the lambda returns.
    static const bool blocks = [] {
        ScratchDir dir;
        WriteWholeFile(dir / "probe", "x");
        SetAttributes(dir / "probe", faReadOnly);
        // True when opening the read-only probe for reading and writing fails.
        return !FileHandle::Open(dir / "probe", FileHandle::Mode::ReadWrite).Valid();
    }();
    return blocks;
}

#ifdef _WIN32

namespace {
// Retries until CreateDir succeeds. A name that is already taken makes CreateDir fail, and the
// next try differs by its rand value and its serial. For example, parent "C:\Temp", rand 41 and
// serial 1 give "C:\Temp\plattest41_1".
std::string FreshDirIn(const std::string& parent) {
    static std::atomic<unsigned> serial{0};
    for (;;) {
        const std::string dir = IncludeTrailingBackslash(parent) + "plattest" +
                                std::to_string(std::rand()) + "_" + std::to_string(++serial);
        if (CreateDir(dir)) return dir;
    }
}
}  // namespace

ScratchDir::ScratchDir() {
    const char* temp = std::getenv("TEMP");
    path_ = FreshDirIn(temp ? temp : "C:\\");
    other_ = path_ + "_other";  // Wine has one real drive; a sibling stands in
    CreateDir(other_);
}

ScratchDir::~ScratchDir() {
    RemoveTree(path_);
    RemoveTree(other_);
}

#else

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plattest.XXXXXX").string();
    // mkdtemp replaces the six X's in the writable buffer and creates that folder.
    hostRoot_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(hostRoot_ + "/c/work");
    std::filesystem::create_directories(hostRoot_ + "/d/work");
    // Read before MapDrive overwrites them. An empty optional means the drive had no map, and the
    // destructor then unmaps it.
    savedC_ = posix::HostDirOfDrive('C');
    savedD_ = posix::HostDirOfDrive('D');
    posix::MapDrive('C', hostRoot_ + "/c");
    posix::MapDrive('D', hostRoot_ + "/d");
    path_ = "C:\\work";
    other_ = "D:\\work";
}

ScratchDir::~ScratchDir() {
    // Scratch directories may nest; the outer one gets its drives back.
    for (auto [letter, saved] : {std::pair{'C', savedC_}, std::pair{'D', savedD_}}) {
        if (saved)
            posix::MapDrive(letter, *saved);
        else
            posix::UnmapDrive(letter);
    }
    // The error_code overload reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(hostRoot_, ignored);
}

#endif

}  // namespace plat::testing

/*
 * Gives each fuzzing process its own scratch folder under the host's temp directory, named by
 * process id, and hands the archive code Windows paths into it through the Z: drive. An input is
 * saved there, the target extracts into "out", and CleanUpAndCheck then aborts if anything but the
 * archive and "out" appeared, so a write escaping the destination surfaces as a crash; it also
 * empties "out" for the next input.
 */
#include "fuzz_archive.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {
namespace fs = std::filesystem;

namespace {

std::string WindowsPathOf(const std::string& host) {
    // For example /tmp/zolt-fuzz-42/a.zip becomes Z:\tmp\zolt-fuzz-42\a.zip.
    std::string path = "Z:" + host;  // Z: is the host's root
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

TScratch::TScratch() {
    host_ = (fs::temp_directory_path() / ("zolt-fuzz-" + std::to_string(getpid()))).string();
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(host_);
    fs::create_directories(host_);
}

std::string TScratch::SaveArchive(const uint8_t* data, size_t size) { return Save("a.zip", data, size); }

std::string TScratch::Save(const std::string& name, const uint8_t* data, size_t size) {
    const fs::path file = fs::path(host_) / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return WindowsPathOf(file.string());
}

std::string TScratch::Dir() const { return WindowsPathOf(host_); }

std::string TScratch::OutDir() const { return WindowsPathOf(host_ + "/out"); }

void TScratch::CleanUpAndCheck() {
    for (const fs::directory_entry& entry : fs::directory_iterator(host_)) {
        const std::string name = entry.path().filename().string();
        if (name != "a.zip" && name != "out") {
            std::fprintf(stderr, "written outside the destination: %s\n", entry.path().c_str());
            // Aborting makes the fuzzer report the input as a crash.
            std::abort();
        }
    }
    // Extracted files may be read-only; removing them needs only the folder's rights.
    std::error_code ignored;
    fs::remove_all(fs::path(host_) / "out", ignored);
}

}  // namespace fuzz

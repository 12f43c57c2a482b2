#include "tests/common/scratch_dir.h"

#include <atomic>
#include <random>
#include <stdexcept>

#include "platform/files.h"
#include "platform/path.h"

#ifndef _WIN32
#include "platform/posix/drive_map.h"
#endif

namespace test_support {

namespace fs = std::filesystem;

namespace {

// A new folder in the host's temporary directory.
fs::path FreshHostFolder() {
    static std::atomic<unsigned> serial{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("zt" + std::to_string(random() % 100000) + "-" + std::to_string(++serial));
        if (fs::create_directory(candidate)) return candidate;
    }
    throw std::runtime_error("cannot create a temporary directory");
}

// The Windows path of a host path: as it is under Windows, through Z: natively.
std::string WindowsPathOf(const fs::path& host) {
#ifdef _WIN32
    std::string path = host.string();
#else
    std::string path = "Z:" + host.string();
#endif
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// `rel` with backslashes between its parts.
std::string Backslashed(std::string rel) {
    for (char& c : rel)
        if (c == '/') c = '\\';
    return rel;
}

}  // namespace

ScratchDir::ScratchDir(Drives drives) {
    const fs::path root = FreshHostFolder();
    hostRoot_ = root.string();
    fs::create_directories(root / "c" / "work");
    fs::create_directories(root / "d" / "work");
#ifndef _WIN32
    if (drives == Drives::Map) {
        savedC_ = plat::posix::HostDirOfDrive('C');
        savedD_ = plat::posix::HostDirOfDrive('D');
        plat::posix::MapDrive('C', (root / "c").string());
        plat::posix::MapDrive('D', (root / "d").string());
        mapped_ = true;
        path_ = "C:\\work";
        other_ = "D:\\work";
        return;
    }
#endif
    // Without a second drive a sibling folder stands in for it.
    path_ = WindowsPathOf(root / "c" / "work");
    other_ = WindowsPathOf(root / "d" / "work");
}

ScratchDir::~ScratchDir() {
#ifndef _WIN32
    // Scratch drives may nest: the outer one gets its drives back. The
    // outermost leaves the drive map as the process began, current
    // directories included, so that no test sees what an earlier one left.
    if (mapped_ && !savedC_ && !savedD_) {
        plat::posix::UnmapAllDrives();
    } else if (mapped_) {
        for (auto [letter, saved] : {std::pair{'C', savedC_}, std::pair{'D', savedD_}}) {
            if (saved)
                plat::posix::MapDrive(letter, *saved);
            else
                plat::posix::UnmapDrive(letter);
        }
    }
#endif
    // Through the platform layer first: under Windows read-only files
    // refuse any other deletion.
    RemoveTree(WindowsPathOf(hostRoot_));
    std::error_code ignored;
    fs::remove_all(hostRoot_, ignored);
}

fs::path ScratchDir::Host(const std::string& rel) const {
    std::string r = rel;
    for (char& c : r)
        if (c == '\\') c = '/';
    const fs::path base = fs::path(hostRoot_) / "c" / "work";
    return r.empty() ? base : base / r;
}

std::string ScratchDir::Write(const std::string& rel, const std::string& bytes) const {
    const std::string path = *this / Backslashed(rel);
    plat::CreateDirectoryPath(plat::ExtractFileDir(path));
    if (!plat::WriteWholeFile(path, bytes)) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ScratchDir::Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    return Write(rel, std::string(bytes.begin(), bytes.end()));
}

std::string ScratchDir::Read(const std::string& rel) const {
    return plat::ReadWholeFile(*this / Backslashed(rel)).value_or("");
}

void ScratchDir::MakeDir(const std::string& rel) const { plat::CreateDirectoryPath(*this / Backslashed(rel)); }

bool ScratchDir::Exists(const std::string& rel) const {
    const std::string path = *this / Backslashed(rel);
    return plat::FileExists(path) || plat::DirectoryExists(path);
}

void RemoveTree(const std::string& dir) {
    for (const auto& e : plat::ListDirectory(dir)) {
        const std::string path = dir + '\\' + e.name;
        plat::SetAttributes(path, 0);
        if (e.attrs & plat::faDirectory)
            RemoveTree(path);
        else
            plat::DeleteFile(path);
    }
    plat::SetAttributes(dir, 0);
    plat::RemoveDir(dir);
}

bool ReadOnlyBlocksWriting() {
    static const bool blocks = [] {
        ScratchDir dir;
        dir.Write("probe", "x");
        plat::SetAttributes(dir / "probe", plat::faReadOnly);
        return !plat::FileHandle::Open(dir / "probe", plat::FileHandle::Mode::ReadWrite).Valid();
    }();
    return blocks;
}

}  // namespace test_support

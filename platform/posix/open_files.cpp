/*
 * Keeps a per-process table of open descriptors with the access each asked for and the sharing it
 * allows, so a new use of a file can be checked the way Windows sharing modes check it.
 * RegisterOpen and UnregisterOpen bracket each descriptor's life in the table. ShareAllows first
 * tests a locked path as a handle that reads nothing and lets others only read, then walks every
 * entry, reading a descriptor's device and inode only the first time a comparison needs it.
 */
#include "platform/posix/open_files.h"

#include <sys/stat.h>

#include <map>

namespace plat::posix::detail {
namespace {

struct OpenFile {
    std::optional<FileKey> key;  // read when first needed; an open file keeps its inode
    unsigned access, share;
};

std::map<int, OpenFile>& Handles() {
    static std::map<int, OpenFile> handles;
    return handles;
}

bool Compatible(unsigned accessA, unsigned shareA, unsigned accessB, unsigned shareB) {
    // Both sides must allow what the other asks: if A asks kRead|kWrite (3) while B shares only
    // kRead (1), then 3 & ~1 = 2, so the two clash; against a lock only A's access matters.
    return (accessA & ~shareB) == 0 && (accessB & ~shareA) == 0;
}

const std::optional<FileKey>& KeyOfOpen(int fd, OpenFile& open) {
    if (!open.key) open.key = KeyOfOpenFile(fd);
    return open.key;
}

// A locked path stands for a handle of another program that only lets
// others read.
constexpr unsigned kLockAccess = 0, kLockShare = kRead;

}  // namespace

std::optional<FileKey> KeyOf(const std::string& hostPath) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return std::nullopt;
    return FileKey{st.st_dev, st.st_ino};
}

std::optional<FileKey> KeyOfOpenFile(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return std::nullopt;
    return FileKey{st.st_dev, st.st_ino};
}

bool ShareAllows(const std::optional<FileKey>& key, bool locked, unsigned access, unsigned share) {
    if (locked && !Compatible(access, share, kLockAccess, kLockShare)) return false;
    // With no key, when stat failed, only the lock can refuse.
    if (!key) return true;
    for (auto& [fd, open] : Handles())
        if (KeyOfOpen(fd, open) == *key && !Compatible(access, share, open.access, open.share)) return false;
    return true;
}

void RegisterOpen(int fd, unsigned access, unsigned share) { Handles()[fd] = {std::nullopt, access, share}; }

void UnregisterOpen(int fd) { Handles().erase(fd); }

}  // namespace plat::posix::detail

/*
 * Lists a directory with raw getdents64 calls into a stack buffer and walks each batch record by
 * record. The path overload opens the directory and passes its descriptor to the descriptor
 * overload; DirFd closes it on every return path.
 */
#include "platform/posix/dir_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace plat::posix {
namespace {

// Big enough for a directory of several hundred files in one call.
constexpr size_t kListingBytes = 32 * 1024;

}  // namespace

DirFd::~DirFd() {
    if (fd >= 0) close(fd);
}

bool ForEachDirEntry(const std::string& hostDir, const std::function<bool(std::string_view name)>& visit) {
    const DirFd dir{open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    return dir.fd >= 0 && ForEachDirEntry(dir.fd, visit);
}

bool ForEachDirEntry(int dirFd, const std::function<bool(std::string_view name)>& visit) {
    alignas(dirent64) char buf[kListingBytes];
    for (;;) {
        const ssize_t n = getdents64(dirFd, buf, sizeof buf);
        // A zero-byte read marks the end, and only then is the listing reported complete.
        if (n == 0) return true;
        if (n < 0) {
            // An interrupted call is retried rather than treated as a failure.
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buf + at);
            if (visit(entry->d_name)) return true;
            // Records vary in length, so d_reclen, not sizeof(dirent64), steps to the next one.
            at += entry->d_reclen;
        }
    }
}

}  // namespace plat::posix

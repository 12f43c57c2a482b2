/*
 * Keeps the Windows attribute bits that Linux has no mode bits for as a one-byte extended
 * attribute. When the file system reports extended attributes unsupported, it falls back to a
 * process-wide table keyed by device and inode. Reads and stores, by path or by descriptor, try
 * the attribute first and use the table only after that error. Only the low byte of the attributes
 * is kept either way.
 */
#include "platform/posix/extra_attrs.h"

#include <sys/xattr.h>

#include <cerrno>
#include <map>

#include "platform/posix/open_files.h"

namespace plat::posix::detail {
namespace {

// An extended attribute travels with the inode through renames and dies with
// it. File systems without user attributes fall back to a table in memory.
constexpr const char* kXattrName = "user.winattrs";

// Lives as long as the process and is never written out, so bits kept here are lost at exit.
std::map<FileKey, uint32_t>& Fallback() {
    static std::map<FileKey, uint32_t> table;
    return table;
}

// Either errno value may report a file system without user attributes, so both are accepted.
bool Unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

// False when the file has no key (for instance when it cannot be found), which makes the whole
// store fail.
bool StoreInFallback(const std::optional<FileKey>& key, unsigned char value) {
    if (!key) return false;
    Fallback()[*key] = value;
    return true;
}

}  // namespace

std::optional<uint32_t> StoredExtraAttrs(const std::string& hostPath) {
    unsigned char value = 0;
    // A missing attribute fails with another errno, so it reads as never set without consulting
    // the table.
    const ssize_t n = getxattr(hostPath.c_str(), kXattrName, &value, 1);
    if (n == 1) return value;
    if (n < 0 && Unsupported(errno)) {
        const auto key = KeyOf(hostPath);
        if (!key) return std::nullopt;
        const auto it = Fallback().find(*key);
        if (it != Fallback().end()) return it->second;
    }
    return std::nullopt;
}

bool StoreExtraAttrs(const std::string& hostPath, uint32_t attrs) {
    const auto value = static_cast<unsigned char>(attrs);
    if (setxattr(hostPath.c_str(), kXattrName, &value, 1, 0) == 0) return true;
    return Unsupported(errno) && StoreInFallback(KeyOf(hostPath), value);
}

bool StoreExtraAttrs(int fd, uint32_t attrs) {
    const auto value = static_cast<unsigned char>(attrs);
    if (fsetxattr(fd, kXattrName, &value, 1, 0) == 0) return true;
    return Unsupported(errno) && StoreInFallback(KeyOfOpenFile(fd), value);
}

// Skips finding the key when nothing was ever stored in memory.
void ForgetExtraAttrs(const std::string& hostPath) {
    if (Fallback().empty()) return;
    if (const auto key = KeyOf(hostPath)) Fallback().erase(*key);
}

}  // namespace plat::posix::detail

// Windows sharing modes among the files this process holds open, and against
// paths that tests lock: Linux itself lets anyone write or delete an open file.
#pragma once
#include <sys/types.h>

#include <compare>
#include <optional>
#include <string>

namespace plat::posix::detail {

enum Access : unsigned { kRead = 1, kWrite = 2, kDelete = 4 };

struct FileKey {
    dev_t dev;
    ino_t ino;
    auto operator<=>(const FileKey&) const = default;
};
std::optional<FileKey> KeyOf(const std::string& hostPath);
std::optional<FileKey> KeyOfOpenFile(int fd);

// Whether a new use of a file asking for `access` and letting others do
// `share` agrees with every open handle of it and with a test's lock.
bool ShareAllows(const std::optional<FileKey>& key, bool locked, unsigned access, unsigned share);
// The file's key is read from `fd` only when another use of a file needs
// comparing with it: most files are written and closed with no other open.
void RegisterOpen(int fd, unsigned access, unsigned share);
void UnregisterOpen(int fd);

}  // namespace plat::posix::detail

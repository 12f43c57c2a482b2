// The Windows attributes Linux has no bits for (hidden, system, archive),
// kept beside the file so that what is set reads back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat::posix::detail {

// The stored bits, or nullopt when none were ever set on the file.
std::optional<uint32_t> StoredExtraAttrs(const std::string& hostPath);
bool StoreExtraAttrs(const std::string& hostPath, uint32_t attrs);
bool StoreExtraAttrs(int fd, uint32_t attrs);  // the same for an open file
// Called before a file goes away, so that a new file on its inode starts clean.
void ForgetExtraAttrs(const std::string& hostPath);

}  // namespace plat::posix::detail

// The names in a host directory, read straight from the kernel: lookups by
// name list directories often, and the C library's directory streams cost a
// status call and an allocation each time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plat::posix {

// A directory opened for reading, closed when this goes.
struct DirFd {
    explicit DirFd(int descriptor) : fd(descriptor) {}
    ~DirFd();
    int fd;
    DirFd(const DirFd&) = delete;
    DirFd& operator=(const DirFd&) = delete;
};

// Calls `visit` with each name in `hostDir` ("." and ".." included, in the
// file system's order) until it returns true. False when the directory cannot
// be opened or read to its end, unless a visit stopped the listing first.
bool ForEachDirEntry(const std::string& hostDir, const std::function<bool(std::string_view name)>& visit);
// The same over a directory already open, read from its start.
bool ForEachDirEntry(int dirFd, const std::function<bool(std::string_view name)>& visit);

}  // namespace plat::posix

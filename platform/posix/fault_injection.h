// The side of the test hooks that files.cpp consults.
#pragma once
#include <cstddef>
#include <string>

namespace plat::posix::detail {

// Counts one file-system operation; true when the test wants it to fail.
bool OperationFails();
// Counts one write of `count` bytes; the number of bytes to really write.
size_t BytesToWrite(size_t count);
// True when `fullWinPath` (normalised) was locked by a test.
bool IsLocked(const std::string& fullWinPath);

}  // namespace plat::posix::detail

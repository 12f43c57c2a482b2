// Hooks through which tests provoke the failures a real machine produces:
// files held open by other programs, failing operations, full disks.
#pragma once
#include <cstdint>
#include <string>

namespace plat::posix {

// A locked path behaves as a file another process holds open: deleting,
// renaming and opening it for writing fail; reading still works.
void LockPath(const std::string& winPath);
void UnlockPath(const std::string& winPath);
void UnlockAllPaths();

// Every call of files.h that touches the file system (FileHandle's reads,
// writes and seeks included) is one operation. Numbers count from 1 after
// the last ResetFileFaults; 0 turns a fault off. A test can sweep N over a
// whole run by first reading FileOpCount() of a clean run.
void FailFileOpAt(uint64_t n);
// The Nth write (FileHandle::Write, WriteWholeFile, CopyFile) stores only
// part of its bytes, as on a full disk.
void ShortWriteAt(uint64_t n);
uint64_t FileOpCount();
uint64_t FileWriteCount();
void ResetFileFaults();

}  // namespace plat::posix

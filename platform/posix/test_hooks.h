// Hooks through which tests provoke the failures a real machine produces:
// files held open by other programs, failing operations, full disks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/elevation.h"
#include "platform/system.h"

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

// The registry is a text file on drive C:; tests may read it or lock it.
// Values lose leading and trailing blanks there.
std::string RegistryFile();

// StartProgram runs nothing natively; it records each call.
struct StartedProgram {
    std::string file, params, dir;
};
std::vector<StartedProgram> StartedPrograms();
void ClearStartedPrograms();

// Mapped drives are fixed disks without a label unless a test says otherwise
// (removable disks of a multi-disk archive, say).
void SetDriveInfo(char letter, DriveType type, const std::string& label);
void ClearDriveInfo();

// The program's own resources, which only exist natively when a test gives them.
void RegisterModuleResource(const std::string& type, const std::string& name, const std::string& bytes);
void ClearModuleResources();

// The process runs without rights unless a test gives them; a relaunch is
// recorded and answered with the result a test gives (the copy finished
// with exit code 0 by default).
struct Relaunch {
    std::string parameters, currentDir;
};
void SetProcessElevated(bool elevated);
void SetRelaunchResult(RelaunchResult result);
std::vector<Relaunch> Relaunches();
void ResetElevation();

// Files on which the built-in Users group was given modify rights.
bool UsersMayModify(const std::string& winPath);
void ForgetUsersGrants();

// How often the shell was told that file associations changed.
int AssociationChangeNotices();

}  // namespace plat::posix

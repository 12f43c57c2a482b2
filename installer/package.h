// The files of an installation package, named after the installer's own
// executable and lying beside it.
#pragma once
#include <string>

namespace installer {

struct PackageFiles {
    std::string exePath;       // the running installer
    std::string startDir;      // executable's directory, no trailing backslash ("D:" at a root)
    std::string archiveName;   // executable's file name with ".dat"
    std::string archivePath;
    std::string scriptPath;    // executable's path with ".ini"
    std::string readmePath;
    std::string licensePath;
};

// `name` with its extension (if any) replaced by `ext`.
std::string ChangeFileExt(const std::string& name, const std::string& ext);

PackageFiles PackageFilesFor(const std::string& exePath);

}  // namespace installer

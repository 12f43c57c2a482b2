// The values the installer gathers at start and every installer window reads:
// one instance for the life of the process.
#pragma once
#include <string>
#include <vector>

#include "installer/package.h"
#include "installer/profile.h"
#include "installer/script.h"

namespace installer {

struct InstallerSession {
    PackageFiles package;
    SystemDirs dirs;
    InstallProfile profile;
    InstallScript script;
    std::string installDir;                  // chosen when the install button passes its checks
    std::vector<std::string> exclusionList;  // upper-cased top-level directories not to install

    std::string DefaultTarget() const { return dirs.programFilesDir + profile.DefaultDirSuffix; }
};

// Start directory, Program Files directory and script first, then the
// system's folders, then the profile that depends on them.
InstallerSession GatherSession(const std::string& exePath);

}  // namespace installer

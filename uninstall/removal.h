// Removing an installation as its uninstall log lists it.
#pragma once
#include <string>
#include <vector>

#include "uninstall/log_reader.h"

namespace uninstall {

// Where the installation lies, as far as the log's place tells.
struct InstallationPlaces {
    std::string logPath;        // the log's full path
    std::string programsFolder; // the Start menu's Programs folder; its direct
                                // subfolders holding listed files are program groups
};

// Deletes every listed file (clearing read-only first; a file already gone
// counts as removed), then the log, then the directories that are left
// empty: those between a listed file and the installation directory (the
// parent of the log's "UNINST" directory) with that directory itself and
// the log's, and the program groups. A listed directory is never entered or
// removed. Directories are only ever removed when empty. Returns the listed
// files (and the log) that are still there, in log order.
std::vector<std::string> RemoveInstallation(const UninstallLog& log, const InstallationPlaces& places);

}  // namespace uninstall

// Removing an installation as its uninstall log lists it. The log is only
// believed as far as an installation could have made what it lists.
#pragma once
#include <string>
#include <vector>

#include "uninstall/log_reader.h"

namespace uninstall {

// Where the installation lies, as far as the log's place tells, and the
// shell's folders that hold its shortcuts.
struct InstallationPlaces {
    std::string logPath;                        // the log's full path
    std::vector<std::string> programsFolders;   // the Start menu's Programs folders, the user's and all users'
    std::vector<std::string> desktopFolders;    // the desktops, the user's and all users'
};

// The installation directory ("D:" for a drive's root): the folder that
// holds the log's "UNINST", when no junction, link or mount point leads
// there; "" otherwise.
std::string OwnInstallationDir(const InstallationPlaces& places);

// What becomes of one listed file.
enum class Verdict {
    Delete,    // the installation made it
    Keep,      // a results file: the student's work stays
    Refuse,    // outside what an installation makes, or reached through a link
};

// A listed file is the installation's when it lies below the installation
// directory (the folder holding the log's "UNINST"), or is a ".lnk" file in
// a program group (a folder right inside a Programs folder) or on a desktop;
// no component of its path may be a junction, symbolic link or mount point.
// Every results file ("Results.vro") is kept wherever it lies.
Verdict JudgeListedFile(const std::string& path, const InstallationPlaces& places);

// Deletes every file judged the installation's (clearing read-only first; a
// file already gone counts as removed), then the log, then the directories
// that are left empty: those between a deleted file and the installation
// directory with that directory itself and the log's, and the program groups
// of deleted shortcuts. A listed directory is never entered or removed.
// Returns what is still there, in log order: the files kept, refused or not
// deleted (and the log when it stayed).
std::vector<std::string> RemoveInstallation(const UninstallLog& log, const InstallationPlaces& places);

}  // namespace uninstall

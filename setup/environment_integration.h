// Ties the setup program to the environment: finds its executable, prepares
// its directory, associates .pas files with it and links working directories to it.
#pragma once
#include <string>

#include "setup/settings.h"

namespace setup {

// The first existing candidate for the environment's executable, or "".
std::string FindEnvironmentExe(const std::string& programDir);

// Copies the marker file to the environment's directory when missing there and
// gives that directory a results file when it has none with a record. Throws
// EInOutError when that results file cannot be created.
void UpdateEnvironmentStatus(const Settings& settings);

// The shell's open command for a file with the executable `exe`:
// "\"" + exe + "\" \"%1\"".
std::string OpenCommand(const std::string& exe);

// Writes the six association values, then tells the shell so that icons and
// "Open with" change at once; stops silently at the first failure.
void AssociateFileType(const std::string& ext, const std::string& dir, const std::string& exeName,
                       const std::string& description);

// Puts "Vireo.lnk" to the program's environment into an existing working directory.
void CreateWorkDirShortcut(const std::string& workDir, const std::string& programDir);

}  // namespace setup

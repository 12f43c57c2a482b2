// Moving one unpacked file from the staging directory to its place.
#pragma once
#include <string>

#include "installer/copying_state.h"
#include "installer/session.h"

namespace installer {

// installation directory + "\TEMP"
std::string StagingDir(const InstallerSession& s);

// Places the staged file with the relative name `name`, as the engine wrote
// it below the staging directory (a name with a drive, a root, ".." or a
// device is listed as not created and touches nothing): excluded
// top-level directories stay staged, SYSTEM\ files go to the system
// directory unless the one there is as new, the user's protected files are
// never replaced, and a file that cannot be replaced is retried with the
// user and otherwise listed as a failure.
void PlaceFile(InstallerSession& s, CopyingState& state, const std::string& name);

}  // namespace installer

// What the copying phase has done so far: the basis of the uninstall log,
// of the completion report, and of the undoing after a read error.
#pragma once
#include <string>
#include <vector>

#include "installer/copying_messages.h"

namespace installer {

// The progress bar runs to 100 for the unpacking, then this much per shortcut.
inline constexpr int kProgressPerShortcut = 5;

struct CopyingState {
    // The header line first, then every installed file and shortcut.
    std::vector<std::string> uninstallList;
    messages::FailureLists failures;
    // Protected files of the user that existed and were left in place: they
    // are in the uninstall list, but undoing must not delete them.
    std::vector<std::string> keptUserFiles;
    bool completed = false;
};

}  // namespace installer

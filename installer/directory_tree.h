// Removal of a whole directory tree, as far as it goes.
#pragma once
#include <string>

namespace installer {

// Deletes every file below `dir` and then the directories themselves; a file
// that cannot be deleted (a read-only one, say) stays, and so do the
// directories above it.
void DeleteDirectoryTree(const std::string& dir);

}  // namespace installer

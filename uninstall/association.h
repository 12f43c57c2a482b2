// The association of Pascal files with the environment, which the setup
// program writes into the registry: it goes with the installation it names.
#pragma once
#include <string>

namespace uninstall {

// Removes the association of the extension pas when it still opens files
// with `installDir`'s Vireo.exe; one that names another program, or that the
// user changed, stays. Failures are silent, as the writing was.
void RemoveFileAssociation(const std::string& installDir);

}  // namespace uninstall

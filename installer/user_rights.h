// Students work without administrator rights, yet the setup program and the
// environment write the settings and results files beside themselves in the
// installation directory. Those files, and only those (the directory holds
// executables), are opened to the Users group.
#pragma once

#include "installer/copying_messages.h"
#include "installer/session.h"

namespace installer {

// Every protected user file present in the installation directory; a file
// whose rights cannot be changed goes into the failures.
void OpenUserFilesToUsers(const InstallerSession& s, messages::FailureLists& failures);

}  // namespace installer

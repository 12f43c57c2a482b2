// The product's entry in Windows' list of installed programs ("Apps and
// features", "Programs and Features"), where a teacher or an administrator
// looks for it and starts the uninstall program.
#pragma once
#include <string>
#include <vector>

#include "installer/session.h"
#include "platform/registry.h"

namespace installer {

inline constexpr const char* kUninstallKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZOLT";
inline constexpr const char* kUninstallStringValue = "UninstallString";

// The machine's list after an elevated installation, the account's otherwise.
plat::RegRoot RegistrationRoot(bool elevated);

// The uninstall command: the uninstall shortcut's target, quoted, and its
// arguments (the quoted log path).
std::string UninstallCommand(const InstallProfile& p);

// Registers the completed installation, whose installed files (and
// shortcuts) are `installed`. Nothing is registered when the package
// brought no uninstall program, as no shortcut is made to a missing target.
// false when the entry could not be written.
bool RegisterInstallation(const InstallerSession& s, const std::vector<std::string>& installed);

}  // namespace installer

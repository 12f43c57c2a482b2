// The installer window's messages, composed from the profile.
#pragma once
#include <string>

#include "installer/profile.h"

namespace installer::messages {

std::string MissingArchive(const InstallProfile& p, const std::string& archiveName);
std::string PreviousInstallation(const InstallProfile& p);
std::string EmptyDirectory(const InstallProfile& p);
std::string CannotCreateDirectory(const InstallProfile& p, const std::string& dir);
std::string DirectoryNotWritable(const InstallProfile& p, const std::string& dir);
std::string CloseQuestion(const InstallProfile& p);

// Before the profile is loaded: the command line and the rights.
std::string BadCommandLine(const std::string& argument);
std::string AdministratorRightsNeeded();

}  // namespace installer::messages

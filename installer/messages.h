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

}  // namespace installer::messages

// System queries.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

std::string ModuleFileName();                  // full path of the running executable
// Without the program name; on Windows split as platform/parameters.h says.
std::vector<std::string> CommandLineArgs();
std::optional<std::string> UserName();         // login name
std::optional<std::string> ShortPathName(const std::string& path);  // 8.3 form

enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Remote, CdRom, RamDisk };
DriveType GetDriveType(const std::string& root);   // root like "A:\"
std::optional<std::string> VolumeLabel(const std::string& root);

// The bytes of a resource of the program's own module, or nullopt.
struct ResourceBytes { const unsigned char* data; size_t size; };
std::optional<ResourceBytes> FindModuleResource(const std::string& type, const std::string& name);

}  // namespace plat

/*
 * Answers Windows system queries from the host and from one function-local SystemState. The
 * executable's path comes from /proc/self/exe mapped to a Windows path, and the user name comes
 * from the environment or the password database, converted to CP1251. Drive types, labels,
 * arguments and module resources come from the state that the posix hooks fill and clear. A drive
 * letter must map to a host directory before its stored info counts. A mapped drive without stored
 * info is a fixed disk with an empty label.
 */
#include "platform/system.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/posix/command_line.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/test_hooks.h"

namespace plat {
namespace {

struct DriveInfo {
    DriveType type;
    std::string label;
};

struct SystemState {
    std::vector<std::string> args;
    std::map<char, DriveInfo> drives;
    // Keyed by upper-cased type and name, so lookups ignore ASCII case; values are the resource's
    // raw bytes.
    std::map<std::pair<std::string, std::string>, std::string> resources;
};

SystemState& State() {
    static SystemState state;
    return state;
}

// The drive a root such as "A:\" names, upper-cased, or 0.
char DriveOfRoot(const std::string& root) {
    if (root.size() < 2 || root[1] != ':') return 0;
    // Example: "c:\" gives 'C'; "1:\" passes the colon test but '1' is outside A to Z, so it gives
    // 0.
    const char letter = AsciiUpper(root.substr(0, 1))[0];
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

}  // namespace

std::string ModuleFileName() {
    char buf[PATH_MAX];
    // readlink writes no terminator, so the string is built from n; an executable outside every
    // mapped drive yields an empty name.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return posix::WindowsPathOf(std::string(buf, static_cast<size_t>(n))).value_or("");
}

std::vector<std::string> CommandLineArgs() { return State().args; }

std::optional<std::string> UserName() {
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return Utf8ToCp1251(v);
    if (const passwd* pw = getpwuid(geteuid())) return Utf8ToCp1251(pw->pw_name);
    return std::nullopt;
}

// Host file systems have no 8.3 names; the long name serves.
std::optional<std::string> ShortPathName(const std::string& path) {
    if (!FileExists(path) && !DirectoryExists(path)) return std::nullopt;
    return path;
}

DriveType GetDriveType(const std::string& root) {
    const char drive = DriveOfRoot(root);
    if (!drive || !posix::HostDirOfDrive(drive)) return DriveType::NoRootDir;
    const auto it = State().drives.find(drive);
    return it != State().drives.end() ? it->second.type : DriveType::Fixed;
}

std::optional<std::string> VolumeLabel(const std::string& root) {
    const char drive = DriveOfRoot(root);
    if (!drive || !posix::HostDirOfDrive(drive)) return std::nullopt;
    const auto it = State().drives.find(drive);
    return it != State().drives.end() ? it->second.label : std::string();
}

std::optional<ResourceBytes> FindModuleResource(const std::string& type, const std::string& name) {
    const auto& resources = State().resources;
    const auto it = resources.find({AsciiUpper(type), AsciiUpper(name)});
    if (it == resources.end()) return std::nullopt;
    // The bytes point into the stored string, so they last only until that resource is registered
    // again or cleared.
    return ResourceBytes{reinterpret_cast<const unsigned char*>(it->second.data()), it->second.size()};
}

namespace posix {

void SetCommandLine(int argc, const char* const* argv) {
    auto& args = State().args;
    args.clear();
    // argv[0] is skipped, so the list holds only the parameters, each converted from UTF-8 to
    // CP1251.
    for (int i = 1; i < argc; ++i) args.push_back(Utf8ToCp1251(argv[i]));
}

void SetDriveInfo(char letter, DriveType type, const std::string& label) {
    State().drives[AsciiUpper(std::string(1, letter))[0]] = {type, label};
}
void ClearDriveInfo() { State().drives.clear(); }

// Resource names are matched as Windows matches string names: upper-cased.
void RegisterModuleResource(const std::string& type, const std::string& name, const std::string& bytes) {
    State().resources[{AsciiUpper(type), AsciiUpper(name)}] = bytes;
}
void ClearModuleResources() { State().resources.clear(); }

std::string RegistryFile() { return "C:\\Windows\\registry.ini"; }

}  // namespace posix
}  // namespace plat

/*
 * Thin wrappers over Win32 queries about the running program and the machine: its module path,
 * arguments, user name, short path names, drive types, volume labels and resources embedded in the
 * executable. Each converts its strings through Wide and Narrow, and a failure shows up as an
 * empty string or nullopt.
 */
#include "platform/system.h"

#include "platform/parameters.h"
#include "platform/win32/wide.h"
#include "platform/win32/win.h"

namespace plat {

using win32::Narrow;
using win32::Wide;

std::string ModuleFileName() {
    wchar_t buf[MAX_PATH * 2];
    // On failure GetModuleFileNameW returns 0, and the result is then an empty string.
    const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH * 2);
    return Narrow(std::wstring(buf, n));
}

std::vector<std::string> CommandLineArgs() {
    std::vector<std::string> args = SplitParameters(Narrow(GetCommandLineW()));
    if (!args.empty()) args.erase(args.begin());   // the program's name
    return args;
}

std::optional<std::string> UserName() {
    wchar_t buf[300];
    DWORD size = 300;
    // The size is counted in characters; a name that does not fit fails like any other error.
    if (!GetUserNameW(buf, &size)) return std::nullopt;
    return Narrow(buf);
}

std::optional<std::string> ShortPathName(const std::string& path) {
    const std::wstring wide = Wide(path);
    // The first call passes no buffer and returns the size needed, terminator included; the second
    // returns the length without the terminator. For "C:\PROGRA~1" that is 12, then 11. A second
    // result not below n means the name grew in between, so nullopt follows.
    const DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring buf(n, L'\0');
    const DWORD len = GetShortPathNameW(wide.c_str(), buf.data(), n);
    if (len == 0 || len >= n) return std::nullopt;
    buf.resize(len);
    return Narrow(buf);
}

// The enumeration follows the DRIVE_* constants in order.
static_assert(static_cast<UINT>(DriveType::NoRootDir) == DRIVE_NO_ROOT_DIR &&
              static_cast<UINT>(DriveType::Removable) == DRIVE_REMOVABLE &&
              static_cast<UINT>(DriveType::RamDisk) == DRIVE_RAMDISK);
DriveType GetDriveType(const std::string& root) {
    const UINT t = GetDriveTypeW(Wide(root).c_str());
    // Codes up to DRIVE_RAMDISK are cast directly, relying on the order checked above; anything
    // larger becomes Unknown.
    return t <= DRIVE_RAMDISK ? static_cast<DriveType>(t) : DriveType::Unknown;
}

std::optional<std::string> VolumeLabel(const std::string& root) {
    wchar_t label[MAX_PATH + 1];
    if (!GetVolumeInformationW(Wide(root).c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return std::nullopt;
    return Narrow(label);
}

std::optional<ResourceBytes> FindModuleResource(const std::string& type, const std::string& name) {
    // FindResourceW takes the name before the type, and a null module means the running
    // executable.
    const HRSRC res = FindResourceW(nullptr, Wide(name).c_str(), Wide(type).c_str());
    if (!res) return std::nullopt;
    const HGLOBAL loaded = LoadResource(nullptr, res);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    // The bytes are not copied; they point into the loaded image of the executable.
    return ResourceBytes{static_cast<const unsigned char*>(data), SizeofResource(nullptr, res)};
}

}  // namespace plat

/*
 * Finds Program Files through injectable probes, so the search can run against any registry value
 * and any directory test. The overload without parameters wires the probes to the real registry
 * and file system.
 */
#include "installer/program_files.h"

#include "platform/files.h"
#include "platform/registry.h"

namespace installer {

std::string FindProgramFilesDir(const ProgramFilesProbes& probes) {
    if (auto fromRegistry = probes.registryValue(); fromRegistry && !fromRegistry->empty())
        return *fromRegistry;
    // Each drive is probed with a trailing backslash but returned without one; A: and B: are never
    // tried.
    for (char drive = 'C'; drive <= 'Z'; ++drive)
        if (probes.directoryExists(std::string(1, drive) + ":\\Program Files\\"))
            return std::string(1, drive) + ":\\Program Files";
    for (char drive = 'C'; drive <= 'Z'; ++drive)
        if (probes.directoryExists(std::string(1, drive) + ":\\")) return std::string(1, drive) + ":";
    return "";
}

std::string FindProgramFilesDir() {
    return FindProgramFilesDir({
        [] {
            return plat::RegReadString(plat::RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                       "ProgramFilesDir");
        },
        [](const std::string& dir) { return plat::DirectoryExists(dir); },
    });
}

}  // namespace installer

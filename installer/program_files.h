// Where the Program Files directory is: the registry's word first, then the
// first drive that has one, then the first drive that exists at all.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace installer {

struct ProgramFilesProbes {
    std::function<std::optional<std::string>()> registryValue;
    std::function<bool(const std::string& dir)> directoryExists;
};

// Without a trailing backslash; "" when nothing is found.
std::string FindProgramFilesDir(const ProgramFilesProbes& probes);
// The same on the running system.
std::string FindProgramFilesDir();

}  // namespace installer

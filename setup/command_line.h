// The setup program's parameters: "-FAST" runs the start-up work and ends;
// an existing directory holds the shared copy of the settings.
#pragma once
#include <string>
#include <vector>

namespace setup {

struct CommandLine {
    bool fast = false;
    std::string sharedDir;   // without a trailing backslash; "" when none
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace setup

// The uninstall program: one argument, the uninstall log's path.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "uninstall/log_reader.h"

namespace uninstall {

struct LoadedLog {
    std::string path;   // full path
    UninstallLog log;
};

// The log named by the arguments (an unquoted path with blanks arrives in
// pieces and is joined again; a relative one is taken against
// `currentDir`), read and checked. When it cannot be used the user is told
// why in an error box and the result is empty.
std::optional<LoadedLog> LoadLogFromArguments(const std::vector<std::string>& args, const std::string& currentDir);

// Gets administrator rights as the installer does, reads the command line,
// asks, removes, reports; the process exit code (0 when the window was
// shown, 1 when the log was refused or the rights were declined).
int RunUninstaller();

}  // namespace uninstall

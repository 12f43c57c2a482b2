/*
 * Scans the arguments. A case-insensitive "-FAST" sets fast mode. Any argument naming an existing
 * directory becomes the shared directory, with the last such argument winning and one trailing
 * backslash dropped.
 */
#include "setup/command_line.h"

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"

namespace setup {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    for (const std::string& arg : args) {
        if (plat::SameTextAscii(arg, "-FAST"))
            result.fast = true;
        else if (plat::DirectoryExists(arg))
            result.sharedDir = arg.ends_with('\\') ? arg.substr(0, arg.size() - 1) : arg;
    }
    return result;
}

}  // namespace setup

// The installation script: an optional INI file beside the installer that
// overrides the proposed target and switches parts of the installation.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace installer {

inline constexpr int kMaxExcludeDirs = 20;

struct InstallScript {
    std::string InstallDir;     // %PROGRAMFILESDIR% already expanded
    bool AutoRun = false;
    bool SelectDialog = true;
    bool FinalMessage = true;
    bool StartMenu = true;
    bool Desktop = true;
    bool Run = true;
    std::string Params;         // macros expanded at the start of copying
    std::vector<std::string> ExcludeDirs;   // at most kMaxExcludeDirs, in key order
};

// A whole (optionally signed) 32-bit decimal integer, or nullopt: "yes" or "1x" are
// not integers and leave a boolean at its default.
std::optional<int> ParseIniInteger(const std::string& text);

// Defaults when the file is missing; a failure while reading keeps what was
// read so far and defaults for the rest.
InstallScript LoadInstallScript(const std::string& path, const std::string& programFilesDir);

}  // namespace installer

// The installer's path macros: plain text replacement, ASCII letters matched
// without regard to case, inserted text never searched again.
#pragma once
#include <string>

namespace installer {

inline constexpr const char* kMacroInstallDir = "%INSTALLDIR%";
inline constexpr const char* kMacroStartDir = "%STARTDIR%";
inline constexpr const char* kMacroProgramFilesDir = "%PROGRAMFILESDIR%";

std::string ReplaceFirstNoCase(const std::string& text, const std::string& macro, const std::string& value);
std::string ReplaceAllNoCase(const std::string& text, const std::string& macro, const std::string& value);

// `installDir` without a trailing backslash.
std::string ExpandInstallDir(const std::string& text, const std::string& installDir);
// A bare drive ("D:") is inserted as its root ("D:\").
std::string ExpandStartDir(const std::string& text, const std::string& startDir);
// Only the first occurrence: the value is expanded once, when the script is read.
std::string ExpandProgramFilesDir(const std::string& text, const std::string& programFilesDir);

// The final program's parameters: the script's Params when they are non-empty
// after expansion and trimming, otherwise the profile's own.
std::string ResolveFinalParams(const std::string& scriptParams, const std::string& profileParams,
                               const std::string& installDir, const std::string& startDir);

}  // namespace installer

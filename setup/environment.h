// The one programming environment the setup program supports, and the names
// of the files it shares with the environment and the task book.
#pragma once

namespace setup {

inline constexpr const char* kEnvDisplayName = "Vireo";
inline constexpr const char* kEnvKeyPrefix = "ZOLT";
inline constexpr int kEnvNumber = 1;
inline constexpr const char* kEnvKey = "ZOLT1";  // prefix followed by the number
inline constexpr const char* kEnvExeName = "Vireo.exe";
inline constexpr const char* kMarkerFile = "loadzolt.dat";
inline constexpr const char* kResultsFileName = "Results.vro";
inline constexpr const char* kShortcutName = "Vireo.lnk";
inline constexpr const char* kDefaultHeaderTail = "|10ZOLT1";

}  // namespace setup

// The setup program's settings: "KV.INI" (shared with the task book),
// "ZOLT.ini" (read by the environment) and the optional shared copy "kv.ini".
#pragma once
#include <string>

#include "setup/results_file.h"

namespace setup {

inline constexpr size_t kNameLimit = 25;

struct Settings {
    std::string programDir;       // with a trailing backslash
    std::string sharedDir;        // without a trailing backslash; "" when none
    std::string workDir;          // without a trailing backslash; "" when none
    std::string lastOwnerName;    // last entry of the owner-name dialog
    std::string exePath;          // the environment's executable, or ""
    std::string userName;
    bool envPresent = false;      // the marker file lies beside the program
    EnvCode heldCode;             // for the program directory's results file
};

// The login name cut to 25 characters, or "ZOLT User" when it is unknown.
std::string CurrentUserName();

// Copies the shared "kv.ini" over the program directory's "KV.INI" when it exists.
void ImportSharedSettings(const Settings& settings);

// Reads "KV.INI"; makes the program directory current. Throws EIniFileError
// when the file exists but cannot be read.
void LoadSettings(Settings& settings);

// Writes everything at close; each file is attempted even when another fails.
void SaveSettings(const Settings& settings);

std::string KvIniPath(const Settings& settings);
std::string ZoltIniPath(const Settings& settings);

}  // namespace setup

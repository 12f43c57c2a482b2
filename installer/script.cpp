/*
 * Reads the install script, an INI file beside the installer, into an InstallScript. Its defaults
 * stay wherever a key is missing or unreadable. Integers are parsed strictly, so stray text never
 * toggles a flag.
 */
#include "installer/script.h"

#include <exception>

#include "installer/macros.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace installer {

std::optional<int> ParseIniInteger(const std::string& text) {
    std::string::size_type i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // An empty string or a lone sign is not a number.
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The cap is checked after each digit, so the accumulator never overflows. 2147483648 is
        // allowed through for "-2147483648", while "+2147483648" fails below.
        if (value > 2147483648LL) return std::nullopt;   // outside a 32-bit integer
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int>(value);
}

namespace {

void ReadBool(const std::string& path, const char* section, const char* key, bool& value) {
    // Any nonzero integer means true; "yes" or a missing key keeps the default.
    if (const auto n = ParseIniInteger(plat::IniReadString(path, section, key, ""))) value = *n != 0;
}

void ReadScriptInto(InstallScript& s, const std::string& path, const std::string& programFilesDir) {
    s.InstallDir = ExpandProgramFilesDir(plat::IniReadString(path, "Main", "InstallDir", ""), programFilesDir);
    ReadBool(path, "Main", "AutoRun", s.AutoRun);
    ReadBool(path, "Main", "SelectDialog", s.SelectDialog);
    ReadBool(path, "Main", "FinalMessage", s.FinalMessage);
    ReadBool(path, "Links", "StartMenu", s.StartMenu);
    ReadBool(path, "Links", "Desktop", s.Desktop);
    ReadBool(path, "Setup", "Run", s.Run);
    s.Params = plat::IniReadString(path, "Setup", "Params", "");
    for (int key = 1; key <= kMaxExcludeDirs; ++key) {
        std::string dir = plat::IniReadString(path, "ExcludeDir", std::to_string(key), "");
        // Keys are read from 1 upwards and the first empty one ends the list, so a gap drops every
        // later entry.
        if (dir.empty()) break;
        s.ExcludeDirs.push_back(std::move(dir));
    }
}

}  // namespace

InstallScript LoadInstallScript(const std::string& path, const std::string& programFilesDir) {
    InstallScript script;
    // A missing script leaves every default in place.
    if (!plat::FileExists(path)) return script;
    try {
        ReadScriptInto(script, path, programFilesDir);
    } catch (const std::exception&) {
        // A damaged script must not stop the installation: what was read stays.
    }
    return script;
}

}  // namespace installer

/*
 * Splits the installer's argument tail into blank-separated words, each of which may be quoted,
 * and sorts them into the silent, relaunch and target-directory options. Parsing stops at the
 * first /D= word, which takes the rest of the line, so RelaunchCommandLine puts its marker in
 * front to keep /D= last. Only the first word that is not understood is kept as the bad argument.
 */
#include "installer/command_line.h"

#include "platform/ascii.h"

namespace installer {

namespace {

constexpr const char* kRelaunchMarker = "/ELEVATED";
constexpr const char* kTargetSwitch = "/D=";
constexpr const char* kSilentSwitches[] = {"/S", "/SILENT", "/VERYSILENT"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A path may come quoted ("/D="C:\A B"" or "/D=C:\A B" in quotes as a whole).
std::string Unquoted(std::string s) {
    // At most one quote is stripped from each end, and a lone quote becomes empty.
    if (!s.empty() && s.front() == '"') s.erase(0, 1);
    if (!s.empty() && s.back() == '"') s.pop_back();
    return s;
}

bool StartsWithTargetSwitch(const std::string& s) {
    return s.size() >= 3 && plat::AsciiUpper(s.substr(0, 3)) == kTargetSwitch;
}

bool IsSilentSwitch(const std::string& arg) {
    for (const char* s : kSilentSwitches)
        if (plat::AsciiUpper(arg) == s) return true;
    return false;
}

}  // namespace

ParsedCommandLine ParseInstallerCommandLine(const std::string& tail) {
    ParsedCommandLine parsed;
    std::size_t i = 0;
    while (i < tail.size()) {
        if (IsBlank(tail[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const bool quoted = tail[i] == '"';
        // A quoted word ends just past its closing quote, so in "\"/D=C:\A B\" /S" the first word
        // is the whole quoted text; an unclosed quote runs to the end of the line.
        i = quoted ? tail.find('"', i + 1) : tail.find_first_of(" \t", i);
        i = i == std::string::npos ? tail.size() : i + (quoted ? 1 : 0);
        const std::string arg = Unquoted(tail.substr(start, i - start));
        if (StartsWithTargetSwitch(arg)) {
            // The rest of the line is the path, blanks and all.
            parsed.options.targetDir = Unquoted(plat::Trim(quoted ? arg.substr(3) : tail.substr(start + 3), " \t"));
            if (parsed.options.targetDir.empty() && parsed.badArgument.empty()) parsed.badArgument = arg;
            break;
        }
        if (IsSilentSwitch(arg)) parsed.options.silent = true;
        else if (IsRelaunchMarker(arg)) parsed.options.relaunched = true;
        else if (parsed.badArgument.empty()) parsed.badArgument = arg;
    }
    return parsed;
}

bool IsRelaunchMarker(const std::string& argument) { return plat::AsciiUpper(argument) == kRelaunchMarker; }

std::string RelaunchCommandLine(const std::string& tail) {
    return tail.empty() ? kRelaunchMarker : std::string(kRelaunchMarker) + " " + tail;
}

}  // namespace installer

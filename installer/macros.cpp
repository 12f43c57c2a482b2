/*
 * Replaces path macros in text, matching ASCII letters without regard to case. It searches an
 * upper-cased copy and copies from the original, so positions found in the copy index the original
 * text.
 */
#include "installer/macros.h"

#include "platform/ascii.h"
#include "platform/path.h"

namespace installer {

namespace {

// Position of `macro` in `text` at or after `from`, ignoring ASCII case.
std::string::size_type FindNoCase(const std::string& upperText, const std::string& macro,
                                  std::string::size_type from) {
    return upperText.find(plat::AsciiUpper(macro), from);
}

}  // namespace

std::string ReplaceFirstNoCase(const std::string& text, const std::string& macro, const std::string& value) {
    const auto at = FindNoCase(plat::AsciiUpper(text), macro, 0);
    // An empty macro or no match returns the text unchanged.
    if (macro.empty() || at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + macro.size());
}

std::string ReplaceAllNoCase(const std::string& text, const std::string& macro, const std::string& value) {
    // Without this guard, an empty macro would match at the same position forever.
    if (macro.empty()) return text;
    const std::string upper = plat::AsciiUpper(text);
    std::string out;
    std::string::size_type from = 0;
    for (auto at = FindNoCase(upper, macro, 0); at != std::string::npos; at = FindNoCase(upper, macro, from)) {
        out.append(text, from, at - from).append(value);
        // Searching resumes after the macro in the original text, so an inserted value is never
        // searched: "a%installdir%b%INSTALLDIR%" with "C:\P" gives "aC:\PbC:\P".
        from = at + macro.size();
    }
    return out.append(text, from, std::string::npos);
}

std::string ExpandInstallDir(const std::string& text, const std::string& installDir) {
    return ReplaceAllNoCase(text, kMacroInstallDir, installDir);
}

std::string ExpandStartDir(const std::string& text, const std::string& startDir) {
    const bool bareDrive = startDir.size() == 2 && startDir[1] == ':';
    return ReplaceAllNoCase(text, kMacroStartDir, bareDrive ? startDir + "\\" : startDir);
}

std::string ExpandProgramFilesDir(const std::string& text, const std::string& programFilesDir) {
    return ReplaceFirstNoCase(text, kMacroProgramFilesDir, programFilesDir);
}

std::string ResolveFinalParams(const std::string& scriptParams, const std::string& profileParams,
                               const std::string& installDir, const std::string& startDir) {
    const std::string own = plat::TrimBlanks(ExpandStartDir(ExpandInstallDir(scriptParams, installDir), startDir));
    // Script Params that are blank after trimming fall back to the profile's, which get only the
    // install directory expanded.
    return own.empty() ? ExpandInstallDir(profileParams, installDir) : own;
}

}  // namespace installer

// Reading the uninstall log the installer leaves behind: the header's four
// texts and the files to remove. The log is outside input (anyone can edit
// it or pass another file), so every path must be a plain full file path
// before anything is deleted on its word.
#pragma once
#include <string>
#include <variant>
#include <vector>

namespace uninstall {

// The header's texts, in the order the installer writes them.
struct UninstallTexts {
    std::string title;             // the window's caption
    std::string question;          // asked before anything is removed
    std::string doneMessage;       // everything was removed
    std::string remainingHeading;  // followed by the files that stayed
};

struct UninstallLog {
    UninstallTexts texts;
    std::vector<std::string> files;   // in log order, '\\' as the only separator
};

// Why a log is refused as a whole; nothing is removed then.
struct LogRefusal {
    enum class Reason { NoHeader, NotAFullFilePath } reason;
    int line = 0;          // 1-based line of the log (counting non-blank lines)
    std::string text;      // the offending line
};

using LogReading = std::variant<UninstallLog, LogRefusal>;

// `bytes` is the whole log file (CP1251, CR LF).
LogReading ReadUninstallLog(const std::string& bytes);

// A drive-letter path "X:\a\b" whose components are all real names: no
// empty component (doubled or trailing separator), none made only of dots
// and blanks ("." and ".." step elsewhere, and Windows drops trailing dots
// and blanks, so ". ." is no name either). '/' separates as '\' does.
bool IsFullFilePath(const std::string& path);

}  // namespace uninstall

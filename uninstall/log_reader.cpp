/*
 * Parses the installer's uninstall log: a header line holding four texts, then one full
 * drive-letter file path per line, normalized to backslashes. ReadUninstallLog splits the bytes
 * with the installer's own line splitter, passes the first line to ReadHeader and each later line
 * to IsFullFilePath, and stops at the first bad line with a LogRefusal giving its 1-based number
 * and text.
 */
#include "uninstall/log_reader.h"

#include <algorithm>
#include <optional>

#include "installer/uninstall_log.h"

namespace uninstall {

namespace {

constexpr char kHeaderSeparator = '|';
constexpr std::size_t kHeaderTexts = 4;

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Each text ends with the separator, the last one too; none may be empty.
std::optional<UninstallTexts> ReadHeader(const std::string& line) {
    std::vector<std::string> texts;
    std::string::size_type start = 0;
    while (start < line.size()) {
        const auto end = line.find(kHeaderSeparator, start);
        // "a|b|c|d|" gives four texts; "a||b|c|d|" stops at the empty second text, and "a|b|c|d"
        // stops because nothing ends the last text. An empty line yields no texts and fails the
        // count check below.
        if (end == std::string::npos || end == start) return std::nullopt;
        texts.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    if (texts.size() != kHeaderTexts) return std::nullopt;
    return UninstallTexts{texts[0], texts[1], texts[2], texts[3]};
}

bool IsDotsAndBlanks(const std::string& component) {
    return component.find_first_not_of(". ") == std::string::npos;
}

}  // namespace

bool IsFullFilePath(const std::string& path) {
    // At least four characters, so a name follows "X:\"; "C:\" alone is refused.
    if (path.size() < 4 || !IsDriveLetter(path[0]) || path[1] != ':' || !IsSeparator(path[2])) return false;
    std::string::size_type start = 3;
    while (true) {
        std::string::size_type end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string component = path.substr(start, end - start);
        if (component.empty() || IsDotsAndBlanks(component)) return false;
        // A trailing separator leaves one more, empty, component, which the check above refuses.
        if (end == path.size()) return true;
        start = end + 1;
    }
}

LogReading ReadUninstallLog(const std::string& bytes) {
    const std::vector<std::string> lines = installer::SplitLogLines(bytes);
    if (lines.empty()) return LogRefusal{LogRefusal::Reason::NoHeader, 1, ""};
    const auto texts = ReadHeader(lines[0]);
    if (!texts) return LogRefusal{LogRefusal::Reason::NoHeader, 1, lines[0]};

    UninstallLog log{*texts, {}};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!IsFullFilePath(lines[i]))
            return LogRefusal{LogRefusal::Reason::NotAFullFilePath, static_cast<int>(i + 1), lines[i]};
        std::string path = lines[i];
        std::replace(path.begin(), path.end(), '/', '\\');
        log.files.push_back(path);
    }
    return log;
}

}  // namespace uninstall

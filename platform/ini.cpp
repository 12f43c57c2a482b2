#include "platform/ini.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"

namespace plat {
namespace {

// Names and values lose the spaces and tabs around them.
std::string TrimBlanks(const std::string& s) { return Trim(s, " \t"); }

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The section a line opens, if it is a header.
std::optional<std::string> SectionOf(const std::string& line) {
    const std::string t = TrimBlanks(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const auto close = t.find(']');
    return TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct KeyLine {
    std::string key, value;
};
// Lines without '=' and comment lines (';' first) hold no key.
std::optional<KeyLine> KeyLineOf(const std::string& line) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    KeyLine kl{TrimBlanks(line.substr(0, eq)), TrimBlanks(line.substr(eq + 1))};
    if (kl.key.empty() || kl.key[0] == ';') return std::nullopt;
    return kl;
}

// The lines of a section's body: [begin, end). The first section of that
// name counts, as for Windows.
struct SectionRange {
    size_t begin, end;
};
std::optional<SectionRange> FindSection(const std::vector<std::string>& lines, const std::string& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i]);
        if (!name || !SameTextAscii(*name, section)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !SectionOf(lines[end])) ++end;
        return SectionRange{i + 1, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<std::string>& lines, SectionRange range, const std::string& key) {
    for (size_t i = range.begin; i < range.end; ++i) {
        const auto kl = KeyLineOf(lines[i]);
        if (kl && SameTextAscii(kl->key, key)) return i;
    }
    return std::nullopt;
}

std::vector<std::string> LoadLines(const std::string& file) {
    const auto text = ReadWholeFile(file);
    return text ? SplitLines(*text) : std::vector<std::string>{};
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// A line break inside a value would end the line early and let the rest of
// the value pose as keys or sections of its own.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// Decimal with an optional sign, or hexadecimal after "$" or "0x"; nothing else.
std::optional<int> ParseInt(const std::string& s) {
    std::string digits = s;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    int base = 10;
    if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits.erase(0, 1);
    } else if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.erase(0, 2);
    }
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(digits.c_str(), &end, base);
    if (errno != 0 || *end != '\0') return std::nullopt;
    const long long value = negative ? -v : v;
    // Hexadecimal spells negative numbers in 32 bits ($FFFFFFFF is -1).
    if (base == 16 && !negative && value > INT_MAX && value <= UINT_MAX) return static_cast<int>(static_cast<unsigned>(value));
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// A stored text as the profile functions return it: one pair of matching
// surrounding quotes goes, so "D:\Edu\ZOLT" gives D:\Edu\ZOLT.
std::string ProfileValue(const std::string& stored) {
    const bool quoted = stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
                        stored.back() == stored.front();
    return quoted ? stored.substr(1, stored.size() - 2) : stored;
}

}  // namespace

std::optional<std::string> IniReadStored(const std::string& file, const std::string& section,
                                         const std::string& key) {
    const auto lines = LoadLines(file);
    const auto range = FindSection(lines, section);
    const auto at = range ? FindKey(lines, *range, key) : std::nullopt;
    if (!at) return std::nullopt;
    return KeyLineOf(lines[*at])->value;
}

std::string IniReadString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& def) {
    const auto stored = IniReadStored(file, section, key);
    return stored ? ProfileValue(*stored) : def;
}

int IniReadInt(const std::string& file, const std::string& section, const std::string& key, int def) {
    const std::string text = IniReadString(file, section, key, "");
    return ParseInt(text).value_or(def);
}

namespace {

// Reads the file's lines, lets `edit` change them and writes them back, all
// or nothing. Never replaces a file that could not be read; it is read
// first, so that a failed existence test cannot pass it off as missing.
template <class Edit>
bool EditLines(const std::string& file, Edit edit) {
    const auto text = ReadWholeFile(file);
    if (!text && FileExists(file)) return false;
    std::vector<std::string> lines = text ? SplitLines(*text) : std::vector<std::string>{};
    if (!edit(lines)) return true;
    // A write cut short (a full disk) must not leave the file cut off, and
    // every other key of it with the file.
    return WriteFileAtomically(file, JoinLines(lines));
}

}  // namespace

bool IniWriteString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    return EditLines(file, [&](std::vector<std::string>& lines) {
        const std::string line = key + "=" + OneLine(value);
        if (const auto range = FindSection(lines, section)) {
            if (const auto at = FindKey(lines, *range, key)) {
                lines[*at] = line;
            } else {
                // After the section's last non-blank line, before blank separators.
                size_t pos = range->end;
                while (pos > range->begin && TrimBlanks(lines[pos - 1]).empty()) --pos;
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), line);
            }
        } else {
            lines.push_back("[" + section + "]");
            lines.push_back(line);
        }
        return true;
    });
}

bool IniDeleteKey(const std::string& file, const std::string& section, const std::string& key) {
    if (!FileExists(file)) return true;
    return EditLines(file, [&](std::vector<std::string>& lines) {
        const auto range = FindSection(lines, section);
        const auto at = range ? FindKey(lines, *range, key) : std::nullopt;
        if (at) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
        return at.has_value();
    });
}

bool IniDeleteSections(const std::string& file, const std::function<bool(const std::string&)>& matches) {
    if (!FileExists(file)) return true;
    return EditLines(file, [&](std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        bool dropping = false;
        for (std::string& line : lines) {
            if (const auto name = SectionOf(line)) dropping = matches(*name);
            if (!dropping) kept.push_back(std::move(line));
        }
        const bool changed = kept.size() != lines.size();
        lines = std::move(kept);
        return changed;
    });
}

std::vector<std::string> IniReadSectionKeys(const std::string& file, const std::string& section) {
    std::vector<std::string> keys;
    const auto lines = LoadLines(file);
    const auto range = FindSection(lines, section);
    if (!range) return keys;
    for (size_t i = range->begin; i < range->end; ++i)
        if (const auto kl = KeyLineOf(lines[i])) keys.push_back(kl->key);
    return keys;
}

}  // namespace plat

/*
 * Builds and writes the uninstall log. A new log is the list joined as CR LF lines. An existing
 * log is read, split and merged with the list's entries after its header, then written back whole
 * through an atomic replacement.
 */
#include "installer/uninstall_log.h"

#include <unordered_set>

#include "platform/files.h"
#include "platform/path.h"

namespace installer {

std::string UninstallHeaderLine(const InstallProfile& p) {
    std::string line;
    // Every text, the last included, is followed by "|", so texts "a" and "b" give "a|b|".
    for (const std::string& text : p.UninstallTexts) line += text + "|";
    return line;
}

std::vector<std::string> SplitLogLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) lines.push_back(bytes.substr(start, end - start));
        // Stepping one byte past the break leaves an empty span between CR and LF, which the end >
        // start test drops.
        start = end + 1;
    }
    return lines;
}

std::string JoinLogLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        if (!line.empty()) bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string> MergeLogLines(std::vector<std::string> existing, const std::vector<std::string>& list) {
    std::unordered_set<std::string> present;
    for (const std::string& line : existing) present.insert(plat::FoldNameCase(line));
    // Index 0 is the list's header and is never merged; the set also drops duplicates within the
    // list itself.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (!list[i].empty() && present.insert(plat::FoldNameCase(list[i])).second) existing.push_back(list[i]);
    return existing;
}

// An earlier installation's log is replaced whole or not at all: cut off,
// it would no longer tell the uninstall program what that one installed.
bool WriteUninstallLog(const std::string& path, const std::vector<std::string>& list) {
    // A read failure on an existing log returns false before anything is written.
    if (!plat::FileExists(path)) return plat::WriteFileAtomically(path, JoinLogLines(list));
    plat::MakeWritable(path);
    const auto bytes = plat::ReadWholeFile(path);
    if (!bytes) return false;
    return plat::WriteFileAtomically(path, JoinLogLines(MergeLogLines(SplitLogLines(*bytes), list)));
}

}  // namespace installer

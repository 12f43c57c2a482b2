/*
 * Stands in for the Windows shell on the host. Fixed profile folders on drive C: are created when
 * asked for, and a name comes back empty if creating fails. Shortcuts are small text files of four
 * CRLF-ended lines. Starting a program or announcing association changes only records the call in
 * function-local statics, which the posix hooks read back and clear.
 */
#include "platform/shell.h"

#include <vector>

#include "platform/files.h"
#include "platform/posix/test_hooks.h"

namespace plat {
namespace {

// The shell's folders of one user profile on drive C:, made when first asked for.
std::string FixedFolder(const std::string& path) { return CreateDirectoryPath(path) ? path : std::string(); }

// A link file: a header line, then target, arguments and working directory,
// one per line.
constexpr const char* kLinkHeader = "[shell link]";

int& AssociationNotices() {
    static int notices = 0;
    return notices;
}

std::vector<posix::StartedProgram>& Started() {
    static std::vector<posix::StartedProgram> started;
    return started;
}

}  // namespace

std::string ProgramsFolder() {
    return FixedFolder("C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
}
std::string DesktopFolder() { return FixedFolder("C:\\Users\\User\\Desktop"); }
std::string CommonProgramsFolder() {
    return FixedFolder("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs");
}
std::string CommonDesktopFolder() { return FixedFolder("C:\\Users\\Public\\Desktop"); }
std::string SystemDirectory() { return FixedFolder("C:\\Windows\\System32"); }

bool CreateShortcut(const std::string& target, const std::string& arguments, const std::string& workingDir,
                    const std::string& linkPath) {
    std::string text = std::string(kLinkHeader) + "\r\n";
    for (const std::string* field : {&target, &arguments, &workingDir}) {
        // Line breaks inside a field become spaces, so each field keeps to one line and
        // ReadShortcut still finds exactly four.
        for (char c : *field) text += c == '\r' || c == '\n' ? ' ' : c;
        text += "\r\n";
    }
    return WriteWholeFile(linkPath.substr(0, 199), text);
}

std::optional<ShortcutInfo> ReadShortcut(const std::string& linkPath) {
    const auto text = ReadWholeFile(linkPath);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text->size()) {
        const size_t end = text->find("\r\n", start);
        // Text after the last CRLF is dropped, so a file missing its final CRLF gives three lines
        // and is rejected below.
        if (end == std::string::npos) break;
        lines.push_back(text->substr(start, end - start));
        start = end + 2;
    }
    // Example: "[shell link]", "C:\V.exe", an empty arguments line and an empty directory line
    // give four lines and a ShortcutInfo with two empty fields.
    if (lines.size() != 4 || lines[0] != kLinkHeader) return std::nullopt;
    return ShortcutInfo{lines[1], lines[2], lines[3]};
}

void NotifyAssociationsChanged() { ++AssociationNotices(); }

bool StartProgram(const std::string& file, const std::string& params, const std::string& dir) {
    Started().push_back({file, params, dir});
    // The call is recorded even when the file is missing; the result only tells whether it exists.
    return FileExists(file);
}

namespace posix {

// Returned by value, so later starts or a clear do not change what a caller already holds.
std::vector<StartedProgram> StartedPrograms() { return Started(); }
void ClearStartedPrograms() { Started().clear(); }
int AssociationChangeNotices() { return AssociationNotices(); }

}  // namespace posix
}  // namespace plat

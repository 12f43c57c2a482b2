/*
 * Splits a text file into lines and joins hard-wrapped lines into paragraphs. Each ordinary line
 * is appended, trimmed, to the paragraph in progress, and break lines close it. An empty line adds
 * an empty entry so the viewer shows a blank row.
 */
#include "installer/text_reflow.h"

#include "installer/macros.h"
#include "platform/ascii.h"
#include "platform/path.h"

namespace installer {

std::vector<std::string> SplitTextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        // A CR followed by LF counts as one break, so "a\r\nb" gives two lines, while "a\n\rb"
        // gives three with an empty middle one.
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

namespace {

bool IsBreakLine(const std::string& line) {
    if (line.empty()) return true;
    const std::string trimmed = plat::TrimBlanks(line);
    if (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '*')) return true;
    return plat::AsciiUpper(trimmed.substr(0, 9)) == "COPYRIGHT";
}

}  // namespace

std::vector<std::string> ReflowParagraphs(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::string paragraph;
    for (const std::string& line : lines) {
        if (IsBreakLine(line)) {
            if (!paragraph.empty()) out.push_back(paragraph);
            if (line.empty()) out.emplace_back();
            paragraph = line;
        } else if (paragraph.empty()) {
            paragraph = line;
        } else {
            paragraph.append(1, ' ').append(plat::TrimBlanks(line));
        }
    }
    if (!paragraph.empty()) out.push_back(paragraph);
    return out;
}

}  // namespace installer

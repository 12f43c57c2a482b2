// Re-flow of plain-text paragraphs for a word-wrapping viewer: hard-wrapped
// lines of a paragraph are joined so the viewer can wrap them to its width.
#pragma once
#include <string>
#include <vector>

namespace installer {

// Lines of a text file; CR LF, LF and CR all end a line.
std::vector<std::string> SplitTextLines(const std::string& bytes);

// An empty line, a list item ("-" or "*" after leading blanks) or a line
// starting with the word COPYRIGHT (any case) starts a new paragraph; an
// empty line also stays visible. Other lines join the paragraph with one blank.
std::vector<std::string> ReflowParagraphs(const std::vector<std::string>& lines);

}  // namespace installer

#include <gtest/gtest.h>

#include "installer/text_reflow.h"

using namespace installer;
using Lines = std::vector<std::string>;

TEST(TextReflow, ParagraphsListItemsCopyrightAndEmptyLines) {
    struct Case {
        const char* name;
        Lines input;
        Lines expected;
    };
    // A joined line loses its leading blanks and gains one space, so "  goes on" after "First
    // line" gives "First line goes on". A blank-only line joins as empty text, giving the two
    // spaces in "a  b"; after an empty line it opens a paragraph instead, keeping its blanks.
    const Case cases[] = {
        {"hard-wrapped paragraphs", {"First line", "  goes on", "", "Second", "para"},
         {"First line goes on", "", "Second para"}},
        {"list items keep one item per line",
         {"Items:", "- one", "  continued", "- two", "* three", "  more"},
         {"Items:", "- one continued", "- two", "* three more"}},
        {"indented item marker is still an item", {"text", "   - item"}, {"text", "   - item"}},
        {"copyright in any case", {"Some text", "copyright 2026", "next"},
         {"Some text", "copyright 2026 next"}},
        {"CoPyRiGhT after blanks", {"x", "  CoPyRiGhT (c)"}, {"x", "  CoPyRiGhT (c)"}},
        {"two empty lines stay two", {"a", "", "", "b"}, {"a", "", "", "b"}},
        {"leading empty line", {"", "a"}, {"", "a"}},
        {"a blank-only line joins", {"a", "   ", "b"}, {"a  b"}},
        {"a blank-only line opens a paragraph", {"", "  ", "b"}, {"", "   b"}},
        {"first line keeps its indentation", {"   Indented", "   next"}, {"   Indented next"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReflowParagraphs(c.input), c.expected) << c.name;
}

TEST(TextReflow, SplitsOnEveryLineEnd) {
    // A CR LF pair counts as one break, and a trailing line end adds no empty last line; empty
    // input gives no lines.
    EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(""), Lines{});
}

/*
 * Tests of component selection: which chooser boxes start checked given the script's exclusions,
 * that the chooser needs at least one checked item, and how the exclusion list is built from
 * cleared components followed by script entries.
 */
#include <gtest/gtest.h>

#include "installer/components.h"

using namespace installer;
using Lines = std::vector<std::string>;

namespace {

// Script entries match an item's second field without regard to case, so "doc" clears the Docs
// item. The exclusion list holds that field upper-cased.
ComponentTable Table() {
    ComponentTable t;
    t.Caption = "Components";
    t.Items = {{"Samples", "Samples"}, {"Docs", "DOC"}, {"Tools", "tools"}};
    return t;
}

}  // namespace

TEST(Components, ScriptExclusionsStartUnchecked) {
    EXPECT_EQ(InitialComponentChecks(Table(), {"doc", "OTHER"}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(InitialComponentChecks(ComponentTable{}, {"DOC"}), std::vector<bool>{});
}

TEST(Components, OkNeedsOneCheckedItem) {
    EXPECT_TRUE(ChooserAcceptable({false, true, false}));
    EXPECT_FALSE(ChooserAcceptable({false, false, false}));
}

TEST(Components, ExclusionListHasClearedComponentsThenForeignScriptEntriesUpperCased) {
    struct Case {
        const char* name;
        std::vector<bool> checks;
        Lines excludeDirs;
        Lines expected;
    };
    // In the third case "Doc" names the cleared Docs component, so DOC appears only once, from the
    // component, and only MISC is added from the script.
    const Case cases[] = {
        {"all checked, no script entries", {true, true, true}, {}, {}},
        {"cleared components first", {false, true, false}, {"Extra"}, {"SAMPLES", "TOOLS", "EXTRA"}},
        {"script entry naming a component is not repeated", {true, false, true}, {"Doc", "misc"}, {"DOC", "MISC"}},
        {"re-checked component is installed", {true, true, true}, {"DOC"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildExclusionList(Table(), c.checks, c.excludeDirs), c.expected) << c.name;
    EXPECT_EQ(BuildExclusionList(ComponentTable{}, {}, {"samples", "a b"}), (Lines{"SAMPLES", "A B"}));
}

/*
 * Keeps the chooser's check states parallel to the component table's items, by index. It then
 * turns those checks and the script's exclude list into upper-cased directory names to skip.
 * Comparisons ignore ASCII case.
 */
#include "installer/components.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/path.h"

namespace installer {

namespace {

bool ContainsNoCase(const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return plat::SameTextAscii(s, name); });
}

bool NamesComponent(const ComponentTable& table, const std::string& dir) {
    return std::any_of(table.Items.begin(), table.Items.end(),
                       [&](const ComponentEntry& c) { return plat::SameTextAscii(c.Directory, dir); });
}

}  // namespace

std::vector<bool> InitialComponentChecks(const ComponentTable& table, const std::vector<std::string>& excludeDirs) {
    std::vector<bool> checks;
    // There is one check per item, in table order; a component whose directory is in excludeDirs
    // starts unchecked.
    for (const ComponentEntry& c : table.Items) checks.push_back(!ContainsNoCase(excludeDirs, c.Directory));
    return checks;
}

bool ChooserAcceptable(const std::vector<bool>& checks) {
    return std::find(checks.begin(), checks.end(), true) != checks.end();
}

std::vector<std::string> BuildExclusionList(const ComponentTable& table, const std::vector<bool>& checks,
                                            const std::vector<std::string>& excludeDirs) {
    std::vector<std::string> list;
    // Indexes past the shorter list are ignored, so an empty checks vector leaves out no
    // component.
    for (std::size_t i = 0; i < table.Items.size() && i < checks.size(); ++i)
        if (!checks[i]) list.push_back(plat::AsciiUpper(table.Items[i].Directory));
    for (const std::string& dir : excludeDirs)
        if (!NamesComponent(table, dir)) list.push_back(plat::AsciiUpper(dir));
    return list;
}

}  // namespace installer

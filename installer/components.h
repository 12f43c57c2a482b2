// The component chooser's rules, apart from its window: which boxes start
// checked, when OK may be pressed, and which top-level directories are then
// left out of the installation.
#pragma once
#include <string>
#include <vector>

#include "installer/profile.h"

namespace installer {

// Every component is checked except those the script already excludes.
std::vector<bool> InitialComponentChecks(const ComponentTable& table, const std::vector<std::string>& excludeDirs);

// OK needs at least one checked component.
bool ChooserAcceptable(const std::vector<bool>& checks);

// Upper-cased directories not to install: the unchecked components' first,
// then the script's entries that name no component directory.
std::vector<std::string> BuildExclusionList(const ComponentTable& table, const std::vector<bool>& checks,
                                            const std::vector<std::string>& excludeDirs);

}  // namespace installer

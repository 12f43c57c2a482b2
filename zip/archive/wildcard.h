// Wildcard patterns that select archive members: "?", "*", sets "<a-z>",
// negated sets "<!..>" or "<^..>", and star sets "*<..>".
#pragma once
#include <string>

namespace zip {

enum TMatchResult {
    mrMatch = 1,
    mrPatternEnded = 2,   // the name goes on
    mrNameEnded = 3,      // the pattern goes on, or a star set refused a character
    mrSetRefused = 4,
    mrLiteralDiffers = 5,
    mrMalformedSet = 6,
};

// Both are compared in lower case (ASCII letters only).
TMatchResult Match(const std::string& pattern, const std::string& name);
bool IsMatch(const std::string& pattern, const std::string& name);

}  // namespace zip

/*
 * Table-driven checks of the wildcard matcher's result codes: * and ? wildcards, sets in angle
 * brackets with ranges and ! or ^ negation, letters compared without case, and separate codes for
 * a pattern or name ending early, a literal or set mismatch, and a malformed set.
 */
#include <gtest/gtest.h>

#include "zip/archive/wildcard.h"

using namespace zip;

TEST(Wildcard, ResultCodes) {
    // Per the table, * spans a backslash, but slash and backslash never match each other; a
    // reversed range accepts nothing, and an unclosed or empty set is malformed.
    const struct { const char* pattern; const char* name; TMatchResult result; } cases[] = {
        {"*", "anything.at.all", mrMatch},
        {"*", "", mrMatch},
        {"", "", mrMatch},
        {"", "a", mrPatternEnded},
        {"*.txt", "readme.txt", mrMatch},
        {"*.txt", "README.TXT", mrMatch},
        {"*.TXT", "sub\\a.txt", mrMatch},
        {"*.txt", "a.txt.bak", mrLiteralDiffers},
        {"*.txt", "sub\\dir", mrLiteralDiffers},
        {"sub/*.txt", "sub\\a.txt", mrLiteralDiffers},
        {"xyz*", "xyz", mrMatch},
        {"xyz**", "xyz", mrNameEnded},
        {"xyz?", "xyz", mrNameEnded},
        {"x?z", "xyz", mrMatch},
        {"abc", "abd", mrLiteralDiffers},
        {"ab", "abc", mrPatternEnded},
        {"a*c", "abbbc", mrMatch},
        {"a*b*c", "axbyc", mrMatch},
        {"f<a-c>.doc", "fb.doc", mrMatch},
        {"f<a-c>.doc", "fd.doc", mrSetRefused},
        {"f<!a-c>.doc", "fb.doc", mrSetRefused},
        {"f<^a-c>.doc", "fd.doc", mrMatch},
        {"f<c-a>.doc", "fb.doc", mrSetRefused},
        {"f<xyb>.doc", "fb.doc", mrMatch},
        {"f<ab", "fab.doc", mrMalformedSet},
        {"f<>", "fa", mrMalformedSet},
        {"f<a-", "fa", mrMalformedSet},
        {"f<a->", "fa", mrMalformedSet},
        {"*<0-9>.log", "2024.log", mrMatch},
        {"*<0-9>.log", "a1.log", mrNameEnded},
        {"*<!0-9>.log", "abc.log", mrMatch},
        {"*<!0-9>.log", "ab1.log", mrNameEnded},
        {"*<ab", "aaa", mrMalformedSet},
        {"*<a-", "aaa", mrMalformedSet},
        {"x*<", "xa", mrMalformedSet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Match(c.pattern, c.name), c.result) << c.pattern << " vs " << c.name;
}

TEST(Wildcard, IsMatchMeansResultOne) {
    // IsMatch follows Match: the .bak name, a literal mismatch in the table, is refused.
    EXPECT_TRUE(IsMatch("*.pas", "SAMPLES\\PROG.PAS"));
    EXPECT_FALSE(IsMatch("*.pas", "prog.pas.bak"));
}

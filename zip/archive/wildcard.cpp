/*
 * Matches a name against a pattern of literals, '?', sets such as "<a-z>" (negated by '^' or '!'),
 * and star sets "*<...>" that limit what a star may swallow. Match lowercases both strings;
 * MatchFrom walks them with 1-based positions, and at a star hands the rest to MatchAfterStar,
 * which tries each place the next pattern character could match and calls MatchFrom again there.
 * Results are mr* codes, with kNone meaning not yet decided.
 */
#include "zip/archive/wildcard.h"

#include <bitset>
#include <string_view>

#include "platform/ascii.h"

namespace zip {
namespace {

// 0 while no result has been reached.
constexpr int kNone = 0;

struct StarSet {
    bool negated = false;
    std::bitset<256> members;
    // An empty set refuses nothing; otherwise a character is refused when its membership equals
    // negated, so "*<0-9>" refuses 'a' and "*<^0-9>" refuses '5'.
    bool Refuses(char c) const {
        return members.any() && members.test(static_cast<unsigned char>(c)) == negated;
    }
};

// Positions are 1-based as in the rules; a position past the end holds no
// character.
struct Text {
    std::string_view s;
    int Length() const { return static_cast<int>(s.size()); }
    bool Has(int i) const { return i >= 1 && i <= Length(); }
    char At(int i) const { return Has(i) ? s[static_cast<size_t>(i - 1)] : '\0'; }
    bool Is(int i, char c) const { return Has(i) && At(i) == c; }
    // The start is clamped to the length, so a position past the end gives an empty view.
    std::string_view From(int i) const { return s.substr(static_cast<size_t>(std::min(i - 1, Length()))); }
};

int MatchFrom(std::string_view pattern, std::string_view name);

int MatchAfterStar(Text p, Text t, const StarSet& set) {
    int i = 1;
    int j = 1;
    // Question marks after the star each consume one name character, while extra stars are
    // skipped; a final '?' is left for the loop below.
    while ((j <= t.Length() && i < p.Length() && p.Is(i, '?')) || p.Is(i, '*')) {
        if (p.Is(i, '?')) ++j;
        ++i;
    }
    // The question marks used up the whole name.
    if (j > t.Length()) return mrNameEnded;
    // The pattern ended in stars, so whatever is left of the name matches.
    if (p.Length() > 0 && i > p.Length()) return mrMatch;
    int result = kNone;
    do {
        // A candidate is a name character equal to the next pattern character, or any character
        // where the pattern opens a set; both texts are then rebased to that point.
        if (p.Length() > 0 && p.Has(i) && (p.At(i) == t.At(j) || p.At(i) == '<')) {
            result = MatchFrom(p.From(i), t.From(j));
            p = Text{p.From(i)};
            t = Text{t.From(j)};
            i = j = 1;
        }
        if (j > t.Length()) return mrNameEnded;
        // A star set stops the scan at the first character the star may not swallow.
        if (result != mrMatch && set.Refuses(t.At(j))) return mrNameEnded;
        ++j;
    } while (result != mrMatch && j <= t.Length());
    if (i > p.Length() && j > t.Length()) return mrMatch;
    return result;
}

// Reads the star set whose "*" is at i; leaves i after its ">". False when
// the set has no closing ">".
bool ReadStarSet(const Text& p, int& i, StarSet& set) {
    // Steps over the "*<".
    i += 2;
    if (p.Is(i, '^') || p.Is(i, '!')) {
        set.negated = true;
        ++i;
    }
    while (!p.Is(i, '>')) {
        if (!p.Has(i)) return false;
        // A range sets every code from its first to its last character; a reversed range such as
        // "z-a" sets none.
        if (p.Is(i + 1, '-')) {
            if (!p.Has(i + 2)) return false;
            for (int c = static_cast<unsigned char>(p.At(i)); c <= static_cast<unsigned char>(p.At(i + 2)); ++c)
                set.members.set(static_cast<size_t>(c));
            i += 2;
        } else {
            set.members.set(static_cast<unsigned char>(p.At(i)));
        }
        ++i;
    }
    ++i;
    return true;
}

// One set at p[i] ("<" there) against the character c; leaves i on the
// set's ">" when it accepts.
int MatchSet(const Text& p, int& i, char c) {
    // Steps over the "<".
    ++i;
    bool negated = false;
    if (p.Is(i, '!') || p.Is(i, '^')) {
        negated = true;
        ++i;
    }
    // An empty set "<>" is malformed.
    if (p.Is(i, '>')) return mrMalformedSet;
    const auto ch = static_cast<unsigned char>(c);
    bool matched = false;
    while (!p.Is(i, '>') && !matched) {
        const int s = i;
        int e = s;
        ++i;
        // A set whose items run to the end of the pattern without ">" is malformed.
        if (i > p.Length()) return mrMalformedSet;
        if (p.Is(i, '-')) {
            ++i;
            e = i;
            if (i > p.Length() || p.Is(i, '>')) return mrMalformedSet;
            ++i;
        }
        if (i > p.Length()) return mrMalformedSet;
        matched = static_cast<unsigned char>(p.At(s)) <= ch && ch <= static_cast<unsigned char>(p.At(e));
    }
    // Refused when no item matched a plain set, or one matched a negated set.
    if (negated == matched) return mrSetRefused;
    // After a match the remaining items are skipped up to ">", so the caller's step moves past the
    // set.
    if (matched) {
        while (p.Has(i) && !p.Is(i, '>')) ++i;
        if (!p.Has(i)) return mrMalformedSet;
    }
    return kNone;
}

int MatchFrom(std::string_view pattern, std::string_view name) {
    const Text p{pattern};
    const Text t{name};
    // A lone star matches any name, the empty one included.
    if (pattern == "*") return mrMatch;
    int result = kNone;
    int i = 1;
    int j = 1;
    while (result == kNone && i <= p.Length()) {
        if (j > t.Length()) {
            // With the name used up, only a final star still matches: "a*" against "a" reaches the
            // star at position 2 with the name ended.
            result = p.Is(i, '*') && i == p.Length() ? mrMatch : mrNameEnded;
        } else if (p.Is(i, '*')) {
            StarSet set;
            // A star set without its ">" is as malformed as a plain set.
            if (p.Is(i + 1, '<') && !ReadStarSet(p, i, set)) return mrMalformedSet;
            result = MatchAfterStar(Text{p.From(i)}, Text{t.From(j)}, set);
        } else if (p.Is(i, '<')) {
            result = MatchSet(p, i, t.At(j));
        } else if (!p.Is(i, '?') && p.At(i) != t.At(j)) {
            result = mrLiteralDiffers;
        }
        ++i;
        ++j;
    }
    // The pattern ran out; it matches only if the name did too.
    if (result == kNone) result = j > t.Length() ? mrMatch : mrPatternEnded;
    return result;
}

}  // namespace

TMatchResult Match(const std::string& pattern, const std::string& name) {
    // Both strings are lowered, so matching ignores ASCII case.
    return static_cast<TMatchResult>(MatchFrom(plat::AsciiLower(pattern), plat::AsciiLower(name)));
}

bool IsMatch(const std::string& pattern, const std::string& name) { return Match(pattern, name) == mrMatch; }

}  // namespace zip

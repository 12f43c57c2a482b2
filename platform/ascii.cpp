/*
 * Provides ASCII-only case changes and trimming. Comparisons upper-case both sides, so bytes 0x80
 * and up must match exactly.
 */
#include "platform/ascii.h"

#include <algorithm>

namespace plat {

namespace {

// Every byte up to the space: blanks and control characters.
constexpr std::string_view kBlanksAndControls{
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F ",
    33};

}  // namespace

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

std::string AsciiUpper(std::string s) {
    for (char& c : s) c = AsciiUpper(c);
    return s;
}

std::string AsciiLower(std::string s) {
    for (char& c : s) c = AsciiLower(c);
    return s;
}

bool SameTextAscii(const std::string& a, const std::string& b) { return AsciiUpper(a) == AsciiUpper(b); }

std::string Trim(std::string_view s, std::string_view blanks) {
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // Once find_first_not_of found a byte, find_last_not_of finds one too, so the length is at
    // least 1.
    return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

// The blank set's explicit length 33 keeps its leading NUL, at which a bare C string would end, so
// NUL bytes are trimmed too.
std::string TrimBlanks(std::string_view s) { return Trim(s, kBlanksAndControls); }

}  // namespace plat

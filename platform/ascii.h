// Case and blank rules for CP1251 text that touch ASCII bytes only: the
// program upper-cases names and trims entries without regard to the letters
// of the code page's upper half.
#pragma once
#include <string>
#include <string_view>

namespace plat {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string AsciiUpper(std::string s);   // only a-z change
std::string AsciiLower(std::string s);   // only A-Z change
bool SameTextAscii(const std::string& a, const std::string& b);
// Whether every byte is ASCII: such text is spelt alike in CP1251 and UTF-8.
bool IsAscii(std::string_view s);

// `s` without its leading and trailing bytes that are in `blanks`.
std::string Trim(std::string_view s, std::string_view blanks = " ");
// `s` without leading and trailing blanks and control characters (bytes up to ' ').
std::string TrimBlanks(std::string_view s);

}  // namespace plat

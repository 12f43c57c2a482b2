// Small string helpers of the engine: message formatting and the
// ASCII-only case rules archive names are compared with.
#pragma once
#include <string>

namespace zip {

// `format` with its first "%d" replaced by `value`.
std::string FormatInt(const std::string& format, long long value);
// `format` with its first "%s" replaced by `value`.
std::string FormatStr(const std::string& format, const std::string& value);
// <0, 0, >0; only A-Z and a-z are folded.
int CompareText(const std::string& a, const std::string& b);
bool SameText(const std::string& a, const std::string& b);
char LowerAscii(char c);
std::string LowerAscii(std::string s);
std::string UpperAscii(std::string s);

}  // namespace zip

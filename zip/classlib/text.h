// Small string helpers of the engine: message formatting and the ordering
// archive names are sorted by (ASCII letters folded, as plat::AsciiUpper
// does). The product calls each of them.
#pragma once
#include <string>
#include <string_view>

namespace zip {

// `format` with its first "%d" replaced by `value`.
std::string FormatInt(const std::string& format, long long value);
// `format` with its first "%s" replaced by `value`.
std::string FormatStr(const std::string& format, const std::string& value);
// <0, 0, >0; only A-Z and a-z are folded.
int CompareText(std::string_view a, std::string_view b);

}  // namespace zip

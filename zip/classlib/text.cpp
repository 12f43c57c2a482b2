/*
 * Puts a value in place of the first %d or %s marker of a format, and compares strings without
 * regard to ASCII case.
 */
#include "zip/classlib/text.h"

#include "platform/ascii.h"

namespace zip {
namespace {

std::string ReplaceFirst(const std::string& format, const char* marker, const std::string& value) {
    const auto at = format.find(marker);
    if (at == std::string::npos) return format;
    // Both markers are two characters, so two bytes are cut. A format without the marker comes
    // back unchanged.
    return format.substr(0, at) + value + format.substr(at + 2);
}

}  // namespace

std::string FormatInt(const std::string& format, long long value) {
    return ReplaceFirst(format, "%d", std::to_string(value));
}

std::string FormatStr(const std::string& format, const std::string& value) {
    return ReplaceFirst(format, "%s", value);
}

int CompareText(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(plat::AsciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(plat::AsciiUpper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When the common prefix is equal, the shorter string orders first: "ab" comes before "ABC",
    // and "ab" equals "AB".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace zip

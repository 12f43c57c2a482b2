#include "zip/classlib/text.h"

namespace zip {
namespace {

std::string ReplaceFirst(const std::string& format, const char* marker, const std::string& value) {
    const auto at = format.find(marker);
    if (at == std::string::npos) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string FormatInt(const std::string& format, long long value) {
    return ReplaceFirst(format, "%d", std::to_string(value));
}

std::string FormatStr(const std::string& format, const std::string& value) {
    return ReplaceFirst(format, "%s", value);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int CompareText(const std::string& a, const std::string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
        const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool SameText(const std::string& a, const std::string& b) { return CompareText(a, b) == 0; }

std::string LowerAscii(std::string s) {
    for (char& c : s) c = LowerAscii(c);
    return s;
}

std::string UpperAscii(std::string s) {
    for (char& c : s) c = UpperAscii(c);
    return s;
}

}  // namespace zip

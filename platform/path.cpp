/*
 * Splits Windows paths by searching for their last separator, and folds name case through a
 * 256-entry table built at compile time.
 */
#include "platform/path.h"

#include <array>
#include <utility>

namespace plat {

namespace {

// Lower-case CP1251 letters beyond ASCII and their capitals.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kCyrillicPairs = {{
    {0x83, 0x81}, {0x90, 0x80}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
    {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
    {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD},
}};

constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    // Bytes are indexed as unsigned values; any byte not changed here or by the pairs below maps
    // to itself.
    for (int i = 'a'; i <= 'z'; ++i) t[i] = static_cast<unsigned char>(i - 32);
    for (int i = 0xE0; i <= 0xFF; ++i) t[i] = static_cast<unsigned char>(i - 32);
    for (auto [lower, upper] : kCyrillicPairs) t[lower] = upper;
    return t;
}
constexpr auto kUpper = MakeUpperTable();

}  // namespace

std::string ExtractFileName(const std::string& path) {
    // A drive colon also counts as a separator, so "C:a.txt" gives "a.txt".
    const auto cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ExtractFileDir(const std::string& path) {
    // Only a backslash counts here: "C:a.txt" gives "" and "C:\a.txt" gives "C:", with no
    // backslash even at a root.
    const auto cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string ExtractFileExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const auto dot = name.find_last_of('.');
    // The search looks only in the name, so a dot in a directory is ignored; "x.tar.gz" gives
    // ".gz", and a name with no dot gives "".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string IncludeTrailingBackslash(const std::string& path) {
    // An empty path gives "\".
    return !path.empty() && path.back() == '\\' ? path : path + '\\';
}

std::string ExcludeTrailingBackslash(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

std::string FoldNameCase(std::string s) {
    // The cast to unsigned char keeps bytes above 0x7F from indexing the table with a negative
    // value.
    for (char& c : s) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
    return s;
}

}  // namespace plat

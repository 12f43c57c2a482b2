// Values as stored after '=' and as Windows' profile functions return them:
// one pair of matching surrounding quotes goes, nothing else does. The same
// table checks our reader and, under Wine, GetPrivateProfileStringW.
#pragma once
#include <string>

namespace plat::testing {

struct IniQuoteCase {
    const char* stored;  // the text after "key=" on the line
    const char* read;
};

inline constexpr IniQuoteCase kIniQuoteCases[] = {
    {"\"D:\\Edu\\ZOLT\"", "D:\\Edu\\ZOLT"},
    {"  \"D:\\Edu\"  ", "D:\\Edu"},  // blanks outside the quotes go first
    {"\" padded \"", " padded "},    // blanks inside stay
    {"'single'", "single"},
    {"\"\"", ""},
    {"\"", "\""},
    {"\"open", "\"open"},
    {"close\"", "close\""},
    {"\"mixed'", "\"mixed'"},
    {"\"a\" \"b\"", "a\" \"b"},  // only the outermost pair
    {"\"\"twice\"\"", "\"twice\""},
    {"plain \"inner\" text", "plain \"inner\" text"},
    {"\"Иванов Пётр\"", "Иванов Пётр"},
};

// An INI file with section [Quotes] and keys k0, k1, ... holding the table.
inline std::string IniQuoteFile() {
    std::string text = "[Quotes]\r\n";
    int i = 0;
    for (const auto& c : kIniQuoteCases) text += "k" + std::to_string(i++) + "=" + c.stored + "\r\n";
    return text;
}

}  // namespace plat::testing

/*
 * Converts between CP1251, CP866, UTF-16 and UTF-8 through two 128-entry tables that give the code
 * point of each high byte; the low half passes through unchanged. Byte-to-byte recoding goes
 * through Unicode. The reverse lookup scans a table linearly, so a character missing from the
 * target becomes the caller's replacement byte.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/ascii.h"

namespace plat {
namespace {

// Unicode of bytes 0x80-0xFF; the low half is ASCII in both code pages.
// CP1251's one unassigned byte (0x98) maps to U+FFFD.
constexpr std::array<uint16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// Same layout as kCp1251: entry i holds the code point of byte 0x80 + i, and Cp866ToCp1251 reads
// its input through this table.
constexpr std::array<uint16_t, 128> kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

char32_t ByteToUnicode(unsigned char b, const std::array<uint16_t, 128>& table) {
    return b < 0x80 ? b : table[b - 0x80];
}

// The byte for a code point, or -1 when the code page lacks it.
int UnicodeToByte(char32_t u, const std::array<uint16_t, 128>& table) {
    if (u < 0x80) return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (table[i] == u && u != 0xFFFD) return 0x80 + i;
    return -1;
}

std::string Recode(const std::string& s, const std::array<uint16_t, 128>& from,
                   const std::array<uint16_t, 128>& to, char missing) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char b : s) {
        const int c = UnicodeToByte(ByteToUnicode(b, from), to);
        // Each input byte gives exactly one output byte; a character with no byte in the target
        // page becomes '_', which the wrappers pass in.
        out += c < 0 ? missing : static_cast<char>(c);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t u) {
    // One to three bytes suffice because every code point here comes from a table and fits 16
    // bits; for example, U+0410 gives 0xD0 0x90.
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

std::wstring Cp1251ToUtf16(const std::string& s) {
    std::wstring out;
    out.reserve(s.size());
    // Each byte maps to one UTF-16 unit, since every table entry lies below 0x10000.
    for (unsigned char b : s) out += static_cast<wchar_t>(ByteToUnicode(b, kCp1251));
    return out;
}

std::string Utf16ToCp1251(const std::wstring& s, char missing) {
    std::string out;
    out.reserve(s.size());
    for (wchar_t w : s) {
        // Each UTF-16 unit is looked up alone, so both halves of a surrogate pair become missing
        // bytes.
        const int c = UnicodeToByte(static_cast<char32_t>(w), kCp1251);
        out += c < 0 ? missing : static_cast<char>(c);
    }
    return out;
}

std::string Cp1251ToUtf8(const std::string& s) {
    // File names are mostly ASCII, spelt alike in both.
    if (IsAscii(s)) return s;
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char b : s) AppendUtf8(out, ByteToUnicode(b, kCp1251));
    return out;
}

std::string Utf8ToCp1251(const std::string& s, char missing) {
    if (IsAscii(s)) return s;
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // Sequence length from the lead byte; a malformed sequence is one missing character.
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A lead byte of the form 10xxxxxx or 11111xxx gives len 0, and a sequence cut off by the
        // end of the string fails the bounds test. Either way one missing byte is written and the
        // scan resumes at the next byte.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        char32_t u = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (cont & 0xC0) == 0x80;
            // For example, D0 90 builds (0x10 << 6) | 0x10 = 0x410, which is then looked up in the
            // CP1251 table.
            u = (u << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out += missing;
            ++i;
            continue;
        }
        // A well-formed four-byte sequence decodes above U+FFFF, beyond any table entry, and
        // becomes a single missing byte for all four bytes.
        const int c = UnicodeToByte(u, kCp1251);
        out += c < 0 ? missing : static_cast<char>(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string Cp866ToCp1251(const std::string& s) { return Recode(s, kCp866, kCp1251, '_'); }
std::string Cp1251ToCp866(const std::string& s) { return Recode(s, kCp1251, kCp866, '_'); }

}  // namespace plat

/*
 * Converts Cyrillic letters between CP1251 and CP866 one byte at a time and leaves every other
 * byte as it is. For the letters they map, the two functions undo each other.
 */
#include "setup/oem_text.h"

namespace setup {

std::string AnsiToOem(const std::string& s) {
    std::string out = s;
    for (char& ch : out) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // For example, 0xC0 becomes 0x80 and 0xF0 becomes 0xE0, while 0xA8 and 0xB8 are moved on
        // their own.
        if (b >= 0xC0 && b <= 0xEF) ch = static_cast<char>(b - 0x40);        // А..п
        else if (b >= 0xF0) ch = static_cast<char>(b - 0x10);                 // р..я
        else if (b == 0xA8) ch = static_cast<char>(0xF0);                     // Ё
        else if (b == 0xB8) ch = static_cast<char>(0xF1);                     // ё
    }
    return out;
}

std::string OemToAnsi(const std::string& s) {
    std::string out = s;
    for (char& ch : out) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // This is the reverse mapping: 0x80 goes back to 0xC0 and 0xE0 to 0xF0. Bytes 0xB0..0xDF
        // and those above 0xF1 stay unchanged.
        if (b >= 0x80 && b <= 0xAF) ch = static_cast<char>(b + 0x40);
        else if (b >= 0xE0 && b <= 0xEF) ch = static_cast<char>(b + 0x10);
        else if (b == 0xF0) ch = static_cast<char>(0xA8);
        else if (b == 0xF1) ch = static_cast<char>(0xB8);
    }
    return out;
}

}  // namespace setup

#include "setup/check_record.h"

#include <cassert>

namespace setup {
namespace {

// The check value is a position-weighted sum modulo a prime. With weights
// below the prime and byte differences below it too, a change of any single
// byte, and any swap of two neighbours, always changes the value.
constexpr unsigned kModulus = 8831;           // largest prime below 94 * 94
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned kPrintableCount = 95;      // 0x20..0x7E
constexpr unsigned char kDigitBase = 0x21;    // check characters: 0x21..0x7E
constexpr unsigned kDigitCount = 94;

unsigned CheckValue(const std::string& plain) {
    unsigned sum = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        sum = (sum + static_cast<unsigned>(i + 1) * static_cast<unsigned char>(plain[i])) % kModulus;
    return sum;
}

// Printable ASCII is rotated within its range by a key that depends on the
// position and on the check value, so the record does not read as plain text
// and an edited check character also garbles the text it guards.
unsigned RotationKey(unsigned check, size_t position) {
    return (check + 7 * static_cast<unsigned>(position)) % kPrintableCount;
}

char Rotate(char ch, unsigned key, bool forward) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < kFirstPrintable || b >= kFirstPrintable + kPrintableCount) return ch;
    const unsigned offset = b - kFirstPrintable;
    const unsigned moved = forward ? (offset + key) % kPrintableCount
                                   : (offset + kPrintableCount - key) % kPrintableCount;
    return static_cast<char>(kFirstPrintable + moved);
}

}  // namespace

std::string EncodeCheckRecord(const std::string& plain) {
    assert(plain.size() == kCheckPlainSize);
    const unsigned check = CheckValue(plain);
    std::string stored;
    stored += static_cast<char>(kDigitBase + check / kDigitCount);
    for (size_t i = 0; i < plain.size(); ++i) stored += Rotate(plain[i], RotationKey(check, i), true);
    stored += static_cast<char>(kDigitBase + check % kDigitCount);
    return stored;
}

std::optional<std::string> DecodeCheckRecord(const std::string& stored) {
    if (stored.size() != kCheckStoredSize) return std::nullopt;
    const auto digit = [](char ch) -> int {
        const int v = static_cast<unsigned char>(ch) - kDigitBase;
        return v >= 0 && v < static_cast<int>(kDigitCount) ? v : -1;
    };
    const int high = digit(stored.front());
    const int low = digit(stored.back());
    if (high < 0 || low < 0) return std::nullopt;
    const unsigned check = static_cast<unsigned>(high) * kDigitCount + static_cast<unsigned>(low);
    if (check >= kModulus) return std::nullopt;

    std::string plain;
    for (size_t i = 0; i < kCheckPlainSize; ++i)
        plain += Rotate(stored[i + 1], RotationKey(check, i), false);
    if (CheckValue(plain) != check) return std::nullopt;
    return plain;
}

}  // namespace setup

/*
 * Decodes and encodes packed DOS date-times; decoding refuses fields that name no real moment,
 * with Gregorian leap years deciding 29 February.
 */
#include "platform/dos_time.h"

namespace plat {
namespace {

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DosDateTime> DecodeDosTime(uint32_t dos) {
    // Seconds are stored halved, so a field of 29 decodes to 58; years run from 1980 to 1980 +
    // 127.
    const DosDateTime t{static_cast<int>(dos >> 25) + 1980, static_cast<int>(dos >> 21 & 0x0F),
                        static_cast<int>(dos >> 16 & 0x1F), static_cast<int>(dos >> 11 & 0x1F),
                        static_cast<int>(dos >> 5 & 0x3F), static_cast<int>(dos & 0x1F) * 2};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::optional<uint32_t> EncodeDosTime(const DosDateTime& t) {
    if (t.year < 1980 || t.year > 2107) return std::nullopt;
    const auto date = static_cast<uint32_t>((t.year - 1980) << 9 | t.month << 5 | t.day);
    // Hours take bits 11-15, minutes 5-10 and halved seconds 0-4; for example, 13:45:31 gives (13
    // << 11) | (45 << 5) | 15 = 0x6DAF.
    const auto time = static_cast<uint32_t>(t.hour << 11 | t.minute << 5 | t.second / 2);
    return date << 16 | time;
}

}  // namespace plat

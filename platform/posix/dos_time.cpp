#include "platform/posix/dos_time.h"

namespace plat::posix::detail {

std::optional<uint32_t> DosTimeFromUnix(time_t t) {
    struct tm tm;
    if (!localtime_r(&t, &tm)) return std::nullopt;
    const int year = tm.tm_year + 1900;
    if (year < 1980 || year > 2107) return std::nullopt;
    const uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    const uint32_t time = static_cast<uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return date << 16 | time;
}

std::optional<time_t> UnixFromDosTime(uint32_t dos) {
    const int day = dos >> 16 & 0x1F, month = dos >> 21 & 0x0F, year = static_cast<int>(dos >> 25) + 1980;
    const int sec = (dos & 0x1F) * 2, min = dos >> 5 & 0x3F, hour = dos >> 11 & 0x1F;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || min > 59 || sec > 59) return std::nullopt;
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    // mktime rolls 31 February over into March; Windows refuses such a date.
    if (t == static_cast<time_t>(-1) || tm.tm_mday != day) return std::nullopt;
    return t;
}

}  // namespace plat::posix::detail

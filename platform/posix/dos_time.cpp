#include "platform/posix/dos_time.h"

#include "platform/dos_time.h"

namespace plat::posix::detail {

std::optional<uint32_t> DosTimeFromUnix(time_t t) {
    struct tm tm;
    if (!localtime_r(&t, &tm)) return std::nullopt;
    return EncodeDosTime({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

std::optional<time_t> UnixFromDosTime(uint32_t dos) {
    const auto d = DecodeDosTime(dos);
    if (!d) return std::nullopt;
    struct tm tm {};
    tm.tm_year = d->year - 1900;
    tm.tm_mon = d->month - 1;
    tm.tm_mday = d->day;
    tm.tm_hour = d->hour;
    tm.tm_min = d->minute;
    tm.tm_sec = d->second;
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    if (t == static_cast<time_t>(-1)) return std::nullopt;
    return t;
}

}  // namespace plat::posix::detail

#include "platform/posix/dos_time.h"

#include "platform/dos_time.h"

namespace plat::posix::detail {
namespace {

// Seconds from 1970-01-01 00:00 to the given moment of the proleptic
// Gregorian calendar, read as if it were UTC.
int64_t CalendarSeconds(int64_t year, int month, int day, int hour, int minute, int second) {
    // Counting years from March puts the leap day last.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

int64_t CalendarSeconds(const struct tm& tm) {
    return CalendarSeconds(tm.tm_year + int64_t{1900}, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// UTC minus local time at the last moment found, where the next search
// starts: the C library's mktime keeps the same guess.
int64_t lastOffset = 0;

// The moment whose local time reads `wanted` (calendar seconds), as mktime
// finds it with no daylight-saving flag given, but through localtime_r alone:
// mktime asks the file system whether the zone file changed on every call.
// Found by probing from the last offset: each guess moves by the error of its
// local reading, so a reading the clocks show twice gives the moment that
// offset reaches first. Where the clocks skip the wanted reading, the guesses
// swing between two moments either side; as with mktime, the swing stops on a
// daylight-time moment, or on a standard-time one reached from another.
std::optional<time_t> LocalToUnix(int64_t wanted) {
    const int64_t first = wanted + lastOffset;
    int64_t t = first, before = first, previous = first;
    bool previousWasDst = false;
    for (int probesLeft = 6;;) {
        const time_t probe = static_cast<time_t>(t);
        struct tm tm;
        if (!localtime_r(&probe, &tm)) return std::nullopt;
        const int64_t error = wanted - CalendarSeconds(tm);
        if (error == 0) break;
        const bool dst = tm.tm_isdst != 0;
        if (t == before && t != previous && (tm.tm_isdst < 0 || !previousWasDst || dst)) break;
        if (--probesLeft == 0) return std::nullopt;
        before = previous;
        previous = t;
        t += error;
        previousWasDst = dst;
    }
    lastOffset += t - first;
    return static_cast<time_t>(t);
}

}  // namespace

std::optional<uint32_t> DosTimeFromUnix(time_t t) {
    struct tm tm;
    if (!localtime_r(&t, &tm)) return std::nullopt;
    return EncodeDosTime({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

std::optional<time_t> UnixFromDosTime(uint32_t dos) {
    const auto d = DecodeDosTime(dos);
    if (!d) return std::nullopt;
    return LocalToUnix(CalendarSeconds(d->year, d->month, d->day, d->hour, d->minute, d->second));
}

}  // namespace plat::posix::detail

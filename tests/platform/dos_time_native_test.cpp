#include "platform/posix/dos_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos_time.h"

namespace plat::posix::detail {
namespace {

// Runs a test body in another time zone and puts the process's zone back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> saved_;
};

long UtcOffsetAt(time_t t) {
    struct tm tm;
    localtime_r(&t, &tm);
    return tm.tm_gmtoff;
}

// The C library's own answer, which the conversion must give for every date.
std::optional<time_t> Mktime(const DosDateTime& d) {
    struct tm tm {};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    if (t == static_cast<time_t>(-1)) return std::nullopt;
    return t;
}

void ExpectAsMktime(const DosDateTime& d) {
    const uint32_t dos = *EncodeDosTime(d);
    if (!DecodeDosTime(dos)) return;  // 29 February of a common year
    const auto ours = UnixFromDosTime(dos);
    EXPECT_EQ(ours, Mktime(d)) << d.year << '-' << d.month << '-' << d.day << ' ' << d.hour << ':' << d.minute << ':'
                               << d.second;
    // Away from the clocks' changes every reading exists once and reads back.
    if (ours && UtcOffsetAt(*ours - 86400) == UtcOffsetAt(*ours + 86400)) {
        EXPECT_EQ(DosTimeFromUnix(*ours), dos) << std::hex << dos;
    }
}

// Every five minutes of three days around each change of a zone's offset
// (gaps and repeated hours included), and a coarse sweep of every year a DOS
// date can hold, compared with mktime. Both keep their guess from one call to
// the next; starting both from the same ordinary date makes them agree.
TEST(DosTimeTest, LocalTimesConvertAsTheCLibraryDoesAcrossOffsetChanges) {
    const char* zones[] = {"Europe/Moscow", "America/New_York", "Australia/Lord_Howe", "Europe/Dublin",
                           "Pacific/Apia", "America/Sao_Paulo"};
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        const ZoneScope scope(zone);
        ExpectAsMktime({2000, 1, 15, 12, 0, 0});
        for (int year : {1980, 1981, 1996, 2007, 2011, 2014, 2018, 2037, 2038, 2039, 2106, 2107}) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= 28; ++day) {
                    const auto noon = UnixFromDosTime(*EncodeDosTime({year, month, day, 12, 0, 0}));
                    ASSERT_TRUE(noon);
                    if (UtcOffsetAt(*noon) == UtcOffsetAt(*noon + 86400)) continue;
                    for (int d = day; d <= day + 1; ++d)
                        for (int minute = 0; minute < 24 * 60; minute += 5) {
                            ExpectAsMktime({year, month, d, minute / 60, minute % 60, 0});
                            if (minute > 0) ExpectAsMktime({year, month, d, (minute - 1) / 60, (minute - 1) % 60, 58});
                        }
                }
            }
        }
        for (int year = 1980; year <= 2107; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= 28; day += 9) ExpectAsMktime({year, month, day, (day * 7) % 24, 13, 26});
    }
}

}  // namespace
}  // namespace plat::posix::detail

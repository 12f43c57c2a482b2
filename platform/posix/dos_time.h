// DOS date-times (date in the high word, time in the low, two-second steps)
// against Unix times, in local time as Windows converts them.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>

namespace plat::posix::detail {

// nullopt outside the years 1980-2107 that a DOS date can hold.
std::optional<uint32_t> DosTimeFromUnix(time_t t);
// nullopt for fields out of range (month 13, second 60...).
std::optional<time_t> UnixFromDosTime(uint32_t dos);

}  // namespace plat::posix::detail

// DOS date-times (date in the high word, time in the low, two-second steps)
// against Unix times, in local time as Windows converts them.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>

namespace plat::posix::detail {

// nullopt outside the years a DOS date can hold.
std::optional<uint32_t> DosTimeFromUnix(time_t t);
// nullopt for fields that name no real moment.
std::optional<time_t> UnixFromDosTime(uint32_t dos);

}  // namespace plat::posix::detail

// DOS date-times: the date in the high word (years since 1980, month, day),
// the time in the low word (hours, minutes, seconds / 2).
#pragma once
#include <cstdint>
#include <optional>

namespace plat {

struct DosDateTime {
    int year, month, day, hour, minute, second;
};

// nullopt for fields that name no real moment (month 13, 30 February, second 60).
std::optional<DosDateTime> DecodeDosTime(uint32_t dos);
// nullopt outside the years 1980-2107; odd seconds round down.
std::optional<uint32_t> EncodeDosTime(const DosDateTime& t);

}  // namespace plat

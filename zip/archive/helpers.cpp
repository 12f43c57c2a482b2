/*
 * Percentages, bounded substrings, slash conversion, DOS date-time repair, recursive folder
 * creation and volume label lookup; each function stands alone, and only CreateDirectoryPath calls
 * itself, parents first.
 */
#include "zip/archive/helpers.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/system.h"

namespace zip {
namespace {

// Both counts arrive as long double, so a 64-bit done times 100 cannot overflow an integer type;
// total 3 and done 2 give 66.67, rounded to 67.
int Percent(long double total, long double done) {
    if (total <= 0) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const long double p = std::nearbyint(done * 100.0L / total);
    // A done above total is capped: total 200 and done 250 give 125, returned as 100.
    return static_cast<int>(std::min(p, 100.0L));
}

}  // namespace

int PercentOf(int32_t total, int32_t done) { return Percent(total, done); }

int PercentOf64(int64_t total, int64_t done) {
    return Percent(static_cast<long double>(total), static_cast<long double>(done));
}

std::string TakeLeft(const std::string& s, int n) {
    // A negative n counts as 0 and yields an empty string; substr itself stops at the end when n
    // exceeds the size.
    return s.substr(0, static_cast<size_t>(std::max(n, 0)));
}

std::string TakeRight(const std::string& s, int n) {
    const auto len = static_cast<int>(s.size());
    // With a length of 5 and n of 3 the start is 2; an n past the length makes the start negative,
    // clamped to 0 for the whole string, and a negative n starts at the length, giving an empty
    // string.
    return s.substr(static_cast<size_t>(std::max(0, len - std::max(n, 0))));
}

void SlashesToBackslashes(std::string& name) { std::replace(name.begin(), name.end(), '/', '\\'); }

uint32_t RepairDosDateTime(uint32_t dosDateTime) {
    const uint32_t time = dosDateTime & 0xFFFF;
    const uint32_t date = dosDateTime >> 16;
    struct Field { uint32_t value, low, high; };
    // Seconds are stored halved in five bits, so they are doubled here and halved again when
    // repacked; the seven-bit year can reach 2107 and is capped at 2099.
    Field fields[] = {
        {time >> 11, 0, 24},                // hour
        {(time >> 5) & 0x3F, 0, 59},        // minute
        {(time & 0x1F) * 2, 0, 59},         // seconds
        {(date >> 9) + 1980, 1980, 2099},   // year
        {(date >> 5) & 0x0F, 1, 12},        // month
        {date & 0x1F, 1, 31},               // day
    };
    bool clamped = false;
    for (Field& f : fields) {
        const uint32_t v = std::clamp(f.value, f.low, f.high);
        clamped = clamped || v != f.value;
        f.value = v;
    }
    // Only a clamped value is repacked; stored seconds of 31 read as 62, clamp to 59 and go back
    // as 29.
    if (!clamped) return dosDateTime;
    const uint32_t newTime = fields[0].value << 11 | fields[1].value << 5 | fields[2].value / 2;
    const uint32_t newDate = (fields[3].value - 1980) << 9 | fields[4].value << 5 | fields[5].value;
    return newDate << 16 | newTime;
}

void CreateDirectoryPath(const std::string& path) {
    const std::string dir = plat::ExcludeTrailingBackslash(path);
    // The length test stops the recursion at a drive such as "C:" or an empty string.
    if (dir.size() <= 2 || plat::DirectoryExists(dir)) return;
    CreateDirectoryPath(plat::ExtractFileDir(dir));
    plat::CreateDir(dir);
}

std::string VolumeLabelOf(const std::string& root) {
    // The platform is asked for at most 13 characters.
    return plat::VolumeLabel(root).value_or(std::string()).substr(0, 13);
}

}  // namespace zip

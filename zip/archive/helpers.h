// Small numeric, string and file helpers the engine's parts share.
#pragma once
#include <cstdint>
#include <string>

namespace zip {

// round(done * 100 / total), halves to even, at most 100; 0 when total <= 0.
int PercentOf(int32_t total, int32_t done);
int PercentOf64(int64_t total, int64_t done);

// The first n characters of s (all of s when shorter).
std::string TakeLeft(const std::string& s, int n);
// The last n characters of s (all of s when shorter).
std::string TakeRight(const std::string& s, int n);

// Every '/' becomes '\'.
void SlashesToBackslashes(std::string& name);

// The 1-based number SwitchToDisk takes for a 0-based disk of the archive.
// No real set has more than 65,535 disks; a larger number is clamped so
// that the arithmetic stays in range, and its segment is simply missing.
inline int OneBasedDisk(uint32_t disk) { return int(disk > 0xFFFE ? 0xFFFE : disk) + 1; }

// A DOS date-time (date in the high half) with each field clamped into its
// range; a value whose fields are all in range comes back bit for bit.
uint32_t RepairDosDateTime(uint32_t dosDateTime);

// Creates the directory and every missing parent. A path of two characters
// or fewer (a drive) or one that exists is left alone.
void CreateDirectoryPath(const std::string& path);

// The label of the volume whose root ("A:\") is given; empty when unknown.
std::string VolumeLabelOf(const std::string& root);

}  // namespace zip

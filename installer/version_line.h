// The installer window's version line, dated by the package archive.
#pragma once
#include <cstdint>
#include <string>

namespace installer {

// "dd.mm.yyyy" of a DOS date-time (date in the high word).
std::string FormatDosDate(uint32_t dosTime);
// "Версия от dd.mm.yyyy (freeware)" from the archive's modification time;
// empty when the time cannot be read.
std::string VersionLine(const std::string& archivePath);

}  // namespace installer

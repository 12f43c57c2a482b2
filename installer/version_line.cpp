/*
 * Dates the installer's version line by the archive's DOS modification time.
 */
#include "installer/version_line.h"

#include <cstdio>

#include "installer/texts.h"
#include "platform/files.h"

namespace installer {

std::string FormatDosDate(uint32_t dosTime) {
    const unsigned date = dosTime >> 16;
    char text[16];
    // Fields are printed as stored, without validation, so a zero day or month prints as 00.
    std::snprintf(text, sizeof text, "%02u.%02u.%04u", date & 0x1F, (date >> 5) & 0x0F, 1980 + (date >> 9));
    return text;
}

std::string VersionLine(const std::string& archivePath) {
    const auto time = plat::GetFileDosTime(archivePath);
    if (!time) return "";
    return texts::kVersionPrefix + FormatDosDate(*time) + texts::kVersionSuffix;
}

}  // namespace installer

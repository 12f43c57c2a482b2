// What the engine can decode, and the plain words for what it cannot, so
// that an unsupported member is never taken for a damaged one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "zip/archive/zip_records.h"

namespace zip {

// "deflate", "bzip2", ...; "method N" for a number nobody assigned.
std::string MethodName(uint16_t method);

// Why the member cannot be decoded ("method 12 (bzip2)", "AES encryption",
// "strong encryption"), or nothing when it can.
std::optional<std::string> UnsupportedFeature(const TZipHeaderInfo& member);

}  // namespace zip

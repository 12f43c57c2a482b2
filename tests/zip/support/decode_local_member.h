#pragma once
// Test support: the raw data of archive members, found through the central
// directory and the local headers, without the engine's own directory code.
#include <cstdint>
#include <string>
#include <vector>

namespace zip::test {

struct TRawMember {
    std::string name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t dosDateTime = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    std::vector<uint8_t> data;  // compressed bytes, encryption header included
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
std::vector<TRawMember> ReadRawMembers(const std::string& archivePath);
TRawMember ReadRawMember(const std::string& archivePath, const std::string& name);

}  // namespace zip::test

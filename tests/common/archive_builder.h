// Test archives. BuildArchive writes one byte by byte, every field as the
// test says, for damaged and unusual archives. BuildPackage (native tests)
// has Info-ZIP zip write an installation package: deflated and encrypted with
// the package password, as the real one is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

using Bytes = std::vector<uint8_t>;

struct MemberSpec {
    std::string name{};             // raw bytes as stored
    std::string data{};             // stored (method 0) unless `method` says otherwise
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t dosTime = 0x5A8C6000;  // 2025-04-12 12:00:00
    std::string comment{};
    uint32_t crc = 0;               // as stored; the tests here do not decode
    int64_t compressedSize = -1;    // -1: data's length; 0xFFFFFFFF is ZIP64's marker
    uint16_t disk = 0;
    int64_t uncompressedSize = -1;  // -1: data's length
    uint32_t externalAttributes = 0x20;
    uint16_t versionMadeBy = 20;    // the host in the high byte: 3 Unix, 19 macOS
    std::string centralExtra{};     // raw extra fields of the central entry
    std::string localExtra{};       // and of the local header
    uint32_t offsetField = 0xFFFFFFFE;  // stored local header offset; 0xFFFFFFFE: the real one
};

struct ArchiveSpec {
    std::vector<MemberSpec> members;
    std::string comment{};
    Bytes prefix;                   // bytes before the first local header
    bool adjustOffsets = true;      // false: offsets ignore the prefix, as in a bare SFX stub
    int64_t centralOffsetDelta = 0; // added to the stored central directory offset
    int64_t centralSizeDelta = 0;   // added to the stored central directory size
    Bytes trailer;                  // after the end record
    bool zip64End = false;          // a ZIP64 end record and locator; the classic record holds markers
};

// One extra field: id, length, data.
std::string ExtraField(uint16_t id, const std::string& data);
// Little-endian bytes of a 64-bit value, for ZIP64 extra fields.
std::string Le64(uint64_t v);

Bytes BuildArchive(const ArchiveSpec& plan);
void PutLe16(Bytes& b, uint16_t v);
void PutLe32(Bytes& b, uint32_t v);

#ifndef _WIN32

struct PackageMember {
    std::string name;      // archive-relative, backslashes; a trailing one makes a directory entry
    std::string content;
    uint32_t dosTime = 0;  // 0: a fixed default time
};

// 1 March 2026, noon: the default time of members.
inline constexpr uint32_t kMemberTime = ((2026u - 1980) << 25) | (3u << 21) | (1u << 16) | (12u << 11);

// Writes the members, in the given order, as the encrypted archive
// `archivePath` (a Windows path on a mapped drive).
void BuildPackage(const std::string& archivePath, const std::vector<PackageMember>& members);
// Damages the data of the archive's last member.
void DamageLastMember(const std::string& archivePath);
// Gives a member a stored name that Info-ZIP would not write (with "..", a
// drive, a root): the placeholder name, of the same length, is replaced in
// the local header and in the central directory. `given` is the name as the
// member was given to BuildPackage, `name` as it is to be stored.
void RenameMember(const std::string& archivePath, const std::string& given, const std::string& name);

#endif

// Bytes that do not compress, the same for the same seed, so that a member
// keeps its size through deflate.
std::string Noise(std::size_t n, uint32_t seed);

}  // namespace test_support

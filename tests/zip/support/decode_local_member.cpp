/*
 * Reads a whole archive file into memory and extracts each member's record and stored bytes with a
 * small parser of its own, independent of the engine. ReadRawMembers scans backward for the end
 * record, takes its entry count and central directory offset, and walks the central entries. For
 * each entry it reads the local header to find where the data begins. ReadRawMember filters that
 * list by name. Every multi-byte field goes through Le, so any read past the buffer raises
 * "truncated archive" instead of running off the end.
 */
#include "tests/zip/support/decode_local_member.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zip::test {
namespace {

// Builds a little-endian value from the highest byte down, so bytes 50 4B 05 06 give 0x06054B50;
// size must be at most 4 to fit the result.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int size) {
    if (at + size > b.size()) throw std::runtime_error("truncated archive");
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<TRawMember> ReadRawMembers(const std::string& archivePath) {
    const std::vector<uint8_t> b = ReadFileBytes(archivePath);
    // The last position checked below is end - 1, so the scan starts at size - 22, the latest
    // place a minimal end record fits; a file under 22 bytes gets end 0 and fails at once.
    size_t end = b.size() < 22 ? 0 : b.size() - 22 + 1;
    while (end > 0 && Le(b, end - 1, 4) != 0x06054b50) --end;
    if (end == 0) throw std::runtime_error("no end record in " + archivePath);
    const size_t eocd = end - 1;
    // Offset 10 holds the total entry count and offset 16 the central directory's start, both as
    // stored, with no ZIP64 handling.
    const uint32_t entries = Le(b, eocd + 10, 2);
    size_t at = Le(b, eocd + 16, 4);

    std::vector<TRawMember> members;
    for (uint32_t i = 0; i < entries; ++i) {
        if (Le(b, at, 4) != 0x02014b50) throw std::runtime_error("bad central entry");
        TRawMember m;
        m.flags = uint16_t(Le(b, at + 8, 2));
        m.method = uint16_t(Le(b, at + 10, 2));
        m.dosDateTime = Le(b, at + 12, 4);
        m.crc = Le(b, at + 16, 4);
        m.compressedSize = Le(b, at + 20, 4);
        m.uncompressedSize = Le(b, at + 24, 4);
        const uint32_t nameLen = Le(b, at + 28, 2), extraLen = Le(b, at + 30, 2), commentLen = Le(b, at + 32, 2);
        const uint32_t local = Le(b, at + 42, 4);
        m.name.assign(b.begin() + at + 46, b.begin() + at + 46 + nameLen);
        // The local header's own name and extra lengths decide where the data starts, since they
        // need not match the central entry's.
        const size_t data = local + 30 + Le(b, local + 26, 2) + Le(b, local + 28, 2);
        if (data + m.compressedSize > b.size()) throw std::runtime_error("member data past the end");
        m.data.assign(b.begin() + data, b.begin() + data + m.compressedSize);
        members.push_back(std::move(m));
        // Each central entry is 46 fixed bytes plus its three variable parts.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return members;
}

TRawMember ReadRawMember(const std::string& archivePath, const std::string& name) {
    for (TRawMember& m : ReadRawMembers(archivePath))
        if (m.name == name) return m;
    throw std::runtime_error("no member " + name + " in " + archivePath);
}

}  // namespace zip::test

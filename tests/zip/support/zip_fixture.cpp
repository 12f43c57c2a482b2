/*
 * Builds ZIP archives byte by byte from a plan and supplies a temporary folder to write them into.
 * BuildArchive writes every local header followed by its data and records where each header
 * starts. It then writes the central entries pointing back at those offsets, an optional ZIP64 end
 * record and locator, and the classic end record with its comment and any trailing bytes. Plan
 * fields let a test store wrong sizes, offsets or CRCs on purpose. ScratchFolder makes a uniquely
 * named folder per instance, gives Windows-style paths into it and removes it on destruction.
 */
#include "zip_fixture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ziptest {

void PutLe16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so 0x04034B50 is written as 50 4B 03 04.
void PutLe32(Bytes& b, uint32_t v) {
    PutLe16(b, static_cast<uint16_t>(v));
    PutLe16(b, static_cast<uint16_t>(v >> 16));
}

namespace {

void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

uint32_t CompressedSize(const MemberSpec& m) {
    // -1 selects the data's length; any other value is stored as given, so a plan can write
    // 0xFFFFFFFF or a size that disagrees with the data.
    return m.compressedSize >= 0 ? static_cast<uint32_t>(m.compressedSize) : static_cast<uint32_t>(m.data.size());
}

uint32_t UncompressedSize(const MemberSpec& m) {
    return m.uncompressedSize >= 0 ? static_cast<uint32_t>(m.uncompressedSize) : static_cast<uint32_t>(m.data.size());
}

}  // namespace

std::string Le64(uint64_t v) {
    std::string s;
    // Eight bytes, lowest first; the char conversion keeps only the low byte of each shifted
    // value.
    for (int i = 0; i < 8; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
}

std::string ExtraField(uint16_t id, const std::string& data) {
    Bytes b;
    PutLe16(b, id);
    // The length field keeps only the low 16 bits of the data's size.
    PutLe16(b, static_cast<uint16_t>(data.size()));
    return std::string(b.begin(), b.end()) + data;
}

Bytes BuildArchive(const ArchiveSpec& plan) {
    Bytes out = plan.prefix;
    // With adjustOffsets false, base is the prefix length and is subtracted from every recorded
    // position. Offsets then count from the first local header: after a 100-byte prefix, the first
    // header is stored at offset 0, not 100.
    const uint32_t base = plan.adjustOffsets ? 0 : static_cast<uint32_t>(plan.prefix.size());
    std::vector<uint32_t> offsets;
    for (const MemberSpec& m : plan.members) {
        // Taken before the header is written, so each offset is where that member's signature
        // starts.
        offsets.push_back(static_cast<uint32_t>(out.size()) - base);
        PutLe32(out, 0x04034B50);
        PutLe16(out, 20);
        PutLe16(out, m.flags);
        PutLe16(out, m.method);
        PutLe32(out, m.dosTime);
        PutLe32(out, m.crc);
        PutLe32(out, CompressedSize(m));
        PutLe32(out, UncompressedSize(m));
        PutLe16(out, static_cast<uint16_t>(m.name.size()));
        PutLe16(out, static_cast<uint16_t>(m.localExtra.size()));
        PutText(out, m.name);
        PutText(out, m.localExtra);
        // The data follows the name and extra directly, with no data descriptor after it.
        PutText(out, m.data);
    }
    const uint32_t centralStart = static_cast<uint32_t>(out.size()) - base;
    for (size_t i = 0; i < plan.members.size(); ++i) {
        const MemberSpec& m = plan.members[i];
        PutLe32(out, 0x02014B50);
        PutLe16(out, m.versionMadeBy);
        PutLe16(out, 20);
        PutLe16(out, m.flags);
        PutLe16(out, m.method);
        PutLe32(out, m.dosTime);
        PutLe32(out, m.crc);
        PutLe32(out, CompressedSize(m));
        PutLe32(out, UncompressedSize(m));
        PutLe16(out, static_cast<uint16_t>(m.name.size()));
        PutLe16(out, static_cast<uint16_t>(m.centralExtra.size()));
        PutLe16(out, static_cast<uint16_t>(m.comment.size()));
        PutLe16(out, m.disk);
        // Internal attributes.
        PutLe16(out, 0);
        PutLe32(out, m.externalAttributes);
        // 0xFFFFFFFE asks for the recorded offset; any other value is written unchanged, which
        // lets a test point an entry anywhere.
        PutLe32(out, m.offsetField == 0xFFFFFFFE ? offsets[i] : m.offsetField);
        PutText(out, m.name);
        PutText(out, m.centralExtra);
        PutText(out, m.comment);
    }
    // Both positions exclude base, so the difference is the byte length of the central entries
    // alone.
    const uint32_t centralSize = static_cast<uint32_t>(out.size()) - base - centralStart;
    // With a ZIP64 end record the classic count fields hold the 0xFFFF marker, and the real counts
    // go into the ZIP64 record.
    const uint16_t entries = plan.zip64End ? 0xFFFF : static_cast<uint16_t>(plan.members.size());
    if (plan.zip64End) {
        // The locator written below stores this position.
        const uint32_t record = static_cast<uint32_t>(out.size()) - base;
        PutLe32(out, 0x06064B50);
        // Size of the rest of the record, counted after this field.
        PutText(out, Le64(44));
        PutLe16(out, 45);
        PutLe16(out, 45);
        PutLe32(out, 0);
        PutLe32(out, 0);
        PutText(out, Le64(plan.members.size()));
        PutText(out, Le64(plan.members.size()));
        // The deltas are applied here as well, so both records misstate the directory in the same
        // way.
        PutText(out, Le64(uint64_t(centralSize + plan.centralSizeDelta)));
        PutText(out, Le64(uint64_t(centralStart + plan.centralOffsetDelta)));
        // Locator: its signature, the disk holding the ZIP64 record, that record's offset and a
        // total of one disk.
        PutLe32(out, 0x07064B50);
        PutLe32(out, 0);
        PutText(out, Le64(record));
        PutLe32(out, 1);
    }
    PutLe32(out, 0x06054B50);
    // This disk and the directory's disk are both 0; multi-disk sets are made by patching these
    // bytes afterwards.
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, entries);
    PutLe16(out, entries);
    PutLe32(out, plan.zip64End ? 0xFFFFFFFF : static_cast<uint32_t>(centralSize + plan.centralSizeDelta));
    PutLe32(out, plan.zip64End ? 0xFFFFFFFF : static_cast<uint32_t>(centralStart + plan.centralOffsetDelta));
    PutLe16(out, static_cast<uint16_t>(plan.comment.size()));
    PutText(out, plan.comment);
    // With a trailer, the end record is no longer at the file's tail.
    out.insert(out.end(), plan.trailer.begin(), plan.trailer.end());
    return out;
}

ScratchFolder::ScratchFolder() {
    // Shared by all instances; together with the process id, it keeps folder names apart across
    // processes and within one.
    static std::atomic<int> serial{0};
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("zolt-zip-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // Clears anything a previous run may have left under the same name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    host_ = dir.string();
#ifdef _WIN32
    path_ = host_;
#else
    // Z: is the host's root.
    path_ = "Z:" + host_;
#endif
    for (char& c : path_)
        if (c == '/') c = '\\';
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(host_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const Bytes& bytes) const {
    // Written through the host path, but the result goes through operator/, so the caller gets the
    // Windows form.
    std::ofstream(std::filesystem::path(host_) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return *this / name;
}

}  // namespace ziptest

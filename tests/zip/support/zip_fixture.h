// Small archives built byte by byte, and a scratch folder to put them in.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ziptest {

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

// A fresh folder (Windows path, no trailing backslash), removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + '\\' + name; }
    const std::string& HostPath() const { return host_; }
    // Writes bytes to a file of this folder and returns its Windows path.
    std::string Write(const std::string& name, const Bytes& bytes) const;

private:
    std::string path_;
    std::string host_;
};

// "Class: message" of the exception E that f raises, or "nothing raised".
template <class E>
std::string Raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "nothing raised";
}

}  // namespace ziptest

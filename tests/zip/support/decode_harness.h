#pragma once
// Test support: runs the decoders on bytes in memory and records what they
// wrote and reported.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/zip/support/decode_local_member.h"
#include "zip/decode/decode_context.h"

namespace zip::test {

// An archive held in memory, possibly split over several disks.
class TMemoryArchive : public TDecodeSource {
public:
    explicit TMemoryArchive(std::vector<std::vector<uint8_t>> disks, bool canSwitch = true)
        : disks_(std::move(disks)), canSwitch_(canSwitch) {}
    size_t Read(uint8_t* buffer, size_t n) override;
    bool SwitchToNextDisk() override;
    void ProcessMessages() override { ++messagePumps; }

    int messagePumps = 0;
    int diskSwitches = 0;

private:
    std::vector<std::vector<uint8_t>> disks_;
    bool canSwitch_;
    size_t disk_ = 0, pos_ = 0;
};

class TMemorySink : public TDecodeSink {
public:
    void Write(const uint8_t* data, size_t n) override {
        bytes.insert(bytes.end(), data, data + n);
        writes.push_back(n);
    }
    std::vector<uint8_t> bytes;
    std::vector<size_t> writes;
};

class TRecordingEvents : public TDecodeEvents {
public:
    bool HasFilePercentDone() const override { return true; }
    void FilePercentDone(int percent) override { filePercents.push_back(percent); }
    bool HasTotalPercentDone() const override { return true; }
    void TotalPercentDone(int percent) override { totalPercents.push_back(percent); }
    void ShowMessage(const char* text, const char* caption) override {
        messages.push_back(std::string(caption) + ": " + text);
    }
    std::vector<int> filePercents, totalPercents;
    std::vector<std::string> messages;
};

struct TDecodeOutcome {
    std::vector<uint8_t> bytes;
    uint32_t crc = 0;          // complemented register
    std::string error;         // class name of a raised failure, if any
    std::string errorMessage;
    std::vector<std::string> messages;
    std::vector<size_t> writes;
    std::vector<int> filePercents;
    int messagePumps = 0;
    int diskSwitches = 0;
};

// One member of an archive run: the member's record and its raw bytes.
struct TDecodeRequest {
    TDecodeMember member;
    std::vector<std::vector<uint8_t>> disks;  // the member's bytes, per disk
    std::string password;                     // checked when the member is encrypted
    bool canSwitchDisks = true;
    bool doProcessMessages = true;
    void* (*allocate)(size_t) = nullptr;
};

TDecodeOutcome Decode(const TDecodeRequest& request);

// Decodes a member read from a real archive.
TDecodeOutcome DecodeRaw(const TRawMember& raw, const std::string& password = "");

// Decodes a single-disk stream of the given method.
TDecodeOutcome DecodeStream(uint16_t method, uint16_t flags, const std::vector<uint8_t>& data,
                            uint32_t uncompressedSize);

std::vector<uint8_t> Text(const std::string& s);

TDecodeMember MemberOf(const TRawMember& raw);

// A shared context: buffers live as long as a run, as in the engine.
TDecodeContext& SharedContext();

std::string TestData(const std::string& relative);

}  // namespace zip::test

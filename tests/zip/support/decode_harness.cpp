/*
 * Runs a single member decode entirely in memory. Decode builds an archive over the request's disk
 * images, an output sink and an event recorder, and hangs them on the one shared decode context
 * together with a fresh state. It checks the encryption header if the member is flagged as
 * encrypted, then resets and expands the member. Afterwards it copies out the bytes, the writes,
 * the CRC, the messages and the counters. Exceptions are stored as a class name and text instead
 * of propagating. DecodeRaw and DecodeStream build the request from a raw member or from bare
 * compressed data.
 */
#include "tests/zip/support/decode_harness.h"

#include <algorithm>
#include <cstring>

#include "zip/decode/crypt.h"
#include "platform/exceptions.h"

namespace zip::test {

size_t TMemoryArchive::Read(uint8_t* buffer, size_t n) {
    // Past the last disk every read returns 0; Read never moves to the next disk on its own.
    if (disk_ >= disks_.size()) return 0;
    const std::vector<uint8_t>& d = disks_[disk_];
    // pos_ only ever grows by k, so it never exceeds the disk's size and this subtraction cannot
    // wrap.
    const size_t k = std::min(n, d.size() - pos_);
    std::memcpy(buffer, d.data() + pos_, k);
    pos_ += k;
    return k;
}

bool TMemoryArchive::SwitchToNextDisk() {
    // Switching is refused when the request forbids it or when this is already the last disk.
    if (!canSwitch_ || disk_ + 1 >= disks_.size()) return false;
    ++disk_;
    pos_ = 0;
    ++diskSwitches;
    return true;
}

TDecodeContext& SharedContext() {
    // Allocated once and never freed, so it lives for the whole run. Each Decode call points it at
    // its own locals, which are valid only while that call runs.
    static auto* ctx = new TDecodeContext();
    return *ctx;
}

TDecodeMember MemberOf(const TRawMember& raw) {
    TDecodeMember m;
    m.Flags = raw.flags;
    m.CompressionMethod = raw.method;
    m.DateTime = raw.dosDateTime;
    m.Crc32 = raw.crc;
    m.CompressedSize = raw.compressedSize;
    m.UncompressedSize = raw.uncompressedSize;
    return m;
}

TDecodeOutcome Decode(const TDecodeRequest& request) {
    TMemoryArchive archive(request.disks, request.canSwitchDisks);
    TMemorySink sink;
    TRecordingEvents events;
    TDecodeState state;
    state.Member = request.member;
    state.Events = &events;
    state.TotalToProduce = request.member.UncompressedSize;
    state.DoProcessMessages = request.doProcessMessages;
    // The state's default table allocator is kept unless the request supplies one.
    if (request.allocate) state.AllocateTable = request.allocate;

    TDecodeContext& ctx = SharedContext();
    ctx.Archive = &archive;
    ctx.Output = &sink;
    ctx.State = &state;

    TDecodeOutcome out;
    try {
        // The encryption header comes first in the member data, so it is checked before the
        // decoder is reset and starts expanding.
        if (state.Member.Flags & kFlagEncrypted)
            CheckEncryptionHeader(state, request.password, archive);
        ResetForMember(ctx);
        ExpandMember(ctx);
    } catch (const Exception& e) {
        out.error = e.ClassName();
        // A failed decode still falls through, so the bytes produced before the error are
        // returned.
        out.errorMessage = e.what();
    }
    out.bytes = std::move(sink.bytes);
    out.writes = std::move(sink.writes);
    // The running CRC is kept complemented, and inverting it gives the final CRC-32.
    out.crc = ~state.Crc;
    out.messages = std::move(events.messages);
    out.filePercents = std::move(events.filePercents);
    out.messagePumps = archive.messagePumps;
    out.diskSwitches = archive.diskSwitches;
    return out;
}

TDecodeOutcome DecodeRaw(const TRawMember& raw, const std::string& password) {
    TDecodeRequest r;
    r.member = MemberOf(raw);
    // A raw member's data is a single disk image.
    r.disks = {raw.data};
    r.password = password;
    return Decode(r);
}

TDecodeOutcome DecodeStream(uint16_t method, uint16_t flags, const std::vector<uint8_t>& data,
                            uint32_t uncompressedSize) {
    TDecodeRequest r;
    r.member.CompressionMethod = method;
    r.member.Flags = flags;
    // The whole of the data is treated as the compressed size.
    r.member.CompressedSize = int64_t(data.size());
    r.member.UncompressedSize = uncompressedSize;
    r.disks = {data};
    return Decode(r);
}

// Copies the characters of the string, with no terminating zero.
std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// ZOLT_TESTDATA is a macro naming the test data root; paths are resolved under its zip
// subdirectory.
std::string TestData(const std::string& relative) { return std::string(ZOLT_TESTDATA) + "/zip/" + relative; }

}  // namespace zip::test

#pragma once
// The state every decoder shares: one work area and two 16,000-byte buffers
// allocated once per extraction run, plus what the owning component keeps
// per member (CRC register, cipher words, run totals, the member's record).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zip/decode/crypt.h"
#include "zip/decode/decode_io.h"
#include "zip/decode/member_flags.h"

namespace zip {

inline constexpr size_t kChunkSize = 16000;
inline constexpr uint32_t kWindowSize = 32768;
// Inflate keeps its 32 KB of history in front of up to eight chunks being
// made, with room past them for a match copy's overshoot.
inline constexpr uint32_t kInflateMade = 8 * kChunkSize;
inline constexpr uint32_t kInflateOvershoot = 64;
inline constexpr size_t kWorkAreaSize = kWindowSize + kInflateMade + kInflateOvershoot;
// Stored data moves through the work area in blocks of whole chunks: one
// read and one write for up to eight chunks.
inline constexpr size_t kStoredBlockSize = 8 * kChunkSize;

// The fields of the member's working record that decoding needs. The driver
// copies them in; CompressedSize counts down as chunks are read.
struct TDecodeMember {
    uint16_t Flags = 0;
    uint16_t CompressionMethod = 0;
    uint32_t DateTime = 0;
    uint32_t Crc32 = 0;
    int64_t CompressedSize = 0;
    uint64_t UncompressedSize = 0;
};

// State the owning component keeps across members and fills for each one.
struct TDecodeState {
    TDecodeMember Member;
    uint32_t Crc = 0xFFFFFFFFu;  // uncomplemented register
    TCipherKeys Keys;
    int64_t TotalToProduce = 0;
    int64_t TotalProduced = 0;
    bool DoProcessMessages = true;
    TDecodeEvents* Events = nullptr;
    // Where decode tables get their memory; replaceable so that running out
    // of it can be exercised.
    void* (*AllocateTable)(size_t) = std::malloc;
};

// The decoders' shared memory, viewed per method.
union TWorkArea {
    uint8_t Bytes[kWorkAreaSize];
    uint8_t Inflate[kWorkAreaSize];
    uint8_t Stored[kStoredBlockSize];
    uint8_t Window[kWindowSize];  // implode
    struct {
        uint8_t Window[16384];
        uint8_t Followers[256][64];
    } Reduce;
    struct {
        int16_t Prefix[8193];
        uint8_t Suffix[8193];
        uint8_t Stack[8192];
    } Shrink;
};
static_assert(sizeof(TWorkArea) == kWorkAreaSize);

// One per extraction run (about 190 KB): allocate it once, never copy it.
struct TDecodeContext {
    TDecodeContext() = default;
    TDecodeContext(const TDecodeContext&) = delete;
    TDecodeContext& operator=(const TDecodeContext&) = delete;

    TWorkArea Work{};

    uint8_t In[kChunkSize + 1]{};
    uint32_t InPos = 0;
    uint32_t InCount = 0;  // unread bytes at InPos
    // An encrypted member's input is decrypted as the decoders reach it, so
    // that inflating and decrypting overlap; bytes of In before InPlain are
    // plain.
    uint32_t InPlain = 0;

    uint8_t Out[kChunkSize + 1]{};
    uint32_t OutCount = 0;

    int64_t BytesLeft = 0;       // compressed bytes the decoders may still take
    int64_t BytesToProduce = 0;  // loop bound of reduce and implode
    int64_t BytesWritten = 0;

    TDecodeSource* Archive = nullptr;
    TDecodeSink* Output = nullptr;
    TDecodeState* State = nullptr;
};

// How a decoder's run ended: the stream decoded to its end, or damaged data
// stopped it where it was found. Either way the member is over.
enum class TDecodeStatus { Done, Damaged };

// Prepares the context for the next member; read-ahead of the previous one
// is dropped.
void ResetForMember(TDecodeContext& ctx);

// Decodes the member's data with the decoder of its method, and writes what
// is left in the output buffer as the method's ending asks.
void ExpandMember(TDecodeContext& ctx);

// Reads the member's data into dest from byte got on until n bytes are
// there, going on to the following disk when the current one ends.
void CompleteMemberRead(TDecodeContext& ctx, uint8_t* dest, size_t got, size_t n);

// Decrypts the member's next n bytes in place if the member is encrypted.
void DecryptMemberBytes(TDecodeContext& ctx, uint8_t* data, size_t n);

// Whether ExpandMember has a decoder for the method.
bool CanDecodeMethod(uint16_t method);

// The notice ExpandMember gives for a method it has no decoder for.
void ReportUnknownMethod(TDecodeContext& ctx);

// Refills the input buffer with the member's next chunk, still encrypted
// for an encrypted member. Returns false when the member has no compressed
// bytes left to read.
bool RefillInput(TDecodeContext& ctx);

// Decrypts up to n further bytes of the input buffer.
void DecryptInput(TDecodeContext& ctx, uint32_t n);

// Bytes decrypted at a time where the decoders take their input byte-wise.
inline constexpr uint32_t kDecryptStep = 512;

// One compressed byte, or -1 when the member's bytes are exhausted.
inline int NextCompressedByte(TDecodeContext& ctx) {
    if (ctx.BytesLeft-- <= 0) return -1;
    if (ctx.InCount == 0 && !RefillInput(ctx)) return -1;
    if (ctx.InPos >= ctx.InPlain) DecryptInput(ctx, kDecryptStep);
    --ctx.InCount;
    return ctx.In[ctx.InPos++];
}

// Writes the output buffer: checks the size limit, updates the CRC, counts
// and reports progress.
void FlushOutput(TDecodeContext& ctx);

inline void PutOutputByte(TDecodeContext& ctx, uint8_t b) {
    ctx.Out[ctx.OutCount++] = b;
    if (ctx.OutCount == kChunkSize) FlushOutput(ctx);
}

// Writes n bytes (the output buffer being empty) as the consecutive chunks
// of kChunkSize that FlushOutput would write one by one, the last one
// maybe shorter: the same size checks, CRC, counts and progress, but the
// bytes of every chunk that passes go to the file in one write first.
void WriteChunkRun(TDecodeContext& ctx, const uint8_t* data, size_t n);

// Appends the first n bytes of a decoder window to the output.
void CopyWindowToOutput(TDecodeContext& ctx, const uint8_t* window, size_t n);

}  // namespace zip

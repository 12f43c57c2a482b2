/*
 * Moves a member's bytes between the archive, the context's chunk buffers and the output sink.
 * RefillInput loads one chunk at a time and lowers the member's CompressedSize, DecryptInput
 * decrypts that chunk lazily from InPlain on, and output leaves in chunks of kChunkSize through
 * FlushOutput or WriteChunkRun. Each chunk is checked against UncompressedSize before it is
 * written, then folded into the CRC and the progress totals. ResetForMember must run before each
 * member.
 */
#include "zip/decode/decode_context.h"

#include <algorithm>

#include "zip/decode/crc32.h"
#include "platform/exceptions.h"
#include "zip/archive/helpers.h"

namespace zip {

void ResetForMember(TDecodeContext& ctx) {
    ctx.InPos = 0;
    ctx.InCount = 0;
    ctx.InPlain = 0;
    ctx.OutCount = 0;
    ctx.BytesWritten = 0;
    ctx.State->Crc = 0xFFFFFFFFu;
    ctx.BytesLeft = ctx.State->Member.CompressedSize;
    ctx.BytesToProduce = ctx.State->Member.UncompressedSize;
}

void CompleteMemberRead(TDecodeContext& ctx, uint8_t* dest, size_t got, size_t n) {
    while (got < n) {
        // A short read means the current disk ended; with no following disk the member cannot be
        // completed.
        if (!ctx.Archive->SwitchToNextDisk()) throw EFatalUnzipError("Premature end of file reached");
        got += ctx.Archive->Read(dest + got, n - got);
    }
}

void DecryptMemberBytes(TDecodeContext& ctx, uint8_t* data, size_t n) {
    if (ctx.State->Member.Flags & kFlagEncrypted) DecryptBuffer(ctx.State->Keys, data, n);
}

bool RefillInput(TDecodeContext& ctx) {
    TDecodeState& st = *ctx.State;
    if (st.DoProcessMessages) ctx.Archive->ProcessMessages();
    // Never negative: with 20,000 bytes left the first refill takes 16,000 and the next 4,000;
    // with none left n is 0 and the call returns false.
    const size_t n = size_t(std::clamp<int64_t>(st.Member.CompressedSize, 0, kChunkSize));
    st.Member.CompressedSize -= int64_t(n);
    CompleteMemberRead(ctx, ctx.In, ctx.Archive->Read(ctx.In, n), n);
    ctx.InPos = 0;
    ctx.InCount = uint32_t(n);
    // An encrypted chunk starts wholly undecrypted; a plain one counts as already plain.
    ctx.InPlain = (st.Member.Flags & kFlagEncrypted) ? 0 : uint32_t(n);
    return n > 0;
}

void DecryptInput(TDecodeContext& ctx, uint32_t n) {
    // Stops at the unread bytes' end: InPos 100, InCount 50, InPlain 120 and n 512 give end 150,
    // so 30 bytes are decrypted.
    const uint32_t end = std::min(ctx.InPos + ctx.InCount, ctx.InPlain + n);
    if (end <= ctx.InPlain) return;
    DecryptBuffer(ctx.State->Keys, ctx.In + ctx.InPlain, end - ctx.InPlain);
    ctx.InPlain = end;
}

namespace {

void CheckRoomFor(const TDecodeContext& ctx, size_t count) {
    // Throws before anything is written, so the file never grows past the recorded size.
    if (ctx.BytesWritten + int64_t(count) > int64_t(ctx.State->Member.UncompressedSize))
        throw EBiggerThanUncompressed("File is larger than uncompressed size!");
}

// Counts and reports a chunk that went to the file.
void AccountChunk(TDecodeContext& ctx, const uint8_t* data, uint32_t count) {
    TDecodeState& st = *ctx.State;
    st.Crc = UpdateCrc(st.Crc, data, count);
    ctx.BytesWritten += count;
    if (TDecodeEvents* ev = st.Events) {
        if (ev->HasFilePercentDone())
            ev->FilePercentDone(PercentOf64(st.Member.UncompressedSize, ctx.BytesWritten));
        if (ev->HasTotalPercentDone()) {
            // The run total only grows while a total handler is installed.
            st.TotalProduced += count;
            ev->TotalPercentDone(PercentOf64(st.TotalToProduce, st.TotalProduced));
        }
    }
}

// Writes one chunk of output from wherever it lies.
void WriteChunk(TDecodeContext& ctx, const uint8_t* data, uint32_t count) {
    CheckRoomFor(ctx, count);
    ctx.Output->Write(data, count);
    AccountChunk(ctx, data, count);
}

}  // namespace

void FlushOutput(TDecodeContext& ctx) {
    if (ctx.OutCount == 0) return;
    WriteChunk(ctx, ctx.Out, ctx.OutCount);
    ctx.OutCount = 0;
}

void WriteChunkRun(TDecodeContext& ctx, const uint8_t* data, size_t n) {
    size_t fits = 0;
    // Finds the longest run of whole chunks within the limit: with 40,000 bytes of room and n
    // 48,000, the third chunk would reach 48,000, so fits stays 32,000.
    for (size_t k; fits < n; fits += k) {
        k = std::min(kChunkSize, n - fits);
        if (ctx.BytesWritten + int64_t(fits + k) > int64_t(ctx.State->Member.UncompressedSize)) break;
    }
    if (fits > 0) ctx.Output->Write(data, fits);
    // Per-chunk accounting keeps the CRC and progress steps those of FlushOutput.
    for (size_t at = 0; at < fits; at += kChunkSize)
        AccountChunk(ctx, data + at, uint32_t(std::min(kChunkSize, fits - at)));
    // The chunk that did not fit throws here, after the fitting ones went out.
    if (fits < n) CheckRoomFor(ctx, std::min(kChunkSize, n - fits));
}

void CopyWindowToOutput(TDecodeContext& ctx, const uint8_t* window, size_t n) {
    while (n > 0) {
        // Whole chunks with nothing before them in the buffer are written
        // straight from the window, in one write: the same chunks, one copy
        // and some system calls fewer.
        if (ctx.OutCount == 0 && n >= kChunkSize) {
            // With n 40,000, 32,000 go straight out and the remaining 8,000 are buffered.
            const size_t whole = n - n % kChunkSize;
            WriteChunkRun(ctx, window, whole);
            window += whole;
            n -= whole;
            continue;
        }
        const size_t k = std::min<size_t>(kChunkSize - ctx.OutCount, n);
        std::memcpy(ctx.Out + ctx.OutCount, window, k);
        ctx.OutCount += uint32_t(k);
        window += k;
        n -= k;
        if (ctx.OutCount == kChunkSize) FlushOutput(ctx);
    }
}

}  // namespace zip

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

namespace {

void ReadRawMemberBytes(TDecodeContext& ctx, uint8_t* dest, size_t n) {
    size_t got = ctx.Archive->Read(dest, n);
    while (got < n) {
        if (!ctx.Archive->SwitchToNextDisk()) throw EFatalUnzipError("Premature end of file reached");
        got += ctx.Archive->Read(dest + got, n - got);
    }
}

}  // namespace

void ReadMemberBytes(TDecodeContext& ctx, uint8_t* dest, size_t n) {
    ReadRawMemberBytes(ctx, dest, n);
    if (ctx.State->Member.Flags & kFlagEncrypted) DecryptBuffer(ctx.State->Keys, dest, n);
}

bool RefillInput(TDecodeContext& ctx) {
    TDecodeState& st = *ctx.State;
    if (st.DoProcessMessages) ctx.Archive->ProcessMessages();
    const size_t n = size_t(std::clamp<int64_t>(st.Member.CompressedSize, 0, kChunkSize));
    st.Member.CompressedSize -= int64_t(n);
    ReadRawMemberBytes(ctx, ctx.In, n);
    ctx.InPos = 0;
    ctx.InCount = uint32_t(n);
    ctx.InPlain = (st.Member.Flags & kFlagEncrypted) ? 0 : uint32_t(n);
    return n > 0;
}

void DecryptInput(TDecodeContext& ctx, uint32_t n) {
    const uint32_t end = std::min(ctx.InPos + ctx.InCount, ctx.InPlain + n);
    if (end <= ctx.InPlain) return;
    DecryptBuffer(ctx.State->Keys, ctx.In + ctx.InPlain, end - ctx.InPlain);
    ctx.InPlain = end;
}

namespace {

// Writes one chunk of output from wherever it lies.
void WriteChunk(TDecodeContext& ctx, const uint8_t* data, uint32_t count) {
    TDecodeState& st = *ctx.State;
    if (ctx.BytesWritten + count > int64_t(st.Member.UncompressedSize))
        throw EBiggerThanUncompressed("File is larger than uncompressed size!");
    ctx.Output->Write(data, count);
    st.Crc = UpdateCrc(st.Crc, data, count);
    ctx.BytesWritten += count;
    if (TDecodeEvents* ev = st.Events) {
        if (ev->HasFilePercentDone())
            ev->FilePercentDone(PercentOf64(st.Member.UncompressedSize, ctx.BytesWritten));
        if (ev->HasTotalPercentDone()) {
            st.TotalProduced += count;
            ev->TotalPercentDone(PercentOf64(st.TotalToProduce, st.TotalProduced));
        }
    }
}

}  // namespace

void FlushOutput(TDecodeContext& ctx) {
    if (ctx.OutCount == 0) return;
    WriteChunk(ctx, ctx.Out, ctx.OutCount);
    ctx.OutCount = 0;
}

void CopyWindowToOutput(TDecodeContext& ctx, const uint8_t* window, size_t n) {
    while (n > 0) {
        // A whole chunk with nothing before it in the buffer is written
        // straight from the window: the same chunk, one copy fewer.
        if (ctx.OutCount == 0 && n >= kChunkSize) {
            WriteChunk(ctx, window, uint32_t(kChunkSize));
            window += kChunkSize;
            n -= kChunkSize;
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

// Method dispatch, how a member's decoding ends, and the stored method.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "zip/decode/decode_context.h"
#include "zip/decode/implode.h"
#include "zip/decode/inflate.h"
#include "zip/decode/reduce.h"
#include "zip/decode/shrink.h"

namespace zip {
namespace {

// Stored data goes from the archive to the file through the work area in
// blocks of whole chunks, one read and one write each, while the size checks, the CRC and
// the progress still go chunk by chunk. Unlike compressed data it does not
// yield to the user interface between chunks.
TDecodeStatus ExpandStored(TDecodeContext& ctx) {
    TDecodeMember& m = ctx.State->Member;
    uint8_t* const block = ctx.Work.Stored;
    size_t carried = 0;  // bytes read ahead of the chunks written so far
    while (m.CompressedSize > 0) {
        const size_t want = size_t(std::min<int64_t>(m.CompressedSize, kStoredBlockSize));
        size_t got = carried + ctx.Archive->Read(block + carried, want - carried);
        size_t n = want;
        if (got < want) {
            // The disk ended: the whole chunks that arrived go out first,
            // and the chunk it ended in is completed as a lone chunk would
            // be, from the following disk or with the premature end.
            n = got - got % kChunkSize;
            if (n == 0) {
                n = std::min(want, kChunkSize);
                CompleteMemberRead(ctx, block, got, n);
                got = n;
            }
        }
        DecryptMemberBytes(ctx, block, n);
        m.CompressedSize -= int64_t(n);
        WriteChunkRun(ctx, block, n);
        carried = got - n;
        std::memmove(block, block + n, carried);
    }
    return TDecodeStatus::Done;
}

// Nothing is decoded: the file stays empty and the CRC decides.
TDecodeStatus ExpandUnknown(TDecodeContext& ctx) {
    ReportUnknownMethod(ctx);
    return TDecodeStatus::Done;
}

struct TMethodDecoder {
    TDecodeStatus (*Expand)(TDecodeContext&);
    // Whether damaged data still lets the output buffer's bytes go to the
    // file. Deflate drops them with the window's unwritten part; the legacy
    // methods write them. Both are what existing extractions produced, down
    // to the CRC that a damaged member reports.
    bool WritesBufferWhenDamaged;
};

// By method number; any method past the table is unknown too.
constexpr TMethodDecoder kUnknownMethod = {ExpandUnknown, true};
constexpr TMethodDecoder kMethodDecoders[] = {
    {ExpandStored, true},  {ExpandShrunk, true},   {ExpandReduced, true}, {ExpandReduced, true}, {ExpandReduced, true},
    {ExpandReduced, true}, {ExpandImploded, true}, kUnknownMethod,        {ExpandDeflated, false},
};

const TMethodDecoder& DecoderOf(uint16_t method) {
    return method < std::size(kMethodDecoders) ? kMethodDecoders[method] : kUnknownMethod;
}

}  // namespace

bool CanDecodeMethod(uint16_t method) { return DecoderOf(method).Expand != ExpandUnknown; }

void ReportUnknownMethod(TDecodeContext& ctx) {
    if (TDecodeEvents* ev = ctx.State->Events) ev->ShowMessage("Unknown Compression Method", "Zip Error");
}

void ExpandMember(TDecodeContext& ctx) {
    const TMethodDecoder& decoder = DecoderOf(ctx.State->Member.CompressionMethod);
    // A finished decoder has handed its window to the buffer; its rest is
    // the member's last chunk.
    if (decoder.Expand(ctx) == TDecodeStatus::Done || decoder.WritesBufferWhenDamaged) FlushOutput(ctx);
}

}  // namespace zip

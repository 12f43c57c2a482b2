// Method dispatch, how a member's decoding ends, and the stored method.
#include <algorithm>
#include <iterator>

#include "zip/decode/decode_context.h"
#include "zip/decode/implode.h"
#include "zip/decode/inflate.h"
#include "zip/decode/reduce.h"
#include "zip/decode/shrink.h"

namespace zip {
namespace {

// Stored data goes straight from the archive into the output buffer, one
// chunk per flush. Unlike compressed data it does not yield to the user
// interface between chunks.
TDecodeStatus ExpandStored(TDecodeContext& ctx) {
    TDecodeMember& m = ctx.State->Member;
    while (m.CompressedSize > 0) {
        const size_t n = size_t(std::min<int64_t>(m.CompressedSize, kChunkSize));
        ReadMemberBytes(ctx, ctx.Out, n);
        m.CompressedSize -= int64_t(n);
        ctx.OutCount = uint32_t(n);
        FlushOutput(ctx);
    }
    return TDecodeStatus::Done;
}

// Nothing is decoded: the file stays empty and the CRC decides.
TDecodeStatus ReportUnknownMethod(TDecodeContext& ctx) {
    if (TDecodeEvents* ev = ctx.State->Events) ev->ShowMessage("Unknown Compression Method", "Zip Error");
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
constexpr TMethodDecoder kUnknownMethod = {ReportUnknownMethod, true};
constexpr TMethodDecoder kMethodDecoders[] = {
    {ExpandStored, true},  {ExpandShrunk, true},   {ExpandReduced, true}, {ExpandReduced, true}, {ExpandReduced, true},
    {ExpandReduced, true}, {ExpandImploded, true}, kUnknownMethod,        {ExpandDeflated, false},
};

}  // namespace

void ExpandMember(TDecodeContext& ctx) {
    const uint16_t method = ctx.State->Member.CompressionMethod;
    const TMethodDecoder& decoder = method < std::size(kMethodDecoders) ? kMethodDecoders[method] : kUnknownMethod;
    // A finished decoder has handed its window to the buffer; its rest is
    // the member's last chunk.
    if (decoder.Expand(ctx) == TDecodeStatus::Done || decoder.WritesBufferWhenDamaged) FlushOutput(ctx);
}

}  // namespace zip

// Method dispatch and the stored method.
#include <algorithm>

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
void ExpandStored(TDecodeContext& ctx) {
    TDecodeMember& m = ctx.State->Member;
    while (m.CompressedSize > 0) {
        const size_t n = size_t(std::min<int64_t>(m.CompressedSize, kChunkSize));
        ReadMemberBytes(ctx, ctx.Out, n);
        m.CompressedSize -= int64_t(n);
        ctx.OutCount = uint32_t(n);
        FlushOutput(ctx);
    }
}

void ReportUnknownMethod(TDecodeContext& ctx) {
    if (TDecodeEvents* ev = ctx.State->Events) ev->ShowMessage("Unknown Compression Method", "Zip Error");
}

}  // namespace

void ExpandMember(TDecodeContext& ctx) {
    switch (ctx.State->Member.CompressionMethod) {
    case 0: ExpandStored(ctx); break;
    case 1: ExpandShrunk(ctx); break;
    case 2:
    case 3:
    case 4:
    case 5: ExpandReduced(ctx); break;
    case 6: ExpandImploded(ctx); break;
    case 8: ExpandDeflated(ctx); break;
    default: ReportUnknownMethod(ctx); break;
    }
}

}  // namespace zip

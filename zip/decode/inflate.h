#pragma once
#include "zip/decode/decode_context.h"

namespace zip {

// Decodes a deflate stream. Damaged data ends the member early, leaving the
// undelivered part unwritten; the CRC check then reports it.
void ExpandDeflated(TDecodeContext& ctx);

}  // namespace zip

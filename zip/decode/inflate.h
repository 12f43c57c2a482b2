#pragma once
#include "zip/decode/decode_context.h"

namespace zip {

// Decodes a deflate stream into the output buffer. On the way to Done the
// window's last part goes to the buffer; damaged data leaves it there.
TDecodeStatus ExpandDeflated(TDecodeContext& ctx);

}  // namespace zip

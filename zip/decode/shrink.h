#pragma once
#include "zip/decode/decode_context.h"

namespace zip {

// Decodes dynamic LZW with partial clearing (method 1), entirely inside the
// work area. Its stream ends with its data; damaged: a code chain that
// cannot be followed, or a code size past 13 bits.
TDecodeStatus ExpandShrunk(TDecodeContext& ctx);

}  // namespace zip

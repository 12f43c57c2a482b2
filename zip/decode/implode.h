#pragma once
#include "zip/decode/decode_context.h"

namespace zip {

// Decodes the imploded method (6): a 4K or 8K dictionary, with two or three
// Shannon-Fano trees. Damaged: a bad tree, an invalid code, or the data ran
// out before the member's size.
TDecodeStatus ExpandImploded(TDecodeContext& ctx);

}  // namespace zip

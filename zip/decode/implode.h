#pragma once
#include "zip/decode/decode_context.h"

namespace zip {

// Decodes the imploded method (6): a 4K or 8K dictionary, with two or three
// Shannon-Fano trees.
void ExpandImploded(TDecodeContext& ctx);

}  // namespace zip

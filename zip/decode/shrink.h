#pragma once
#include "zip/decode/decode_context.h"

namespace zip {

// Decodes dynamic LZW with partial clearing (method 1), entirely inside the
// work area. Damaged codes end the member.
void ExpandShrunk(TDecodeContext& ctx);

}  // namespace zip

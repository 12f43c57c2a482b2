#pragma once
#include "zip/decode/decode_context.h"

namespace zip {

// Decodes the reduced methods 2 to 5 (compression factors 1 to 4) with their
// follower sets, entirely inside the work area. Damaged: the data ran out
// before the member's size.
TDecodeStatus ExpandReduced(TDecodeContext& ctx);

}  // namespace zip

// Failures the setup program raises. The start-up error box shows a failure's
// class name and message, which the common base carries.
#pragma once
#include "platform/exceptions.h"

namespace setup {

// "KV.INI" exists but cannot be read at start-up.
ZOLT_EXCEPTION_CLASS(EIniFileError, ::Exception);

}  // namespace setup

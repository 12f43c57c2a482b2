/*
 * Makes the Win32 backend the one the ui layer creates by default.
 */
#include "platform/ui/win32/win32_backend.h"

namespace ui {

std::unique_ptr<Backend> MakeDefaultBackend() { return std::make_unique<win32::Win32Backend>(); }

}  // namespace ui

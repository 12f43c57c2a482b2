#include "platform/ui/headless.h"

namespace ui {

// Without a window system the program runs headless.
std::unique_ptr<Backend> MakeDefaultBackend() { return MakeHeadlessBackend(); }

}  // namespace ui

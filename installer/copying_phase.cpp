#include "installer/copying_phase.h"

#include "installer/inst_f3.h"
#include "platform/ui/application.h"

namespace installer {

void RunCopyingPhase(TInstF3&) {
    // Unpacking and placement are not built yet. The phase always ends the
    // application; until then it does so without touching the target.
    ui::Application().Terminate();
}

}  // namespace installer

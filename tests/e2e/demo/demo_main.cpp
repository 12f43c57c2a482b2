// The demo program: the demo form as the main form of a real application.
#include "tests/e2e/demo/demo_form.h"

int RunDemo() {
    ui::Application().Title = "Демонстрация";
    auto& form = ui::Application().CreateForm<TDemoForm>();
    form.Dialog = &ui::Application().CreateForm<TDemoDialog>();
    ui::Application().Run();
    return 0;
}

// The GUI-subsystem entry, spelled without <windows.h>.
extern "C" int __stdcall WinMain(void*, void*, char*, int) { return RunDemo(); }

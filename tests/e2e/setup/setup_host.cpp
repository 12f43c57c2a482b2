// The setup mode on its own, as the program runs it under the name
// "ZOLTSetup.exe", for the end-to-end run under Wine.
#include "setup/setup_mode.h"

// The GUI-subsystem entry, spelled without <windows.h>.
extern "C" int __stdcall WinMain(void*, void*, char*, int) { return setup::RunSetupMode(); }

#include "uninstall/uninstall_program.h"

// The GUI-subsystem entry, spelled without <windows.h>.
extern "C" int __stdcall WinMain(void*, void*, char*, int) { return uninstall::RunUninstaller(); }

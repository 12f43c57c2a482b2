// The installer mode on its own, as setup.exe runs it under any other name.
#include "installer/installer_mode.h"

// The GUI-subsystem entry, spelled without <windows.h>.
extern "C" int __stdcall WinMain(void*, void*, char*, int) { return installer::RunInstallerMode(); }

#include "app/mode.h"

#ifdef _WIN32
// The GUI-subsystem entry; no <windows.h> outside platform/win32, so the
// signature is spelled with plain types.
extern "C" int __stdcall WinMain(void*, void*, char*, int) { return app::Run(); }
#else
int main() { return app::Run(); }
#endif

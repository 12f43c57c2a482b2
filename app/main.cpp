#include "app/mode.h"

#ifdef _WIN32
// The GUI-subsystem entry; no <windows.h> outside platform/win32, so the
// signature is spelled with plain types.
extern "C" int __stdcall WinMain(void*, void*, char*, int) { return app::Run(); }
#else
#include "platform/posix/command_line.h"

int main(int argc, char** argv) {
    plat::posix::SetCommandLine(argc, argv);
    return app::Run();
}
#endif

#include "platform/system.h"

#include <windows.h>

#include "platform/codepage.h"

namespace plat {

std::string ModuleFileName() {
    wchar_t buf[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH * 2);
    return Utf16ToCp1251(std::wstring(buf, n));
}

}  // namespace plat

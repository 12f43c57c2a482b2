/*
 * Finds DPI values and frame sizes with the newest user32 functions the running Windows has. Each
 * function is looked up by name, and when the lookup returns null the code falls back to an older
 * call. DeclareDpiAwareness runs when the backend is constructed, before its windows are made;
 * SystemDpi, WindowDpi and FrameAt then serve layout and text measuring.
 */
#include "platform/ui/win32/dpi.h"

namespace ui::win32 {
namespace {

// A function of user32 that older Windows lack, or null.
template <class F>
F User32(const char* name) {
    // The double cast goes through void* to turn the FARPROC into the function pointer type the
    // caller asks for; a missing name gives null.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

void DeclareDpiAwareness() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    if (const auto set = User32<SetContext>("SetProcessDpiAwarenessContext"))
        if (set(reinterpret_cast<HANDLE>(-4)) || GetLastError() == ERROR_ACCESS_DENIED)   // PER_MONITOR_AWARE_V2
            return;   // set now, or already by the manifest
    // Reached when the newer function is absent or failed for another reason: system-wide
    // awareness at least.
    SetProcessDPIAware();
}

int SystemDpi() {
    using GetForSystem = UINT(WINAPI*)();
    // Static, so the lookup runs once per process.
    static const auto get = User32<GetForSystem>("GetDpiForSystem");
    if (get) return static_cast<int>(get());
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    // A non-positive device value falls back to 96.
    return dpi > 0 ? dpi : kModelDpi;
}

int WindowDpi(HWND hwnd) {
    using GetForWindow = UINT(WINAPI*)(HWND);
    static const auto get = User32<GetForWindow>("GetDpiForWindow");
    // GetDpiForWindow gives 0 for a bad window; that, like a missing function, yields the system
    // DPI.
    if (const UINT dpi = get ? get(hwnd) : 0) return static_cast<int>(dpi);
    return SystemDpi();
}

SIZE FrameAt(DWORD style, DWORD exStyle, int dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    RECT r{0, 0, 0, 0};
    static const auto adjust = User32<AdjustForDpi>("AdjustWindowRectExForDpi");
    // The older call ignores the DPI, so there the frame is measured at system metrics.
    if (!adjust || !adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace ui::win32

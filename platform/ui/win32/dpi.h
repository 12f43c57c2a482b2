// Dots per inch: the model lays windows out in pixels of a 96-DPI screen;
// the backend multiplies by the DPI of the monitor a window is on. The
// per-monitor functions came with Windows 10; on older Windows every
// window has the system DPI.
#pragma once
#include <windows.h>

#include "platform/ui/types.h"

namespace ui::win32 {

inline constexpr int kModelDpi = USER_DEFAULT_SCREEN_DPI;   // 96

// Asks for per-monitor (v2) awareness where the manifest has not already
// (test hosts without it); falls back to system awareness.
void DeclareDpiAwareness();
int SystemDpi();
int WindowDpi(HWND hwnd);
// The frame around a client area of a window style at a DPI.
SIZE FrameAt(DWORD style, DWORD exStyle, int dpi);

// Model pixels to device pixels and back. Edges are scaled, not sizes, so
// that neighbours stay neighbours.
inline int ToDevice(int v, int dpi) { return MulDiv(v, dpi, kModelDpi); }
inline int ToModel(int v, int dpi) { return MulDiv(v, kModelDpi, dpi); }
// A measured extent in model pixels, rounded up: scaled back it still holds the text.
inline int ExtentToModel(int v, int dpi) { return (v * kModelDpi + dpi - 1) / dpi; }
inline RECT ToDevice(const TRect& r, int dpi) {
    return {ToDevice(r.Left, dpi), ToDevice(r.Top, dpi), ToDevice(r.Left + r.Width, dpi),
            ToDevice(r.Top + r.Height, dpi)};
}

}  // namespace ui::win32

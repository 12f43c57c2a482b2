// Shared by the Win32 backend's files: what the backend keeps per window
// and the small helpers between the model and the W functions.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/win32/dpi.h"
#include "platform/ui/win32/win32_backend.h"
#include "platform/win32/wide.h"

namespace ui::win32 {

extern Win32Backend* g_backend;
inline const wchar_t kFormClass[] = L"ZoltForm";
inline const wchar_t kPanelClass[] = L"ZoltPanel";
inline const wchar_t kAppClass[] = L"ZoltApplication";
inline const wchar_t kUtilityClass[] = L"ZoltUtility";
inline const wchar_t kControlProp[] = L"ZoltControl";   // the model control of a window
// On a label's hidden window: set while the label is shown, for test drivers.
inline const wchar_t kLabelShownProp[] = L"ZoltLabelShown";

using plat::win32::Narrow;
using plat::win32::Wide;

inline std::string WindowText(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

// What a window shows now, so that a sync touches only what changed; an
// empty value is one the window has not been given yet.
struct WinPeer : Peer {
    HWND hwnd = nullptr;
    std::optional<TRect> bounds;
    std::optional<bool> visible, enabled;
    std::optional<int> flags;   // kind-specific styles: default button, read-only, label layout...
    std::optional<int> maxLength, selStart;
    std::optional<std::string> text;
    std::optional<TFont> font;
    std::optional<TColor> color, fontColor;
    std::optional<std::vector<std::string>> items;
    std::vector<bool> checks;
    std::optional<int> itemIndex, min, max, position;
    int dpi = kModelDpi;   // of a form: the DPI its windows are laid out at
    ~WinPeer() override {
        if (!hwnd) return;
        RemovePropW(hwnd, kControlProp);   // no message may reach the dying control
        RemovePropW(hwnd, kLabelShownProp);
        DestroyWindow(hwnd);
    }
};

struct TimerPeer : Peer {
    HWND owner;
    UINT_PTR id;
    bool armed = false;
    int interval = 0;
    TimerPeer(HWND o, UINT_PTR i) : owner(o), id(i) {}
    ~TimerPeer() override {
        if (armed) KillTimer(owner, id);
        if (g_backend) g_backend->ForgetTimer(id);
    }
};

inline WinPeer* PeerOf(const TControl& c) { return static_cast<WinPeer*>(c.peer.get()); }
inline HWND HwndOf(const TControl& c) { return c.peer ? PeerOf(c)->hwnd : nullptr; }

// The DPI a control's window is laid out at: its form's.
inline int DpiOf(const TControl& c) {
    const TForm* form = c.Form();
    return form && form->peer ? PeerOf(*form)->dpi : SystemDpi();
}

inline TControl* ControlOf(HWND hwnd) { return static_cast<TControl*>(GetPropW(hwnd, kControlProp)); }

// The model control a window belongs to: the window itself or its nearest
// ancestor that is ours (a combo box's inner edit, say).
inline TControl* OwningControl(HWND hwnd) {
    for (; hwnd; hwnd = GetParent(hwnd))
        if (TControl* c = ControlOf(hwnd)) return c;
    return nullptr;
}

inline bool IsGraphic(const TControl& c) {
    return c.Kind() == ControlKind::Label || c.Kind() == ControlKind::Bevel || c.Kind() == ControlKind::Icon;
}

inline TShiftState ShiftNow() {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

// Anything but a std::exception (which the application's handler shows)
// must still not unwind through the system's frames.
template <class F>
void Guard(F&& f) {
    try {
        Application().Dispatch(f);
    } catch (...) {
        MessageDlg("Internal error", TMsgDlgType::mtError, mbOK);
    }
}


inline DWORD FormStyle(const TForm& f) {
    DWORD style = WS_POPUP | WS_CLIPCHILDREN;
    if (f.BorderStyle == TFormBorderStyle::bsNone) return style;
    style |= WS_CAPTION;
    if (f.BorderStyle == TFormBorderStyle::bsSizeable) style |= WS_THICKFRAME;
    if (f.BorderIcons & biSystemMenu) style |= WS_SYSMENU;
    if (f.BorderIcons & biMinimize) style |= WS_MINIMIZEBOX;
    if ((f.BorderIcons & biMaximize) && f.BorderStyle != TFormBorderStyle::bsDialog) style |= WS_MAXIMIZEBOX;
    return style;
}

inline DWORD FormExStyle(const TForm& f) {
    return f.BorderStyle == TFormBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
}

inline UINT DrawAlignment(TAlignment a) {
    switch (a) {
        case TAlignment::taCenter: return DT_CENTER;
        case TAlignment::taRightJustify: return DT_RIGHT;
        default: return DT_LEFT;
    }
}


// Records what a window is to show; true when that differs from what it shows.
template <class T>
inline bool Update(std::optional<T>& shown, const T& wanted) {
    if (shown == wanted) return false;
    shown = wanted;
    return true;
}


inline TColor BackgroundOf(const TControl& c) {
    for (const TControl* p = &c; p; p = p->Parent())
        if (p->Color != clDefault) return p->Color;
    return clDefault;
}


// Registers the window classes of forms, containers and the helper windows.
void RegisterWindowClasses(HINSTANCE inst);
// A button that presses under the mouse without taking the focus (a flat one).
void PressWithoutFocus(HWND button);

// Brings what is particular to a control's kind (caption, items, range...)
// up to date in its window.
void SyncKindState(TControl& c, WinPeer& p);

}  // namespace ui::win32

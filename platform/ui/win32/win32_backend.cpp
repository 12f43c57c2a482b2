/*
 * Implements the backend's calls from the model. The constructor declares DPI awareness, registers
 * the window classes and creates a hidden owner window and a message-only window; forms are then
 * shown, hidden, made modal and focused on request. The loop sends each message through Process,
 * which first lets a visible form see key presses, then dispatches the message and calls
 * AfterInput to report focus moves and sync the model into the windows. Dialogs, text measuring
 * and screen queries convert between device pixels and the model's 96-DPI pixels with the helpers
 * of dpi.h.
 */
#include "platform/ui/win32/win32_backend.h"

#include <commctrl.h>
#include <commdlg.h>
#include <winnetwk.h>

#include <algorithm>

#include "platform/ui/message_form.h"
#include "platform/ui/select_dir_form.h"
#include "platform/ui/win32/peers.h"

namespace ui::win32 {

// Holds the latest constructed backend and is cleared by its destructor; window procedures and
// timer peers check it for null.
Win32Backend* g_backend = nullptr;

Win32Backend::Win32Backend() {
    // Set before any window is created, because AppProc and UtilityProc reach the backend through
    // this pointer while CreateWindowExW below runs.
    g_backend = this;
    DeclareDpiAwareness();
    // Besides the standard classes, loads the list-view class used by the check list box and the
    // tab class used by page controls.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    HINSTANCE inst = GetModuleHandleW(nullptr);
    RegisterWindowClasses(inst);
    // A zero-sized owner of all forms: its title is what the task bar shows.
    appWindow_ = CreateWindowExW(0, kAppClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                 GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                 nullptr, nullptr, inst, nullptr);
    // HWND_MESSAGE makes it a message-only window: never shown, it receives the timers and the
    // wake-up posted by Terminated.
    utility_ = CreateWindowExW(0, kUtilityClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, nullptr);
}

Win32Backend::~Win32Backend() {
    // Fonts and brushes in the caches are owned here and deleted once; the system brush BrushFor
    // hands out for clDefault is never stored, so it is never deleted.
    for (auto& [key, font] : fonts_) DeleteObject(font);
    for (auto& [key, brush] : brushes_) DeleteObject(brush);
    DestroyWindow(utility_);
    DestroyWindow(appWindow_);
    // Cleared last, so a timer peer destroyed afterwards skips ForgetTimer.
    g_backend = nullptr;
}

HFONT Win32Backend::FontFor(const TFont& f, int dpi) {
    // The DPI is part of the key: one TFont used on forms at 96 and 144 DPI gives two HFONTs.
    auto key = std::make_tuple(f.Name, f.Height, f.Bold, f.Italic, dpi);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // A negative height asks for that character height rather than cell height; with Height 8 at
    // 144 DPI the request is -12.
    HFONT font = CreateFontW(-ToDevice(f.Height, dpi), 0, 0, 0, f.Bold ? FW_BOLD : FW_NORMAL, f.Italic, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Wide(f.Name).c_str());
    fonts_[key] = font;
    return font;
}

HBRUSH Win32Backend::BrushFor(TColor color) {
    // clDefault maps to the system button-face brush, which is not cached and must not be deleted.
    if (color == clDefault) return GetSysColorBrush(COLOR_BTNFACE);
    if (auto it = brushes_.find(color); it != brushes_.end()) return it->second;
    // Each colour's brush is created on first use and reused until the backend is destroyed.
    return brushes_[color] = CreateSolidBrush(color);
}

// --- Forms coming and going

void Win32Backend::ShowForm(TForm& form) {
    // The sync runs before ShowWindow, so the new windows are filled in from the model before the
    // form appears.
    CreateWindows(form);
    Application().Sync();
    const HWND h = HwndOf(form);
    // The owner is shown once, without activation, so the task bar has a button; its zero size
    // keeps it off the screen.
    if (!IsWindowVisible(appWindow_)) ShowWindow(appWindow_, SW_SHOWNOACTIVATE);
    // A minimized form minimizes the whole application through the owner and is shown without
    // taking activation.
    if (form.WindowState == TWindowState::wsMinimized) {
        ShowWindow(appWindow_, SW_MINIMIZE);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        return;
    }
    ShowWindow(h, form.WindowState == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    // SetForegroundWindow brings the process forward; SetActiveWindow then makes this form the
    // active window in it.
    SetForegroundWindow(h);
    SetActiveWindow(h);
}

void Win32Backend::HideForm(TForm& form) {
    const HWND h = HwndOf(form);
    if (!h) return;
    ShowWindow(h, SW_HIDE);
    // Activation passes to the form the application now reports active, if that form has a window.
    if (TForm* next = Application().ActiveForm(); next && HwndOf(*next)) SetActiveWindow(HwndOf(*next));
}

void Win32Backend::DestroyForm(TForm& form) {
    // Only when the dying form is active: activation is handed first to the next active form other
    // than this one.
    if (HwndOf(form) && GetActiveWindow() == HwndOf(form))
        if (TForm* next = Application().ActiveForm(); next && next != &form && HwndOf(*next))
            SetActiveWindow(HwndOf(*next));
}

void Win32Backend::BeginModal(TForm& form) {
    // Only forms enabled now are disabled and recorded, so EndModal re-enables exactly those and
    // leaves forms disabled for other reasons as they are.
    std::vector<HWND> disabled;
    for (TForm* f : Application().VisibleForms())
        if (f != &form && HwndOf(*f) && IsWindowEnabled(HwndOf(*f))) {
            EnableWindow(HwndOf(*f), FALSE);
            disabled.push_back(HwndOf(*f));
        }
    // One entry per modal level; nested modals stack and unwind in reverse order.
    disabledByModal_.push_back(std::move(disabled));
}

void Win32Backend::EndModal(TForm&) {
    // An EndModal with no matching BeginModal does nothing.
    if (disabledByModal_.empty()) return;
    for (HWND h : disabledByModal_.back())
        if (IsWindow(h)) EnableWindow(h, TRUE);
    disabledByModal_.pop_back();
}

void Win32Backend::FocusControl(TControl& c) {
    const HWND h = HwndOf(c);
    if (!h) return;
    // Recorded before SetFocus so that TrackFocus does not report this focus change back to the
    // model as a user move.
    lastFocus_ = h;
    SetFocus(h);
    if (c.Kind() == ControlKind::Edit) {
        const bool all = static_cast<TEdit&>(c).AutoSelect;
        // AutoSelect selects the whole text (end -1); otherwise the caret is placed at the start
        // with nothing selected.
        SendMessageW(h, EM_SETSEL, 0, all ? -1 : 0);
    }
}

// --- The loop

LoopWait Win32Backend::HandleMessage(TForm*) {
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on error; both end the application.
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
        Application().Terminate();
        return LoopWait::Handled;
    }
    Process(msg);
    return LoopWait::Handled;
}

void Win32Backend::ProcessMessages() {
    MSG msg;
    // Drains the queue without blocking and stops early once the application is terminated.
    while (!Application().Terminated() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            Application().Terminate();
            break;
        }
        Process(msg);
    }
}

void Win32Backend::Process(MSG& msg) {
    // Key downs, and F10, which arrives as a system key, go to the owning form before translation;
    // a key the form uses makes no WM_CHAR and never reaches the control.
    if (msg.message == WM_KEYDOWN || (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10)) {
        TControl* c = OwningControl(msg.hwnd);
        TForm* form = c ? c->Form() : nullptr;
        if (form && form->Visible) {
            bool used = false;
            Guard([&] { used = form->KeyDown(static_cast<TKey>(msg.wParam), ShiftNow()); });
            if (used) {
                AfterInput();
                return;
            }
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // Every dispatched message is followed by a focus check and a sync, so model changes made in
    // handlers reach the windows.
    AfterInput();
}

void Win32Backend::AfterInput() {
    TrackFocus();
    Application().Sync();
}

void Win32Backend::TrackFocus() {
    // Focus is polled after each message; only a change since the last poll is reported.
    const HWND h = GetFocus();
    if (h == lastFocus_) return;
    lastFocus_ = h;
    TControl* c = OwningControl(h);
    // Focus on a form's own window, or on a window no model control owns, is not reported.
    if (!c || c->Kind() == ControlKind::Form) return;
    if (TForm* form = c->Form()) Guard([&] { form->FocusChanged(c); });
}

// Posts a no-op so that a GetMessageW blocked in HandleMessage returns and the loop can see the
// termination.
void Win32Backend::Terminated() { PostMessageW(utility_, WM_NULL, 0, 0); }

// --- Dialogs and measures

TModalResult Win32Backend::ShowMessageBox(const TMessageBox& box) {
    TMessageForm form(box);
    // Message boxes are model forms run modally, not the system's message box.
    return Application().ShowModalBox(form);
}

std::optional<std::string> Win32Backend::BrowseDirectory(const TDirectoryRequest& request) {
    TSelectDirForm form(request);
    // Any result but mrOk counts as cancel.
    if (Application().ShowModalBox(form) != mrOk) return std::nullopt;
    return form.Directory();
}

std::optional<std::string> Win32Backend::OpenFile(const TOpenFileRequest& request) {
    std::wstring filter = Wide(request.filter);
    // The model separates names and patterns with '|'; the dialog wants NULs and a double NUL at
    // the end, so "Text|*.txt" becomes "Text\0*.txt\0\0".
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.append(2, L'\0');
    const std::wstring title = Wide(request.title), dir = Wide(request.initialDir);
    // A 1024-character buffer that starts empty, so no file name is proposed; a longer chosen path
    // makes the call fail and yields nullopt.
    std::wstring file(1024, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    TForm* active = Application().ActiveForm();
    // Owned by the active form so the dialog is modal to it; with no active form the hidden owner
    // is used.
    ofn.hwndOwner = active ? HwndOf(*active) : appWindow_;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    // OFN_NOCHANGEDIR leaves the process's current directory as it was.
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    // c_str stops at the first NUL, dropping the unused tail of the buffer.
    return Narrow(file.c_str());
}

bool Win32Backend::ConnectNetworkDrive(TForm& owner) {
    // True only when a drive was connected; a cancel returns another code.
    return WNetConnectionDialog(HwndOf(owner), RESOURCETYPE_DISK) == NO_ERROR;
}

// Text is measured at the system DPI, where forms open, in model pixels.
Backend::TextExtent Win32Backend::MeasureText(const TFont& font, const std::string& text) {
    const int dpi = SystemDpi();
    HDC dc = GetDC(nullptr);
    // The font comes from the cache and is not deleted here; the old font is selected back before
    // the DC is released.
    HGDIOBJ old = SelectObject(dc, FontFor(font, dpi));
    const std::wstring w = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Width is the string's extent and height the font's line height, both rounded up: 13 device
    // pixels at 120 DPI give 11 model pixels.
    return {ExtentToModel(size.cx, dpi), ExtentToModel(tm.tmHeight, dpi)};
}

int Win32Backend::WrappedHeight(const TFont& font, const std::string& text, int width) {
    const int dpi = SystemDpi();
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontFor(font, dpi));
    const std::wstring w = Wide(text);
    // Device-pixel width and zero height: with DT_CALCRECT the bottom grows to fit the wrapped
    // lines and nothing is drawn.
    RECT r{0, 0, ToDevice(width, dpi), 0};
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return ExtentToModel(r.bottom - r.top, dpi);
}

Backend::FrameSize Win32Backend::Frame(const TForm& form) {
    const int dpi = DpiOf(form);
    // The frame is computed around an empty client rectangle, so the result is the borders and
    // caption alone.
    const SIZE frame = FrameAt(FormStyle(form), FormExStyle(form), dpi);
    return {ExtentToModel(frame.cx, dpi), ExtentToModel(frame.cy, dpi)};
}

TRect Win32Backend::Screen() {
    RECT r{};
    // The work area is the primary monitor's area minus the task bar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    const int dpi = SystemDpi();
    return {ToModel(r.left, dpi), ToModel(r.top, dpi), ToModel(r.right - r.left, dpi), ToModel(r.bottom - r.top, dpi)};
}

}  // namespace ui::win32

// Creating the windows of the model's controls and keeping them up to date.
#include "platform/ui/win32/peers.h"

#include <commctrl.h>

namespace ui::win32 {
namespace {

DWORD StaticAlignment(TAlignment a, bool wordWrap) {
    switch (a) {
        case TAlignment::taCenter: return SS_CENTER;
        case TAlignment::taRightJustify: return SS_RIGHT;
        default: return wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
    }
}


struct WindowSpec {
    const wchar_t* cls;
    DWORD style, exStyle;
};

WindowSpec SpecOf(const TControl& c) {
    const DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
    switch (c.Kind()) {
        case ControlKind::Button: {
            const auto& b = static_cast<const TButton&>(c);
            return {L"BUTTON", child | (b.Flat ? BS_FLAT : WS_TABSTOP) | (b.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0};
        }
        case ControlKind::Edit: {
            const auto& e = static_cast<const TEdit&>(c);
            return {L"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL,
                    e.BorderStyle == TBorderStyle::bsSingle ? WS_EX_CLIENTEDGE : 0u};
        }
        case ControlKind::Memo: {
            const auto& m = static_cast<const TMemo&>(c);
            DWORD style = child | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
            if (!m.WordWrap) style |= ES_AUTOHSCROLL;
            if (m.ScrollBars == TScrollStyle::ssVertical || m.ScrollBars == TScrollStyle::ssBoth) style |= WS_VSCROLL;
            if (m.ScrollBars == TScrollStyle::ssHorizontal || m.ScrollBars == TScrollStyle::ssBoth) style |= WS_HSCROLL;
            return {L"EDIT", style, WS_EX_CLIENTEDGE};
        }
        case ControlKind::ProgressBar: return {PROGRESS_CLASSW, child, 0};
        case ControlKind::CheckListBox:
            return {WC_LISTVIEWW, child | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    WS_EX_CLIENTEDGE};
        case ControlKind::ListBox:
            return {L"LISTBOX", child | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
        case ControlKind::ComboBox: return {L"COMBOBOX", child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
        case ControlKind::StaticText: {
            const auto& s = static_cast<const TStaticText&>(c);
            DWORD style = child | SS_NOPREFIX | StaticAlignment(s.Alignment, s.WordWrap);
            if (s.BorderStyle == TStaticBorderStyle::sbsSunken) style |= SS_SUNKEN;
            if (s.BorderStyle == TStaticBorderStyle::sbsSingle) style |= WS_BORDER;
            return {L"STATIC", style, 0};
        }
        case ControlKind::Panel:
        case ControlKind::TabSheet: return {kPanelClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
        case ControlKind::PageControl: return {WC_TABCONTROLW, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
        // Drawn by the parent; the hidden window only carries the text.
        case ControlKind::Label: return {L"STATIC", WS_CHILD | SS_NOPREFIX, 0};
        default: return {nullptr, 0, 0};
    }
}


// What decides how a graphic control is drawn, besides text, font and colour.
int GraphicLayout(const TControl& c) {
    switch (c.Kind()) {
        case ControlKind::Label: {
            const auto& l = static_cast<const TLabel&>(c);
            return static_cast<int>(l.Transparent) | static_cast<int>(l.Alignment) << 1 |
                   static_cast<int>(l.WordWrap) << 3;
        }
        case ControlKind::Icon: return static_cast<int>(static_cast<const TIconImage&>(c).Icon);
        case ControlKind::Bevel: return static_cast<int>(static_cast<const TBevel&>(c).Shape);
        default: return 0;
    }
}

// A tab sheet shows only while it is its page control's active page.
bool ShownNow(const TControl& c) {
    if (c.Kind() != ControlKind::TabSheet) return c.Visible;
    const auto& sheet = static_cast<const TTabSheet&>(c);
    return c.Visible && sheet.PageControl().ActivePage == &sheet;
}

}  // namespace

void Win32Backend::CreateWindows(TForm& form) {
    if (form.peer) return;
    // The peer exists before the window: creation already sends messages.
    form.peer = std::make_unique<WinPeer>();
    WinPeer* peer = PeerOf(form);
    const int dpi = peer->dpi = SystemDpi();   // where forms open
    const SIZE frame = FrameAt(FormStyle(form), FormExStyle(form), dpi);
    placing_ = true;
    peer->hwnd = CreateWindowExW(FormExStyle(form), kFormClass, Wide(form.Caption).c_str(), FormStyle(form),
                                 ToDevice(form.Left, dpi), ToDevice(form.Top, dpi),
                                 ToDevice(form.ClientWidth, dpi) + frame.cx, ToDevice(form.ClientHeight, dpi) + frame.cy,
                                 appWindow_, nullptr, GetModuleHandleW(nullptr), &form);
    placing_ = false;
    peer->text = form.Caption;
    // The monitor it opened on may have another DPI; the first sync lays it out at that one.
    peer->dpi = WindowDpi(peer->hwnd);
}

void Win32Backend::CreateChildren(TWinControl& parent, HWND parentHwnd) {
    if (!parentHwnd) return;
    for (TControl* c : parent.Controls()) {
        if (c->peer) continue;
        c->peer = std::make_unique<WinPeer>();
        WinPeer* peer = PeerOf(*c);
        const WindowSpec plan = SpecOf(*c);
        if (plan.cls) {
            const int dpi = DpiOf(*c);
            const RECT r = ToDevice(c->BoundsRect(), dpi);
            peer->hwnd = CreateWindowExW(plan.exStyle, plan.cls, L"", plan.style, r.left, r.top, r.right - r.left,
                                         r.bottom - r.top, parentHwnd, nullptr, GetModuleHandleW(nullptr), c);
            SetPropW(peer->hwnd, kControlProp, c);
            if (c->Kind() == ControlKind::Button && !c->TakesFocus()) PressWithoutFocus(peer->hwnd);
            if (c->Kind() == ControlKind::CheckListBox) {
                ListView_SetExtendedListViewStyle(peer->hwnd, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
                LVCOLUMNW col{};
                col.mask = LVCF_WIDTH;
                col.cx = r.right - r.left;
                ListView_InsertColumn(peer->hwnd, 0, &col);
            }
        }
    }
}

void Win32Backend::Sync() {
    syncing_ = true;
    if (Update(appTitle_, Application().Title)) SetWindowTextW(appWindow_, Wide(*appTitle_).c_str());
    for (TForm* f : Application().KnownForms())
        if (HwndOf(*f)) SyncForm(*f);   // not while its window is being created
    syncing_ = false;
    SyncTimers();
}

void Win32Backend::SyncForm(TForm& form) {
    WinPeer& p = *PeerOf(form);
    if (Update(p.text, form.Caption)) SetWindowTextW(p.hwnd, Wide(form.Caption).c_str());
    const TRect placed{form.Left, form.Top, form.ClientWidth, form.ClientHeight};
    if (!IsIconic(p.hwnd) && !IsZoomed(p.hwnd) && Update(p.bounds, placed)) PlaceForm(form, p);
    if (Update(p.color, form.Color)) InvalidateRect(p.hwnd, nullptr, TRUE);
    SyncChildren(form);
}

// Gives the window the model's place and client size at its DPI. The frame
// is computed, then measured: should the two differ, the real one wins, so
// that the client size cannot drift. The size reports of our own moves are
// not the user's and do not reach the model.
void Win32Backend::PlaceForm(TForm& form, WinPeer& p) {
    const int width = ToDevice(form.ClientWidth, p.dpi), height = ToDevice(form.ClientHeight, p.dpi);
    SIZE frame = FrameAt(FormStyle(form), FormExStyle(form), p.dpi);
    placing_ = true;
    SetWindowPos(p.hwnd, nullptr, ToDevice(form.Left, p.dpi), ToDevice(form.Top, p.dpi), width + frame.cx,
                 height + frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT outer, client;
    GetWindowRect(p.hwnd, &outer);
    GetClientRect(p.hwnd, &client);
    if (client.right != width || client.bottom != height) {
        frame = {(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
        SetWindowPos(p.hwnd, nullptr, 0, 0, width + frame.cx, height + frame.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    placing_ = false;
}

void Win32Backend::SyncChildren(TWinControl& parent) {
    CreateChildren(parent, HwndOf(parent));
    for (TControl* c : parent.Controls()) SyncControl(*c);
}

void Win32Backend::SyncControl(TControl& c) {
    if (!c.peer) return;
    if (IsGraphic(c)) return SyncGraphic(c);
    WinPeer& p = *PeerOf(c);
    const HWND h = p.hwnd;
    if (!h) return;
    const TFont font = c.EffectiveFont();
    const int dpi = DpiOf(c);

    if (Update(p.bounds, c.BoundsRect())) {
        RECT r = ToDevice(c.BoundsRect(), dpi);
        if (c.Kind() == ControlKind::ComboBox) r.bottom += ToDevice(200, dpi);   // room to drop down
        MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        if (c.Kind() == ControlKind::CheckListBox) ListView_SetColumnWidth(h, 0, LVSCW_AUTOSIZE_USEHEADER);
    }
    if (Update(p.font, font)) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(font, dpi)), TRUE);
    if (Update(p.fontColor, font.Color) | Update(p.color, c.Color)) InvalidateRect(h, nullptr, TRUE);
    if (Update(p.enabled, c.Enabled)) EnableWindow(h, c.Enabled);
    SyncKindState(c, p);
    if (auto* wc = dynamic_cast<TWinControl*>(&c)) SyncChildren(*wc);
    if (Update(p.visible, ShownNow(c))) ShowWindow(h, *p.visible ? SW_SHOWNA : SW_HIDE);
}

// Labels, bevels and icons are painted by their parent: a change repaints
// where the control was and where it is now. A label's hidden window keeps
// its place, font and shown state, so that a driver can tell what it shows.
void Win32Backend::SyncGraphic(TControl& c) {
    WinPeer& p = *PeerOf(c);
    const TFont font = c.EffectiveFont();
    const std::optional<TRect> old = p.bounds;
    bool changed = false;
    if (c.Kind() == ControlKind::Label) {
        auto& l = static_cast<TLabel&>(c);
        if (l.Caption != p.text || font != p.font) l.FitText();
        if (Update(p.text, l.Caption)) {
            changed = true;
            if (p.hwnd) SetWindowTextW(p.hwnd, Wide(l.Caption).c_str());
        }
    }
    changed |= Update(p.flags, GraphicLayout(c));
    changed |= Update(p.font, font);
    changed |= Update(p.color, c.Color);
    changed |= Update(p.visible, c.Visible);
    changed |= Update(p.enabled, c.Enabled);
    changed |= Update(p.bounds, c.BoundsRect());
    const HWND parentHwnd = HwndOf(*c.Parent());
    if (!changed || !parentHwnd) return;
    const int dpi = DpiOf(c);
    if (p.hwnd) {
        const RECT r = ToDevice(c.BoundsRect(), dpi);
        MoveWindow(p.hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        SendMessageW(p.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(font, dpi)), FALSE);
        if (c.Visible) SetPropW(p.hwnd, kLabelShownProp, p.hwnd);
        else RemovePropW(p.hwnd, kLabelShownProp);
    }
    for (const TRect& area : {old.value_or(c.BoundsRect()), c.BoundsRect()}) {
        RECT r = ToDevice(area, dpi);
        InflateRect(&r, ToDevice(2, dpi), ToDevice(2, dpi));   // italic overhang
        InvalidateRect(parentHwnd, &r, TRUE);
    }
}

namespace {

// Every window of a container is placed and given its font anew at the next sync.
void ForgetLayout(TWinControl& parent) {
    for (TControl* c : parent.Controls()) {
        if (!c->peer) continue;
        PeerOf(*c)->bounds.reset();
        PeerOf(*c)->font.reset();
        if (auto* wc = dynamic_cast<TWinControl*>(c)) ForgetLayout(*wc);
    }
}

}  // namespace

// The form went to a monitor of another DPI: it is laid out anew at that
// DPI, where Windows suggests.
void Win32Backend::DpiChanged(TForm& form, int dpi, const RECT& suggested) {
    WinPeer& p = *PeerOf(form);
    p.dpi = dpi;
    form.Left = ToModel(suggested.left, dpi);
    form.Top = ToModel(suggested.top, dpi);
    p.bounds.reset();
    ForgetLayout(form);
    Application().Sync();
    InvalidateRect(p.hwnd, nullptr, TRUE);
}

void Win32Backend::SyncTimers() {
    for (TForm* form : Application().KnownForms())
        for (TTimer* t : form->Timers()) {
            if (!t->peer) t->peer = std::make_unique<TimerPeer>(utility_, nextTimerId_++);
            auto& p = static_cast<TimerPeer&>(*t->peer);
            const bool run = t->Enabled && t->OnTimer && t->Interval > 0;
            if (run && (!p.armed || p.interval != t->Interval)) {
                SetTimer(utility_, p.id, static_cast<UINT>(t->Interval), nullptr);
                timers_[p.id] = t;
            } else if (!run && p.armed) {
                KillTimer(utility_, p.id);
            }
            p.armed = run;
            p.interval = t->Interval;
        }
}

}  // namespace ui::win32

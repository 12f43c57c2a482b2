// The window procedures: user input and painting, turned into the model's calls.
#include "platform/ui/win32/peers.h"

#include <commctrl.h>

namespace ui::win32 {
namespace {

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // WM_NCCREATE is the first message a window gets; storing the creation parameter as the
    // control property lets every later message find the window's TForm.
    if (msg == WM_NCCREATE)
        SetPropW(hwnd, kControlProp, reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    TControl* c = ControlOf(hwnd);
    // Messages before the property is set, after WinPeer's destructor removes it, or after the
    // backend is gone get default handling.
    if (!c || !g_backend) return DefWindowProcW(hwnd, msg, wp, lp);
    return g_backend->FormMessage(static_cast<TForm&>(*c), hwnd, msg, wp, lp);
}

// Same as FormProc for panel windows, which go to ContainerMessage without the form-only cases.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetPropW(hwnd, kControlProp, reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    TControl* c = ControlOf(hwnd);
    if (!c || !g_backend) return DefWindowProcW(hwnd, msg, wp, lp);
    return g_backend->ContainerMessage(static_cast<TWinControl&>(*c), hwnd, msg, wp, lp);
}

LRESULT CALLBACK AppProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return g_backend ? g_backend->AppWindowMessage(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK UtilityProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return g_backend ? g_backend->UtilityMessage(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

bool CursorInside(HWND hwnd, LPARAM lp) {
    RECT r;
    GetClientRect(hwnd, &r);
    // Casting through short keeps negative coordinates while the button holds the mouse and the
    // cursor is left of or above it.
    const POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    return PtInRect(&r, pt) != FALSE;
}

// The system's button takes the focus on the mouse press; this one takes
// the press itself and reports the click to its parent as the system's
// button does. Mouse moves stay the system's: while the button holds the
// mouse it shows pushed exactly when the cursor is over it.
LRESULT CALLBACK FocuslessButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        // A double click acts as another press.
        case WM_LBUTTONDBLCLK:
            // Capture keeps WM_LBUTTONUP coming here even when the release is outside; the default
            // procedure, which would take the focus, is not called.
            SetCapture(hwnd);
            SendMessageW(hwnd, BM_SETSTATE, TRUE, 0);
            return 0;
        case WM_LBUTTONUP: {
            // A release without this button's capture, such as a press that began elsewhere, is
            // swallowed.
            if (GetCapture() != hwnd) return 0;
            const bool inside = CursorInside(hwnd, lp);
            ReleaseCapture();   // WM_CAPTURECHANGED lifts the button
            // A release outside the button cancels the click, as with the system's button.
            if (inside)
                SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                             reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        // Covers both this button's own release and capture taken by another window, so the button
        // never stays pushed.
        case WM_CAPTURECHANGED:
            SendMessageW(hwnd, BM_SETSTATE, FALSE, 0);
            return 0;
        // Keyboard presses and everything else keep the button's normal behaviour.
        default: return DefSubclassProc(hwnd, msg, wp, lp);
    }
}

}  // namespace

// Installed with subclass id 0, so calling this again on the same button does not stack a second
// subclass.
void PressWithoutFocus(HWND button) { SetWindowSubclass(button, FocuslessButtonProc, 0, 0); }

void RegisterWindowClasses(HINSTANCE inst) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = inst;
    // All four classes share the arrow cursor and the executable's icon resource 1; LoadIconW
    // gives null if there is none.
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(1));
    // Forms and panels get CS_DBLCLKS so double clicks arrive as messages; panels redraw wholly on
    // resize because their bevel and caption depend on the client size.
    const struct {
        const wchar_t* name;
        WNDPROC proc;
        UINT style;
    } classes[] = {
        {kFormClass, FormProc, CS_DBLCLKS},
        {kPanelClass, PanelProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
        {kAppClass, AppProc, 0},
        {kUtilityClass, UtilityProc, 0},
    };
    for (const auto& c : classes) {
        wc.lpszClassName = c.name;
        wc.lpfnWndProc = c.proc;
        wc.style = c.style;
        RegisterClassExW(&wc);
    }
}


namespace {

// Splits on CRLF only, so a lone LF stays inside its line, and always yields at least one element:
// "" gives {""}, and "a\r\nb\r\n" gives {"a", "b", ""}.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}


}  // namespace

void Win32Backend::SetBusyCursor(bool busy) {
    busy_ = busy;
    // Sets the cursor now; while busy_ stays set, FormMessage keeps the hourglass on WM_SETCURSOR,
    // which would otherwise restore the class arrow at the next mouse move.
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(busy ? IDC_WAIT : IDC_ARROW)));
}

LRESULT Win32Backend::FormMessage(TForm& form, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SETCURSOR:
            // Controls ask their form first, so this covers them too.
            if (!busy_ || LOWORD(lp) != HTCLIENT) break;
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
            return TRUE;
        case WM_CLOSE:
            // The model's Close decides what happens; returning 0 keeps the default procedure from
            // destroying the window.
            Guard([&] { form.Close(); });
            return 0;
        case WM_SIZE:
            // Minimized sizes (0 by 0) and sizes caused by the backend's own placing are skipped;
            // 600 device pixels at 144 DPI report 400.
            if (wp != SIZE_MINIMIZED && !placing_) {
                const int dpi = DpiOf(form);
                Guard([&] { form.Resized(ToModel(LOWORD(lp), dpi), ToModel(HIWORD(lp), dpi)); });
            }
            return 0;
        case WM_MOVE: {
            RECT r;
            // The window rectangle is read because WM_MOVE's own coordinates are those of the
            // client area.
            GetWindowRect(hwnd, &r);
            if (!IsIconic(hwnd) && form.peer) {
                const int dpi = DpiOf(form);
                form.Left = ToModel(r.left, dpi);
                form.Top = ToModel(r.top, dpi);
                // The peer's recorded bounds follow the user's move, so the next sync sees no
                // difference and does not move the window back.
                if (auto& shown = PeerOf(form)->bounds) {
                    shown->Left = form.Left;
                    shown->Top = form.Top;
                }
            }
            return 0;
        }
        case WM_ACTIVATE:
            // Activation of a form that is not minimized (a non-zero high word means minimized):
            // focus is restored to the model's focused control before Activated runs.
            if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
                if (TControl* f = form.FocusedControl(); f && HwndOf(*f)) FocusControl(*f);
                Guard([&] { form.Activated(); });
                // With no focused control the form window takes the focus itself, so its key
                // presses still reach Process.
                if (!form.FocusedControl()) SetFocus(hwnd);
                // Returning 0 skips the default handling, which would set the focus on its own.
                return 0;
            }
            break;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            // A zero minimum leaves the system's default track size.
            if (form.MinWidth) info->ptMinTrackSize.x = ToDevice(form.MinWidth, DpiOf(form));
            if (form.MinHeight) info->ptMinTrackSize.y = ToDevice(form.MinHeight, DpiOf(form));
            return 0;
        }
        case WM_DPICHANGED:
            // The new DPI is in the high word of wParam, and lParam points to the system's
            // suggested window rectangle.
            DpiChanged(form, HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_SYSCOMMAND:
            // Minimizing any form minimizes the application (all its forms).
            if ((wp & 0xFFF0) == SC_MINIMIZE) {
                // Minimizing the owner takes every owned form down with it; the form's own
                // minimize is not run.
                ShowWindow(appWindow_, SW_MINIMIZE);
                return 0;
            }
            break;
        default: break;
    }
    return ContainerMessage(form, hwnd, msg, wp, lp);
}

LRESULT Win32Backend::ContainerMessage(TWinControl& owner, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            // lParam is 0 for menu and accelerator commands, which have no control window.
            if (lp)
                if (TControl* c = ControlOf(reinterpret_cast<HWND>(lp))) Command(*c, HIWORD(wp));
            return 0;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            // Notifications from windows without a model control fall to the default procedure.
            if (TControl* c = ControlOf(hdr->hwndFrom)) return Notify(*c, *hdr);
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            // wParam carries the control's HDC and lParam its window.
            return ControlColor(ControlOf(reinterpret_cast<HWND>(lp)), hwnd, msg, reinterpret_cast<HDC>(wp), wp, lp);
        // The whole client area is filled in WM_PAINT, so erasing is skipped.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            // The colour is the nearest one set on the owner or its ancestors, else the button
            // face.
            FillRect(dc, &client, BrushFor(BackgroundOf(owner)));
            if (owner.Kind() == ControlKind::Panel) {
                auto& panel = static_cast<TPanel&>(owner);
                if (panel.BevelOuter != TBevelCut::bvNone)
                    DrawEdge(dc, &client, panel.BevelOuter == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                             BF_RECT);
                if (!panel.Caption.empty()) {
                    const TFont f = panel.EffectiveFont();
                    HGDIOBJ old = SelectObject(dc, FontFor(f, DpiOf(panel)));
                    SetBkMode(dc, TRANSPARENT);
                    SetTextColor(dc, f.Color == clDefault ? GetSysColor(COLOR_BTNTEXT) : f.Color);
                    std::wstring text = Wide(panel.Caption);
                    // One line, centred vertically; DT_NOPREFIX keeps '&' as a literal character.
                    DrawTextW(dc, text.c_str(), -1, &client,
                              DrawAlignment(panel.Alignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    SelectObject(dc, old);
                }
            }
            // Graphic children are drawn after the background, bevel and caption, so they paint
            // over them.
            PaintGraphics(owner, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Win32Backend::PaintGraphics(TWinControl& owner, HDC dc) {
    for (TControl* c : owner.Controls()) {
        // Windowed controls paint themselves; hidden graphics are skipped.
        if (!IsGraphic(*c) || !c->Visible) continue;
        const int dpi = DpiOf(*c);
        RECT r = ToDevice(c->BoundsRect(), dpi);
        switch (c->Kind()) {
            case ControlKind::Label: {
                auto& l = static_cast<TLabel&>(*c);
                const TFont f = l.EffectiveFont();
                // A transparent label, or one with the default colour, leaves the parent's
                // background showing.
                if (!l.Transparent && l.Color != clDefault) FillRect(dc, &r, BrushFor(l.Color));
                HGDIOBJ old = SelectObject(dc, FontFor(f, dpi));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, !l.EffectivelyEnabled() ? GetSysColor(COLOR_GRAYTEXT)
                                 : f.Color == clDefault  ? GetSysColor(COLOR_WINDOWTEXT)
                                                         : f.Color);
                std::wstring text = Wide(l.Caption);
                DrawTextW(dc, text.c_str(), -1, &r,
                          DrawAlignment(l.Alignment) | DT_NOPREFIX | (l.WordWrap ? DT_WORDBREAK : 0) |
                              (l.AutoSize ? DT_NOCLIP : 0));
                SelectObject(dc, old);
                break;
            }
            case ControlKind::Bevel: {
                const auto shape = static_cast<TBevel&>(*c).Shape;
                DrawEdge(dc, &r, EDGE_ETCHED,
                         shape == TBevelShape::bsBox ? BF_RECT : shape == TBevelShape::bsTopLine ? BF_TOP : BF_BOTTOM);
                break;
            }
            case ControlKind::Icon: {
                // Indexed by the Icon value, so the enum's order must match this table: warning,
                // error, information, question.
                static const LPCWSTR ids[] = {IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION};
                const auto icon = static_cast<TIconImage&>(*c).Icon;
                // A 32-pixel model icon becomes 48 device pixels at 144 DPI; DrawIconEx stretches
                // the stock icon to that size.
                DrawIconEx(dc, r.left, r.top, LoadIconW(nullptr, ids[static_cast<int>(icon)]), ToDevice(32, dpi),
                           ToDevice(32, dpi), 0, nullptr,
                           DI_NORMAL);
                break;
            }
            default: break;
        }
    }
}

LRESULT Win32Backend::ControlColor(TControl* c, HWND hwnd, UINT msg, HDC dc, WPARAM wp, LPARAM lp) {
    // The default result comes first: it sets the system colours on the DC and is the brush
    // returned when the model sets no colour.
    const LRESULT standard = DefWindowProcW(hwnd, msg, wp, lp);
    if (!c) return standard;
    const TFont f = c->EffectiveFont();
    if (f.Color != clDefault) SetTextColor(dc, f.Color);
    // Statics and buttons take their parent's colour; edits keep the window colour.
    const bool inheritsColor = c->Kind() == ControlKind::StaticText || c->Kind() == ControlKind::Button;
    // A button whose Color is clDefault on a red panel gets red from BackgroundOf; an edit uses
    // only its own Color.
    const TColor back = inheritsColor ? BackgroundOf(*c) : c->Color;
    if (back == clDefault) return standard;
    SetBkColor(dc, back);
    // The returned brush paints the control's background; cached, so it outlives the message.
    return reinterpret_cast<LRESULT>(BrushFor(back));
}

void Win32Backend::Command(TControl& c, int code) {
    WinPeer& p = *PeerOf(c);
    switch (c.Kind()) {
        case ControlKind::Button:
            if (code == BN_CLICKED) Guard([&] { static_cast<TButton&>(c).Click(); });
            break;
        case ControlKind::Edit:
            // Changes caused by writing the model's text into the window are ignored; the user's
            // text goes into the peer first so the next sync does not write it back.
            if (code == EN_CHANGE && !syncing_) {
                p.text = WindowText(p.hwnd);
                Guard([&] { static_cast<TEdit&>(c).UserEdit(*p.text); });
            }
            break;
        case ControlKind::Memo:
            if (code == EN_CHANGE && !syncing_) {
                p.text = WindowText(p.hwnd);
                // The memo's text is split on CRLF into Lines.
                Guard([&] { static_cast<TMemo&>(c).Lines = SplitLines(*p.text); });
            }
            break;
        case ControlKind::ListBox: {
            auto& l = static_cast<TListBox&>(c);
            if (code == LBN_SELCHANGE && !syncing_) {
                // LB_GETCURSEL gives -1 when nothing is selected, and that is passed on unchanged.
                p.itemIndex = static_cast<int>(SendMessageW(p.hwnd, LB_GETCURSEL, 0, 0));
                Guard([&] { l.UserSelect(*p.itemIndex); });
            } else if (code == LBN_DBLCLK && l.OnDblClick) {
                Guard([&] { l.OnDblClick(); });
            }
            break;
        }
        case ControlKind::ComboBox:
            if (code == CBN_SELCHANGE && !syncing_) {
                p.itemIndex = static_cast<int>(SendMessageW(p.hwnd, CB_GETCURSEL, 0, 0));
                Guard([&] { static_cast<TComboBox&>(c).UserSelect(*p.itemIndex); });
            }
            break;
        default: break;
    }
}

LRESULT Win32Backend::Notify(TControl& c, NMHDR& hdr) {
    WinPeer& p = *PeerOf(c);
    // Every notification caused by the backend's own updates is dropped.
    if (syncing_) return 0;
    if (c.Kind() == ControlKind::CheckListBox && hdr.code == LVN_ITEMCHANGED) {
        auto& nm = reinterpret_cast<NMLISTVIEW&>(hdr);
        auto& list = static_cast<TCheckListBox&>(c);
        // Only state changes of existing items count; iItem -1, a change to all items, is dropped.
        if (nm.iItem < 0 || nm.iItem >= static_cast<int>(list.Items.size()) || !(nm.uChanged & LVIF_STATE)) return 0;
        if ((nm.uNewState ^ nm.uOldState) & LVIS_STATEIMAGEMASK) {
            // The state image index sits in bits 12 to 15; image 2 is checked and 1 unchecked, so
            // uNewState 0x2000 means checked.
            const bool checked = ((nm.uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
            // The peer records the new state before the model hears of it, so the next sync does
            // not set it again.
            p.checks[nm.iItem] = checked;
            // UserToggle runs only when the model disagrees, so a check the model already holds is
            // not toggled back.
            if (list.Items[nm.iItem].Checked != checked) Guard([&] { list.UserToggle(nm.iItem); });
        }
        // The selection is copied into the peer and the model without a callback.
        if (nm.uNewState & LVIS_SELECTED) p.itemIndex = list.ItemIndex = nm.iItem;
    } else if (c.Kind() == ControlKind::PageControl && hdr.code == TCN_SELCHANGE) {
        auto& pc = static_cast<TPageControl&>(c);
        // The tab index counts only visible tabs, so the loop maps it back to a sheet: with pages
        // A (hidden), B and C, tab 1 is C, because i++ is skipped for A.
        p.itemIndex = TabCtrl_GetCurSel(p.hwnd);
        int i = 0;
        for (TTabSheet* sheet : pc.Pages())
            if (sheet->TabVisible && i++ == p.itemIndex) {
                Guard([&] { pc.UserSelectPage(*sheet); });
                break;
            }
    }
    return 0;
}

LRESULT Win32Backend::AppWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ACTIVATE:
            // The task-bar button activates the application: pass it on to its form.
            if (LOWORD(wp) != WA_INACTIVE)
                if (TForm* f = Application().ActiveForm(); f && HwndOf(*f) && IsWindowEnabled(HwndOf(*f)))
                    SetActiveWindow(HwndOf(*f));
            return 0;
        case WM_CLOSE:
            // Closing from the task bar closes the main form through the model; with no main form
            // nothing happens.
            if (TForm* main = Application().MainForm) Guard([&] { main->Close(); });
            return 0;
        default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT Win32Backend::UtilityMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        // Ids come from timers set on the utility window; an id no longer mapped, or a WM_TIMER
        // already queued for a timer since disarmed, is ignored.
        const auto it = timers_.find(wp);
        if (it != timers_.end() && static_cast<TimerPeer&>(*it->second->peer).armed) {
            TTimer* t = it->second;
            // OnTimer is tested inside Guard, so a timer with no handler does nothing.
            Guard([t] {
                if (t->OnTimer) t->OnTimer();
            });
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ui::win32

#include "platform/ui/win32/win32_backend.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "platform/codepage.h"
#include "platform/ui/application.h"
#include "platform/ui/message_form.h"
#include "platform/ui/select_dir_form.h"

namespace ui::win32 {
namespace {

Win32Backend* g_backend = nullptr;
const wchar_t kFormClass[] = L"ZoltForm";
const wchar_t kPanelClass[] = L"ZoltPanel";
const wchar_t kAppClass[] = L"ZoltApplication";
const wchar_t kUtilityClass[] = L"ZoltUtility";
const wchar_t kControlProp[] = L"ZoltControl";   // the model control of a window

std::wstring W(const std::string& s) { return plat::Cp1251ToUtf16(s); }

std::string WindowText(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return plat::Utf16ToCp1251(text);
}

// What a window shows now, so that a sync touches only what changed.
struct WinPeer : Peer {
    HWND hwnd = nullptr;
    TRect bounds{-1, -1, -1, -1};
    int visible = -1, enabled = -1, flags = -1, maxLength = -1, selStart = -1;
    std::string text;
    bool textSet = false;
    TFont font;
    bool fontSet = false;
    TColor color = 0xFFFFFFFE, fontColor = 0xFFFFFFFE;
    std::vector<std::string> items;
    std::vector<bool> checks;
    int itemIndex = -2, min = -1, max = -1, position = -1;
    ~WinPeer() override {
        if (!hwnd) return;
        RemovePropW(hwnd, kControlProp);   // no message may reach the dying control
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

WinPeer* PeerOf(const TControl& c) { return static_cast<WinPeer*>(c.peer.get()); }
HWND HwndOf(const TControl& c) { return c.peer ? PeerOf(c)->hwnd : nullptr; }

TControl* ControlOf(HWND hwnd) { return static_cast<TControl*>(GetPropW(hwnd, kControlProp)); }

// The model control a window belongs to: the window itself or its nearest
// ancestor that is ours (a combo box's inner edit, say).
TControl* OwningControl(HWND hwnd) {
    for (; hwnd; hwnd = GetParent(hwnd))
        if (TControl* c = ControlOf(hwnd)) return c;
    return nullptr;
}

bool IsGraphic(const TControl& c) {
    return c.Kind() == ControlKind::Label || c.Kind() == ControlKind::Bevel || c.Kind() == ControlKind::Icon;
}

TShiftState ShiftNow() {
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

DWORD FormStyle(const TForm& f) {
    DWORD style = WS_POPUP | WS_CLIPCHILDREN;
    if (f.BorderStyle == TFormBorderStyle::bsNone) return style;
    style |= WS_CAPTION;
    if (f.BorderStyle == TFormBorderStyle::bsSizeable) style |= WS_THICKFRAME;
    if (f.BorderIcons & biSystemMenu) style |= WS_SYSMENU;
    if (f.BorderIcons & biMinimize) style |= WS_MINIMIZEBOX;
    if ((f.BorderIcons & biMaximize) && f.BorderStyle != TFormBorderStyle::bsDialog) style |= WS_MAXIMIZEBOX;
    return style;
}

DWORD FormExStyle(const TForm& f) {
    return f.BorderStyle == TFormBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
}

UINT DrawAlignment(TAlignment a) {
    switch (a) {
        case TAlignment::taCenter: return DT_CENTER;
        case TAlignment::taRightJustify: return DT_RIGHT;
        default: return DT_LEFT;
    }
}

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
            return {L"BUTTON", child | WS_TABSTOP | (b.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (b.Flat ? BS_FLAT : 0), 0};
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

template <class T>
bool Update(T& shown, const T& wanted) {
    if (shown == wanted) return false;
    shown = wanted;
    return true;
}

RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Left + r.Width, r.Top + r.Height}; }

TColor BackgroundOf(const TControl& c) {
    for (const TControl* p = &c; p; p = p->Parent())
        if (p->Color != clDefault) return p->Color;
    return clDefault;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetPropW(hwnd, kControlProp, reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    TControl* c = ControlOf(hwnd);
    if (!c || !g_backend) return DefWindowProcW(hwnd, msg, wp, lp);
    return g_backend->FormMessage(static_cast<TForm&>(*c), hwnd, msg, wp, lp);
}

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

void RegisterClasses(HINSTANCE inst) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(1));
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

Win32Backend::Win32Backend() {
    g_backend = this;
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    HINSTANCE inst = GetModuleHandleW(nullptr);
    RegisterClasses(inst);
    // A zero-sized owner of all forms: its title is what the task bar shows.
    appWindow_ = CreateWindowExW(0, kAppClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                 GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                 nullptr, nullptr, inst, nullptr);
    utility_ = CreateWindowExW(0, kUtilityClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, nullptr);
}

Win32Backend::~Win32Backend() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
    for (auto& [key, brush] : brushes_) DeleteObject(brush);
    DestroyWindow(utility_);
    DestroyWindow(appWindow_);
    g_backend = nullptr;
}

HFONT Win32Backend::FontFor(const TFont& f) {
    auto key = std::make_tuple(f.Name, f.Height, f.Bold, f.Italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    HFONT font = CreateFontW(-f.Height, 0, 0, 0, f.Bold ? FW_BOLD : FW_NORMAL, f.Italic, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, W(f.Name).c_str());
    fonts_[key] = font;
    return font;
}

HBRUSH Win32Backend::BrushFor(TColor color) {
    if (color == clDefault) return GetSysColorBrush(COLOR_BTNFACE);
    if (auto it = brushes_.find(color); it != brushes_.end()) return it->second;
    return brushes_[color] = CreateSolidBrush(color);
}

// --- Creating and updating the windows

void Win32Backend::CreateWindows(TForm& form) {
    if (form.peer) return;
    auto peer = std::make_unique<WinPeer>();
    const Backend::FrameSize frame = Frame(form);
    peer->hwnd = CreateWindowExW(FormExStyle(form), kFormClass, W(form.Caption).c_str(), FormStyle(form), form.Left,
                                 form.Top, form.ClientWidth + frame.width, form.ClientHeight + frame.height,
                                 appWindow_, nullptr, GetModuleHandleW(nullptr), &form);
    peer->text = form.Caption;
    peer->textSet = true;
    form.peer = std::move(peer);
}

void Win32Backend::CreateChildren(TWinControl& parent, HWND parentHwnd) {
    for (TControl* c : parent.Controls()) {
        if (c->peer) continue;
        auto peer = std::make_unique<WinPeer>();
        const WindowSpec spec = SpecOf(*c);
        if (spec.cls) {
            peer->hwnd = CreateWindowExW(spec.exStyle, spec.cls, L"", spec.style, c->Left, c->Top, c->Width, c->Height,
                                         parentHwnd, nullptr, GetModuleHandleW(nullptr), c);
            SetPropW(peer->hwnd, kControlProp, c);
            if (c->Kind() == ControlKind::CheckListBox) {
                ListView_SetExtendedListViewStyle(peer->hwnd, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
                LVCOLUMNW col{};
                col.mask = LVCF_WIDTH;
                col.cx = c->Width;
                ListView_InsertColumn(peer->hwnd, 0, &col);
            }
        }
        c->peer = std::move(peer);
    }
}

void Win32Backend::Sync() {
    syncing_ = true;
    if (Update(appTitle_, Application().Title)) SetWindowTextW(appWindow_, W(appTitle_).c_str());
    for (TForm* f : Application().KnownForms())
        if (f->peer) SyncForm(*f);
    syncing_ = false;
    SyncTimers();
}

void Win32Backend::SyncForm(TForm& form) {
    WinPeer& p = *PeerOf(form);
    if (Update(p.text, form.Caption)) SetWindowTextW(p.hwnd, W(form.Caption).c_str());
    const FrameSize frame = Frame(form);
    const TRect outer{form.Left, form.Top, form.ClientWidth + frame.width, form.ClientHeight + frame.height};
    if (!IsIconic(p.hwnd) && !IsZoomed(p.hwnd) && Update(p.bounds, outer))
        SetWindowPos(p.hwnd, nullptr, outer.Left, outer.Top, outer.Width, outer.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (Update(p.color, form.Color)) InvalidateRect(p.hwnd, nullptr, TRUE);
    SyncChildren(form);
}

void Win32Backend::SyncChildren(TWinControl& parent) {
    CreateChildren(parent, HwndOf(parent));
    for (TControl* c : parent.Controls()) SyncControl(*c);
}

void Win32Backend::SyncControl(TControl& c) {
    WinPeer& p = *PeerOf(c);
    const HWND h = p.hwnd;
    const TFont font = c.EffectiveFont();
    HWND parentHwnd = HwndOf(*c.Parent());

    if (IsGraphic(c)) {
        const TRect old = p.bounds;
        bool changed = false;
        if (c.Kind() == ControlKind::Label) {
            auto& l = static_cast<TLabel&>(c);
            if (l.Caption != p.text || !(font == p.font)) l.FitText();
            changed |= Update(p.text, l.Caption);
            if (h && changed) SetWindowTextW(h, W(l.Caption).c_str());
            changed |= Update(p.flags, static_cast<int>(l.Transparent) | static_cast<int>(l.Alignment) << 1 |
                                           static_cast<int>(l.WordWrap) << 3);
        }
        if (c.Kind() == ControlKind::Icon) changed |= Update(p.flags, static_cast<int>(static_cast<TIconImage&>(c).Icon));
        if (c.Kind() == ControlKind::Bevel) changed |= Update(p.flags, static_cast<int>(static_cast<TBevel&>(c).Shape));
        changed |= Update(p.font, font);
        changed |= Update(p.color, c.Color);
        changed |= Update(p.visible, static_cast<int>(c.Visible));
        changed |= Update(p.enabled, static_cast<int>(c.Enabled));
        changed |= Update(p.bounds, c.BoundsRect());
        if (changed && parentHwnd) {
            RECT r = ToRect(old), n = ToRect(c.BoundsRect());
            InflateRect(&n, 2, 2);   // italic overhang
            InflateRect(&r, 2, 2);
            InvalidateRect(parentHwnd, &r, TRUE);
            InvalidateRect(parentHwnd, &n, TRUE);
        }
        return;
    }
    if (!h) return;

    if (Update(p.bounds, c.BoundsRect())) {
        const int height = c.Kind() == ControlKind::ComboBox ? c.Height + 200 : c.Height;   // room to drop down
        MoveWindow(h, c.Left, c.Top, c.Width, height, TRUE);
        if (c.Kind() == ControlKind::CheckListBox) ListView_SetColumnWidth(h, 0, LVSCW_AUTOSIZE_USEHEADER);
    }
    if (p.fontSet == false || !(p.font == font)) {
        p.font = font;
        p.fontSet = true;
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(font)), TRUE);
    }
    if (Update(p.fontColor, font.Color) | Update(p.color, c.Color)) InvalidateRect(h, nullptr, TRUE);
    if (Update(p.enabled, static_cast<int>(c.Enabled))) EnableWindow(h, c.Enabled);

    auto setText = [&](const std::string& text) {
        if (p.textSet && p.text == text) return;
        p.text = text;
        p.textSet = true;
        SetWindowTextW(h, W(text).c_str());
    };
    bool visible = c.Visible;
    switch (c.Kind()) {
        case ControlKind::Button: {
            auto& b = static_cast<TButton&>(c);
            setText(b.Caption);
            if (Update(p.flags, static_cast<int>(b.Default)))
                SendMessageW(h, BM_SETSTYLE, b.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            break;
        }
        case ControlKind::Edit: {
            auto& e = static_cast<TEdit&>(c);
            if (Update(p.maxLength, e.MaxLength)) SendMessageW(h, EM_SETLIMITTEXT, e.MaxLength, 0);
            if (Update(p.flags, static_cast<int>(e.ReadOnly))) SendMessageW(h, EM_SETREADONLY, e.ReadOnly, 0);
            setText(e.Text);
            break;
        }
        case ControlKind::Memo: {
            auto& m = static_cast<TMemo&>(c);
            if (Update(p.flags, static_cast<int>(m.ReadOnly))) SendMessageW(h, EM_SETREADONLY, m.ReadOnly, 0);
            const bool textChanged = !p.textSet || p.text != m.Text();
            setText(m.Text());
            if (Update(p.selStart, m.SelStart) || textChanged) {
                SendMessageW(h, EM_SETSEL, m.SelStart, m.SelStart);
                SendMessageW(h, EM_SCROLLCARET, 0, 0);
            }
            break;
        }
        case ControlKind::ProgressBar: {
            auto& pb = static_cast<TProgressBar&>(c);
            if (Update(p.min, pb.Min) | Update(p.max, pb.Max)) SendMessageW(h, PBM_SETRANGE32, pb.Min, pb.Max);
            if (Update(p.position, pb.Position)) SendMessageW(h, PBM_SETPOS, pb.Position, 0);
            break;
        }
        case ControlKind::CheckListBox: {
            auto& cl = static_cast<TCheckListBox&>(c);
            std::vector<std::string> captions;
            std::vector<bool> checks;
            for (const TCheckItem& i : cl.Items) {
                captions.push_back(i.Caption);
                checks.push_back(i.Checked);
            }
            if (Update(p.items, captions)) {
                ListView_DeleteAllItems(h);
                for (size_t i = 0; i < captions.size(); ++i) {
                    std::wstring text = W(captions[i]);
                    LVITEMW item{};
                    item.mask = LVIF_TEXT;
                    item.iItem = static_cast<int>(i);
                    item.pszText = text.data();
                    SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
                }
                p.checks.assign(captions.size(), false);
                for (size_t i = 0; i < captions.size(); ++i) ListView_SetCheckState(h, static_cast<int>(i), FALSE);
            }
            for (size_t i = 0; i < checks.size(); ++i)
                if (p.checks[i] != checks[i]) {
                    p.checks[i] = checks[i];
                    ListView_SetCheckState(h, static_cast<int>(i), checks[i]);
                }
            if (Update(p.itemIndex, cl.ItemIndex) && cl.ItemIndex >= 0)
                ListView_SetItemState(h, cl.ItemIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            break;
        }
        case ControlKind::ListBox:
        case ControlKind::ComboBox: {
            const bool list = c.Kind() == ControlKind::ListBox;
            const auto& items = list ? static_cast<TListBox&>(c).Items : static_cast<TComboBox&>(c).Items;
            const int index = list ? static_cast<TListBox&>(c).ItemIndex : static_cast<TComboBox&>(c).ItemIndex;
            if (Update(p.items, items)) {
                SendMessageW(h, list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
                for (const std::string& s : items)
                    SendMessageW(h, list ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(s).c_str()));
                p.itemIndex = -2;
            }
            if (Update(p.itemIndex, index)) SendMessageW(h, list ? LB_SETCURSEL : CB_SETCURSEL, index, 0);
            break;
        }
        case ControlKind::StaticText: setText(static_cast<TStaticText&>(c).Caption); break;
        case ControlKind::Panel:
            if (Update(p.text, static_cast<TPanel&>(c).Caption)) InvalidateRect(h, nullptr, TRUE);
            break;
        case ControlKind::TabSheet: {
            auto& sheet = static_cast<TTabSheet&>(c);
            visible = visible && sheet.PageControl().ActivePage == &sheet;
            break;
        }
        case ControlKind::PageControl: {
            auto& pc = static_cast<TPageControl&>(c);
            std::vector<std::string> tabs;
            int selected = -1;
            for (TTabSheet* sheet : pc.Pages())
                if (sheet->TabVisible) {
                    if (sheet == pc.ActivePage) selected = static_cast<int>(tabs.size());
                    tabs.push_back(sheet->Caption);
                }
            if (Update(p.items, tabs)) {
                TabCtrl_DeleteAllItems(h);
                for (size_t i = 0; i < tabs.size(); ++i) {
                    std::wstring text = W(tabs[i]);
                    TCITEMW item{};
                    item.mask = TCIF_TEXT;
                    item.pszText = text.data();
                    SendMessageW(h, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
                }
                p.itemIndex = -2;
            }
            if (Update(p.itemIndex, selected)) TabCtrl_SetCurSel(h, selected);
            break;
        }
        default: break;
    }
    if (auto* wc = dynamic_cast<TWinControl*>(&c)) SyncChildren(*wc);
    if (Update(p.visible, static_cast<int>(visible))) ShowWindow(h, visible ? SW_SHOWNA : SW_HIDE);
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

// --- Forms coming and going

void Win32Backend::ShowForm(TForm& form) {
    CreateWindows(form);
    Application().Sync();
    const HWND h = HwndOf(form);
    if (!IsWindowVisible(appWindow_)) ShowWindow(appWindow_, SW_SHOWNOACTIVATE);
    if (form.WindowState == TWindowState::wsMinimized) {
        ShowWindow(appWindow_, SW_MINIMIZE);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        return;
    }
    ShowWindow(h, form.WindowState == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    SetForegroundWindow(h);
    SetActiveWindow(h);
}

void Win32Backend::HideForm(TForm& form) {
    const HWND h = HwndOf(form);
    if (!h) return;
    ShowWindow(h, SW_HIDE);
    if (TForm* next = Application().ActiveForm(); next && HwndOf(*next)) SetActiveWindow(HwndOf(*next));
}

void Win32Backend::DestroyForm(TForm& form) {
    if (HwndOf(form) && GetActiveWindow() == HwndOf(form))
        if (TForm* next = Application().ActiveForm(); next && next != &form && HwndOf(*next))
            SetActiveWindow(HwndOf(*next));
}

void Win32Backend::BeginModal(TForm& form) {
    std::vector<HWND> disabled;
    for (TForm* f : Application().VisibleForms())
        if (f != &form && HwndOf(*f) && IsWindowEnabled(HwndOf(*f))) {
            EnableWindow(HwndOf(*f), FALSE);
            disabled.push_back(HwndOf(*f));
        }
    disabledByModal_.push_back(std::move(disabled));
}

void Win32Backend::EndModal(TForm&) {
    if (disabledByModal_.empty()) return;
    for (HWND h : disabledByModal_.back())
        if (IsWindow(h)) EnableWindow(h, TRUE);
    disabledByModal_.pop_back();
}

void Win32Backend::FocusControl(TControl& c) {
    const HWND h = HwndOf(c);
    if (!h) return;
    lastFocus_ = h;
    SetFocus(h);
    if (c.Kind() == ControlKind::Edit) {
        const bool all = static_cast<TEdit&>(c).AutoSelect;
        SendMessageW(h, EM_SETSEL, all ? 0 : 0, all ? -1 : 0);
    }
}

// --- The loop

LoopWait Win32Backend::HandleMessage(TForm*) {
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
        Application().Terminate();
        return LoopWait::Handled;
    }
    Process(msg);
    return LoopWait::Handled;
}

void Win32Backend::ProcessMessages() {
    MSG msg;
    while (!Application().Terminated() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            Application().Terminate();
            break;
        }
        Process(msg);
    }
}

void Win32Backend::Process(MSG& msg) {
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
    AfterInput();
}

void Win32Backend::AfterInput() {
    TrackFocus();
    Application().Sync();
}

void Win32Backend::TrackFocus() {
    const HWND h = GetFocus();
    if (h == lastFocus_) return;
    lastFocus_ = h;
    TControl* c = OwningControl(h);
    if (!c || c->Kind() == ControlKind::Form) return;
    if (TForm* form = c->Form()) Guard([&] { form->FocusChanged(c); });
}

void Win32Backend::Terminated() { PostMessageW(utility_, WM_NULL, 0, 0); }

// --- Window procedures

LRESULT Win32Backend::FormMessage(TForm& form, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CLOSE:
            Guard([&] { form.Close(); });
            return 0;
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) Guard([&] { form.Resized(LOWORD(lp), HIWORD(lp)); });
            return 0;
        case WM_MOVE: {
            RECT r;
            GetWindowRect(hwnd, &r);
            if (!IsIconic(hwnd)) {
                form.Left = r.left;
                form.Top = r.top;
                PeerOf(form)->bounds.Left = r.left;
                PeerOf(form)->bounds.Top = r.top;
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
                if (TControl* f = form.FocusedControl(); f && HwndOf(*f)) FocusControl(*f);
                Guard([&] { form.Activated(); });
                if (!form.FocusedControl()) SetFocus(hwnd);
                return 0;
            }
            break;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            if (form.MinWidth) info->ptMinTrackSize.x = form.MinWidth;
            if (form.MinHeight) info->ptMinTrackSize.y = form.MinHeight;
            return 0;
        }
        case WM_SYSCOMMAND:
            // Minimizing any form minimizes the application (all its forms).
            if ((wp & 0xFFF0) == SC_MINIMIZE) {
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
            if (lp)
                if (TControl* c = ControlOf(reinterpret_cast<HWND>(lp))) Command(*c, HIWORD(wp));
            return 0;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            if (TControl* c = ControlOf(hdr->hwndFrom)) return Notify(*c, *hdr);
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            return ControlColor(ControlOf(reinterpret_cast<HWND>(lp)), hwnd, msg, reinterpret_cast<HDC>(wp), wp, lp);
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, BrushFor(BackgroundOf(owner)));
            if (owner.Kind() == ControlKind::Panel) {
                auto& panel = static_cast<TPanel&>(owner);
                if (panel.BevelOuter != TBevelCut::bvNone)
                    DrawEdge(dc, &client, panel.BevelOuter == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                             BF_RECT);
                if (!panel.Caption.empty()) {
                    const TFont f = panel.EffectiveFont();
                    HGDIOBJ old = SelectObject(dc, FontFor(f));
                    SetBkMode(dc, TRANSPARENT);
                    SetTextColor(dc, f.Color == clDefault ? GetSysColor(COLOR_BTNTEXT) : f.Color);
                    std::wstring text = W(panel.Caption);
                    DrawTextW(dc, text.c_str(), -1, &client,
                              DrawAlignment(panel.Alignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    SelectObject(dc, old);
                }
            }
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
        if (!IsGraphic(*c) || !c->Visible) continue;
        RECT r = ToRect(c->BoundsRect());
        switch (c->Kind()) {
            case ControlKind::Label: {
                auto& l = static_cast<TLabel&>(*c);
                const TFont f = l.EffectiveFont();
                if (!l.Transparent && l.Color != clDefault) FillRect(dc, &r, BrushFor(l.Color));
                HGDIOBJ old = SelectObject(dc, FontFor(f));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, !l.EffectivelyEnabled() ? GetSysColor(COLOR_GRAYTEXT)
                                 : f.Color == clDefault  ? GetSysColor(COLOR_WINDOWTEXT)
                                                         : f.Color);
                std::wstring text = W(l.Caption);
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
                static const LPCWSTR ids[] = {IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION};
                const auto icon = static_cast<TIconImage&>(*c).Icon;
                DrawIconEx(dc, r.left, r.top, LoadIconW(nullptr, ids[static_cast<int>(icon)]), 32, 32, 0, nullptr,
                           DI_NORMAL);
                break;
            }
            default: break;
        }
    }
}

LRESULT Win32Backend::ControlColor(TControl* c, HWND hwnd, UINT msg, HDC dc, WPARAM wp, LPARAM lp) {
    const LRESULT standard = DefWindowProcW(hwnd, msg, wp, lp);
    if (!c) return standard;
    const TFont f = c->EffectiveFont();
    if (f.Color != clDefault) SetTextColor(dc, f.Color);
    // Statics and buttons take their parent's colour; edits keep the window colour.
    const bool inheritsColor = c->Kind() == ControlKind::StaticText || c->Kind() == ControlKind::Button;
    const TColor back = inheritsColor ? BackgroundOf(*c) : c->Color;
    if (back == clDefault) return standard;
    SetBkColor(dc, back);
    return reinterpret_cast<LRESULT>(BrushFor(back));
}

void Win32Backend::Command(TControl& c, int code) {
    WinPeer& p = *PeerOf(c);
    switch (c.Kind()) {
        case ControlKind::Button:
            if (code == BN_CLICKED) Guard([&] { static_cast<TButton&>(c).Click(); });
            break;
        case ControlKind::Edit:
            if (code == EN_CHANGE && !syncing_) {
                p.text = WindowText(p.hwnd);
                Guard([&] { static_cast<TEdit&>(c).UserEdit(p.text); });
            }
            break;
        case ControlKind::Memo:
            if (code == EN_CHANGE && !syncing_) {
                p.text = WindowText(p.hwnd);
                Guard([&] { static_cast<TMemo&>(c).Lines = SplitLines(p.text); });
            }
            break;
        case ControlKind::ListBox: {
            auto& l = static_cast<TListBox&>(c);
            if (code == LBN_SELCHANGE && !syncing_) {
                p.itemIndex = static_cast<int>(SendMessageW(p.hwnd, LB_GETCURSEL, 0, 0));
                Guard([&] { l.UserSelect(p.itemIndex); });
            } else if (code == LBN_DBLCLK && l.OnDblClick) {
                Guard([&] { l.OnDblClick(); });
            }
            break;
        }
        case ControlKind::ComboBox:
            if (code == CBN_SELCHANGE && !syncing_) {
                p.itemIndex = static_cast<int>(SendMessageW(p.hwnd, CB_GETCURSEL, 0, 0));
                Guard([&] { static_cast<TComboBox&>(c).UserSelect(p.itemIndex); });
            }
            break;
        default: break;
    }
}

LRESULT Win32Backend::Notify(TControl& c, NMHDR& hdr) {
    WinPeer& p = *PeerOf(c);
    if (syncing_) return 0;
    if (c.Kind() == ControlKind::CheckListBox && hdr.code == LVN_ITEMCHANGED) {
        auto& nm = reinterpret_cast<NMLISTVIEW&>(hdr);
        auto& list = static_cast<TCheckListBox&>(c);
        if (nm.iItem < 0 || nm.iItem >= static_cast<int>(list.Items.size()) || !(nm.uChanged & LVIF_STATE)) return 0;
        if ((nm.uNewState ^ nm.uOldState) & LVIS_STATEIMAGEMASK) {
            const bool checked = ((nm.uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
            p.checks[nm.iItem] = checked;
            if (list.Items[nm.iItem].Checked != checked) Guard([&] { list.UserToggle(nm.iItem); });
        }
        if (nm.uNewState & LVIS_SELECTED) list.ItemIndex = p.itemIndex = nm.iItem;
    } else if (c.Kind() == ControlKind::PageControl && hdr.code == TCN_SELCHANGE) {
        auto& pc = static_cast<TPageControl&>(c);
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
            if (TForm* main = Application().MainForm) Guard([&] { main->Close(); });
            return 0;
        default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT Win32Backend::UtilityMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        const auto it = timers_.find(wp);
        if (it != timers_.end() && static_cast<TimerPeer&>(*it->second->peer).armed) {
            TTimer* t = it->second;
            Guard([t] {
                if (t->OnTimer) t->OnTimer();
            });
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// --- Dialogs and measures

TModalResult Win32Backend::ShowMessageBox(const TMessageBox& box) {
    TMessageForm form(box);
    return Application().ShowModalBox(form);
}

std::optional<std::string> Win32Backend::BrowseDirectory(const TDirectoryRequest& request) {
    TSelectDirForm form(request);
    if (Application().ShowModalBox(form) != mrOk) return std::nullopt;
    return form.Directory();
}

std::optional<std::string> Win32Backend::OpenFile(const TOpenFileRequest& request) {
    std::wstring filter = W(request.filter);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.append(2, L'\0');
    const std::wstring title = W(request.title), dir = W(request.initialDir);
    std::wstring file(1024, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    TForm* active = Application().ActiveForm();
    ofn.hwndOwner = active ? HwndOf(*active) : appWindow_;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    return plat::Utf16ToCp1251(file.c_str());
}

Backend::TextExtent Win32Backend::MeasureText(const TFont& font, const std::string& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontFor(font));
    const std::wstring w = W(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {static_cast<int>(size.cx), static_cast<int>(tm.tmHeight)};
}

Backend::FrameSize Win32Backend::Frame(const TForm& form) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, FormStyle(form), FALSE, FormExStyle(form));
    return {static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
}

TRect Win32Backend::Screen() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
            static_cast<int>(r.bottom - r.top)};
}

}  // namespace ui::win32

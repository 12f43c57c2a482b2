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


}  // namespace

void Win32Backend::CreateWindows(TForm& form) {
    if (form.peer) return;
    // The peer exists before the window: creation already sends messages.
    form.peer = std::make_unique<WinPeer>();
    WinPeer* peer = PeerOf(form);
    const Backend::FrameSize frame = Frame(form);
    peer->hwnd = CreateWindowExW(FormExStyle(form), kFormClass, Wide(form.Caption).c_str(), FormStyle(form), form.Left,
                                 form.Top, form.ClientWidth + frame.width, form.ClientHeight + frame.height,
                                 appWindow_, nullptr, GetModuleHandleW(nullptr), &form);
    peer->text = form.Caption;
    peer->textSet = true;
}

void Win32Backend::CreateChildren(TWinControl& parent, HWND parentHwnd) {
    if (!parentHwnd) return;
    for (TControl* c : parent.Controls()) {
        if (c->peer) continue;
        c->peer = std::make_unique<WinPeer>();
        WinPeer* peer = PeerOf(*c);
        const WindowSpec plan = SpecOf(*c);
        if (plan.cls) {
            peer->hwnd = CreateWindowExW(plan.exStyle, plan.cls, L"", plan.style, c->Left, c->Top, c->Width, c->Height,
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
    }
}

void Win32Backend::Sync() {
    syncing_ = true;
    if (Update(appTitle_, Application().Title)) SetWindowTextW(appWindow_, Wide(appTitle_).c_str());
    for (TForm* f : Application().KnownForms())
        if (HwndOf(*f)) SyncForm(*f);   // not while its window is being created
    syncing_ = false;
    SyncTimers();
}

void Win32Backend::SyncForm(TForm& form) {
    WinPeer& p = *PeerOf(form);
    if (Update(p.text, form.Caption)) SetWindowTextW(p.hwnd, Wide(form.Caption).c_str());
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
    if (!c.peer) return;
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
            if (h && changed) SetWindowTextW(h, Wide(l.Caption).c_str());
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
        SetWindowTextW(h, Wide(text).c_str());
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
                    std::wstring text = Wide(captions[i]);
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
                    SendMessageW(h, list ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(s).c_str()));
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
                    std::wstring text = Wide(tabs[i]);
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

}  // namespace ui::win32

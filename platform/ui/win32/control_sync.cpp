// What each kind of control shows besides position, font, colours and
// state: one function per kind, chosen through a table.
#include "platform/ui/win32/peers.h"
// <windows.h> (through peers.h) comes first: commctrl.h needs its types.
#include <commctrl.h>

namespace ui::win32 {
namespace {

// Update reports whether the peer's cached value differed from the model's and stores the new one.
// Text is therefore sent to the window only when it changed.
void SetText(WinPeer& p, const std::string& text) {
    if (Update(p.text, text)) SetWindowTextW(p.hwnd, Wide(text).c_str());
}

void SyncButton(TControl& c, WinPeer& p) {
    auto& b = static_cast<TButton&>(c);
    SetText(p, b.Caption);
    // p.flags caches the Default state here. The style message goes only on a change, and its TRUE
    // makes the button redraw.
    if (Update(p.flags, static_cast<int>(b.Default)))
        SendMessageW(p.hwnd, BM_SETSTYLE, b.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void SyncEdit(TControl& c, WinPeer& p) {
    auto& e = static_cast<TEdit&>(c);
    if (Update(p.maxLength, e.MaxLength)) SendMessageW(p.hwnd, EM_SETLIMITTEXT, e.MaxLength, 0);
    if (Update(p.flags, static_cast<int>(e.ReadOnly))) SendMessageW(p.hwnd, EM_SETREADONLY, e.ReadOnly, 0);
    SetText(p, e.Text);
}

// A new text puts the caret where the model says, and in view.
void SyncMemo(TControl& c, WinPeer& p) {
    auto& m = static_cast<TMemo&>(c);
    if (Update(p.flags, static_cast<int>(m.ReadOnly))) SendMessageW(p.hwnd, EM_SETREADONLY, m.ReadOnly, 0);
    // Update leaves the new text in p.text, which the next line sends.
    const bool textChanged = Update(p.text, m.Text());
    if (textChanged) SetWindowTextW(p.hwnd, Wide(*p.text).c_str());
    // Update comes first in the condition, so the cached SelStart is refreshed on every call. A
    // text change alone still forces the caret message.
    if (Update(p.selStart, m.SelStart) || textChanged) {
        SendMessageW(p.hwnd, EM_SETSEL, m.SelStart, m.SelStart);
        SendMessageW(p.hwnd, EM_SCROLLCARET, 0, 0);
    }
}

void SyncProgressBar(TControl& c, WinPeer& p) {
    auto& pb = static_cast<TProgressBar&>(c);
    // The bitwise | evaluates both Updates, so both cached bounds are refreshed. With ||, a change
    // of Min would skip storing Max.
    if (Update(p.min, pb.Min) | Update(p.max, pb.Max)) SendMessageW(p.hwnd, PBM_SETRANGE32, pb.Min, pb.Max);
    if (Update(p.position, pb.Position)) SendMessageW(p.hwnd, PBM_SETPOS, pb.Position, 0);
}

void SyncCheckListBox(TControl& c, WinPeer& p) {
    auto& cl = static_cast<TCheckListBox&>(c);
    std::vector<std::string> captions;
    std::vector<bool> checks;
    for (const TCheckItem& i : cl.Items) {
        captions.push_back(i.Caption);
        checks.push_back(i.Checked);
    }
    // Only a changed caption list rebuilds the items. A change in the checks alone goes through
    // the loop below and toggles just the items that differ.
    if (Update(p.items, captions)) {
        ListView_DeleteAllItems(p.hwnd);
        for (size_t i = 0; i < captions.size(); ++i) {
            std::wstring text = Wide(captions[i]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.pszText = text.data();
            SendMessageW(p.hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        // After a rebuild every item is unchecked and the cache says so, so the loop below then
        // checks exactly the model's checked items.
        p.checks.assign(captions.size(), false);
        for (size_t i = 0; i < captions.size(); ++i) ListView_SetCheckState(p.hwnd, static_cast<int>(i), FALSE);
    }
    for (size_t i = 0; i < checks.size(); ++i)
        if (p.checks[i] != checks[i]) {
            p.checks[i] = checks[i];
            ListView_SetCheckState(p.hwnd, static_cast<int>(i), checks[i]);
        }
    // Only a changed index of 0 or more selects and focuses an item. A -1 sends nothing and leaves
    // the list's selection as it is.
    if (Update(p.itemIndex, cl.ItemIndex) && cl.ItemIndex >= 0)
        ListView_SetItemState(p.hwnd, cl.ItemIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// List and combo boxes differ only in their messages.
struct ItemMessages {
    UINT reset, add, select;
};

void SyncItems(WinPeer& p, const std::vector<std::string>& items, int index, ItemMessages m) {
    if (Update(p.items, items)) {
        SendMessageW(p.hwnd, m.reset, 0, 0);
        // The temporary from Wide(s) lives until the end of the full expression, so its pointer
        // stays valid through the whole SendMessageW call.
        for (const std::string& s : items) SendMessageW(p.hwnd, m.add, 0, reinterpret_cast<LPARAM>(Wide(s).c_str()));
        p.itemIndex.reset();   // the new items have no selection yet
    }
    // Because a rebuild cleared the cache, the select message follows every rebuild even when the
    // index equals the old one. An index of -1 is sent as is and clears the selection.
    if (Update(p.itemIndex, index)) SendMessageW(p.hwnd, m.select, index, 0);
}

void SyncListBox(TControl& c, WinPeer& p) {
    const auto& l = static_cast<TListBox&>(c);
    SyncItems(p, l.Items, l.ItemIndex, {LB_RESETCONTENT, LB_ADDSTRING, LB_SETCURSEL});
}

void SyncComboBox(TControl& c, WinPeer& p) {
    const auto& cb = static_cast<TComboBox&>(c);
    SyncItems(p, cb.Items, cb.ItemIndex, {CB_RESETCONTENT, CB_ADDSTRING, CB_SETCURSEL});
}

void SyncStaticText(TControl& c, WinPeer& p) { SetText(p, static_cast<TStaticText&>(c).Caption); }

// The panel paints its caption itself.
void SyncPanel(TControl& c, WinPeer& p) {
    // Only a changed caption invalidates the panel, with the background erased, so that its own
    // painting draws the new caption.
    if (Update(p.text, static_cast<TPanel&>(c).Caption)) InvalidateRect(p.hwnd, nullptr, TRUE);
}

// Tabs of the visible sheets, the active one selected.
void SyncPageControl(TControl& c, WinPeer& p) {
    auto& pc = static_cast<TPageControl&>(c);
    std::vector<std::string> tabs;
    int selected = -1;
    // Hidden sheets get no tab, so a tab's index counts only the visible sheets before it. The
    // third sheet, after one hidden sheet, is tab 1, and a hidden active page leaves selected at
    // -1.
    for (TTabSheet* sheet : pc.Pages())
        if (sheet->TabVisible) {
            if (sheet == pc.ActivePage) selected = static_cast<int>(tabs.size());
            tabs.push_back(sheet->Caption);
        }
    if (Update(p.items, tabs)) {
        TabCtrl_DeleteAllItems(p.hwnd);
        // Each tab is inserted at its own index i, which keeps the sheet order.
        for (size_t i = 0; i < tabs.size(); ++i) {
            std::wstring text = Wide(tabs[i]);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.data();
            SendMessageW(p.hwnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        // Clearing the cache makes the selection below be sent after every rebuild.
        p.itemIndex.reset();
    }
    if (Update(p.itemIndex, selected)) TabCtrl_SetCurSel(p.hwnd, selected);
}

using KindSync = void (*)(TControl&, WinPeer&);

// Kinds missing here (tab sheets, forms) have nothing of their own to show.
constexpr struct {
    ControlKind kind;
    KindSync sync;
} kKindSyncs[] = {
    {ControlKind::Button, SyncButton},
    {ControlKind::Edit, SyncEdit},
    {ControlKind::Memo, SyncMemo},
    {ControlKind::ProgressBar, SyncProgressBar},
    {ControlKind::CheckListBox, SyncCheckListBox},
    {ControlKind::ListBox, SyncListBox},
    {ControlKind::ComboBox, SyncComboBox},
    {ControlKind::StaticText, SyncStaticText},
    {ControlKind::Panel, SyncPanel},
    {ControlKind::PageControl, SyncPageControl},
};

}  // namespace

// The table is searched in order for the control's kind, and a kind with no entry syncs nothing
// beyond the common state.
void SyncKindState(TControl& c, WinPeer& p) {
    for (const auto& entry : kKindSyncs)
        if (entry.kind == c.Kind()) return entry.sync(c, p);
}

}  // namespace ui::win32

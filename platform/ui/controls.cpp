/*
 * Implements the control model: each control adds itself to its parent's children at construction
 * and removes itself on destruction, and the form is found by walking parents to the root.
 * Showing, EffectivelyEnabled and EffectiveFont walk the same chain upwards, while Realign walks
 * children downwards, docking them, then filling alClient and applying anchors, recursively. The
 * User methods act as the user would: they change state, then fire the event. Timers register with
 * the form that owns them.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace ui {

TControl::TControl(TWinControl& parent, std::string name) : Name(std::move(name)), parent_(&parent) {
    // Children keep construction order, which is the order docked controls take their edges in.
    parent.children_.push_back(this);
}

TControl::~TControl() {
    if (!parent_) return;   // a form: its own destructor has run
    if (TForm* form = Form()) form->Forget(*this);
    std::erase(parent_->children_, this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

// Only a root of kind Form is a form; a chain ending anywhere else yields null.
TForm* TControl::Form() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return c->Kind() == ControlKind::Form ? const_cast<TForm*>(static_cast<const TForm*>(c)) : nullptr;
}

// Each unset part (empty name, zero height, clDefault colour) comes from the nearest ancestor that
// sets it: a label of height 0 on a panel of height 12 on a form of height 10 gets 12. Name and
// height then fall back to DefaultFont; the colour may stay clDefault.
TFont TControl::EffectiveFont() const {
    TFont f = Font;
    for (const TControl* p = parent_; p; p = p->parent_) {
        if (f.Name.empty()) f.Name = p->Font.Name;
        if (f.Height == 0) f.Height = p->Font.Height;
        if (f.Color == clDefault) f.Color = p->Font.Color;
    }
    const TFont base = DefaultFont();
    if (f.Name.empty()) f.Name = base.Name;
    if (f.Height == 0) f.Height = base.Height;
    return f;
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->Visible) return false;
        if (c->Kind() == ControlKind::TabSheet) {
            const auto* sheet = static_cast<const TTabSheet*>(c);
            // A sheet that is not the active page hides everything on it even when all are
            // Visible.
            if (sheet->PageControl().ActivePage != sheet) return false;
        }
    }
    return Form() != nullptr;
}

bool TControl::EffectivelyEnabled() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->Enabled) return false;
    return true;
}

void TControl::SetFocus() {
    TForm* form = Form();
    if (!form || !TakesFocus()) return;
    // On a visible form the focus moves now; otherwise it is stored in ActiveControl for the next
    // showing.
    if (form->Visible) {
        form->FocusChanged(this);
        Application().backend().FocusControl(*this);
    } else {
        form->ActiveControl = this;   // takes effect when the form is shown
    }
}

void TControl::MouseClick() {
    if (CanFocus()) SetFocus();
}

bool TControl::Focused() const {
    const TForm* form = Form();
    // Also false while another form, a modal one say, is active.
    return form && form->Visible && form->ActiveControl == this && Application().ActiveForm() == form;
}

bool TWinControl::Contains(const TControl* c) const {
    for (; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

void TWinControl::Realign() {
    const TRect client = ClientRect();
    int left = client.Left, top = client.Top;
    int right = client.Left + client.Width, bottom = client.Top + client.Height;
    // Docked controls take their edge in declaration order; alClient takes the rest.
    for (TControl* c : children_) {
        if (!c->Visible) continue;
        switch (c->Align) {
            // Example: client 0,0,300,200, an alTop child of height 30 then an alLeft child of
            // width 50 give 0,0,300,30 and 0,30,50,170, and an alClient child then gets
            // 50,30,250,170.
            case TAlign::alTop: c->SetBounds(left, top, right - left, c->Height); top += c->Height; break;
            case TAlign::alBottom: bottom -= c->Height; c->SetBounds(left, bottom, right - left, c->Height); break;
            case TAlign::alLeft: c->SetBounds(left, top, c->Width, bottom - top); left += c->Width; break;
            case TAlign::alRight: right -= c->Width; c->SetBounds(right, top, c->Width, bottom - top); break;
            default: break;
        }
    }
    const int w = client.Width, h = client.Height;
    for (TControl* c : children_) {
        // Labels size themselves to their text before anchors are applied to them.
        if (c->Kind() == ControlKind::Label) static_cast<TLabel*>(c)->FitText();
        if (c->Align == TAlign::alClient) {
            c->SetBounds(left, top, std::max(0, right - left), std::max(0, bottom - top));
        } else if (c->Align == TAlign::alNone && c->anchorParentW_ >= 0) {
            const int dw = w - c->anchorParentW_, dh = h - c->anchorParentH_;
            // Example: the client grows from 300 to 340 wide; akLeft plus akRight widens the
            // control by 40, akRight alone moves it right by 40.
            if (c->Anchors & akRight) (c->Anchors & akLeft) ? c->Width += dw : c->Left += dw;
            if (c->Anchors & akBottom) (c->Anchors & akTop) ? c->Height += dh : c->Top += dh;
        }
        // Recorded for every child, hidden and docked ones included, so later changes are measured
        // from this layout.
        c->anchorParentW_ = w;
        c->anchorParentH_ = h;
        if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->Realign();
    }
}

int TLabel::TextWidth() const { return TextSize().Width; }

void TLabel::FitText() {
    // Word-wrapped or aligned labels keep the size they were given.
    if (!AutoSize || WordWrap || Align != TAlign::alNone) return;
    const TRect size = TextSize();
    Width = size.Width;
    Height = size.Height;
}

TRect TLabel::TextSize() const {
    int width = 0, height = 0;
    Backend& b = Application().backend();
    const TFont font = EffectiveFont();
    size_t start = 0;
    for (;;) {
        const size_t end = Caption.find("\r\n", start);
        const std::string line = Caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty line is measured as a space so that it adds height, but it adds no width.
        const Backend::TextExtent e = b.MeasureText(font, line.empty() ? " " : line);
        width = std::max(width, line.empty() ? 0 : e.width);
        height += e.height;
        if (end == std::string::npos) break;
        // Skips both characters of the CR LF.
        start = end + 2;
    }
    return {0, 0, width, height};
}

void TButton::Click() {
    if (!Showing() || !EffectivelyEnabled()) return;
    if (OnClick) OnClick();
    // Read after OnClick, so a handler can still change the button's ModalResult before it goes to
    // the form.
    if (ModalResult != mrNone)
        if (TForm* form = Form()) form->ModalResult = ModalResult;
}

void TButton::MouseClick() {
    // A flat button does not take the focus, but is still pressed.
    TControl::MouseClick();
    Click();
}

void TEdit::UserEdit(const std::string& text) {
    // MaxLength counts bytes; text is cut before OnChange sees it.
    Text = MaxLength > 0 && text.size() > static_cast<size_t>(MaxLength) ? text.substr(0, MaxLength) : text;
    if (OnChange) OnChange();
}

std::string TMemo::Text() const {
    std::string s;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i) s += "\r\n";
        s += Lines[i];
    }
    return s;
}

void TCheckListBox::UserToggle(int i) {
    // An index outside the items is ignored without any event.
    if (i < 0 || i >= static_cast<int>(Items.size())) return;
    ItemIndex = i;
    Items[i].Checked = !Items[i].Checked;
    if (OnClickCheck) OnClickCheck();
}

void TListBox::UserSelect(int i) {
    // -1 is accepted and clears the selection, still firing OnClick.
    if (i < -1 || i >= static_cast<int>(Items.size())) return;
    ItemIndex = i;
    if (OnClick) OnClick();
}

void TComboBox::UserSelect(int i) {
    if (i < -1 || i >= static_cast<int>(Items.size())) return;
    ItemIndex = i;
    if (OnChange) OnChange();
}

TTabSheet::TTabSheet(TPageControl& parent, std::string name)
    : TWinControl(parent, std::move(name)), pages_(&parent) {
    // The sheet fills the page control below the tab row, and the first sheet created becomes the
    // active page.
    Align = TAlign::alClient;
    if (!parent.ActivePage) parent.ActivePage = this;
}

std::vector<TTabSheet*> TPageControl::Pages() const {
    std::vector<TTabSheet*> pages;
    for (TControl* c : Controls())
        if (c->Kind() == ControlKind::TabSheet) pages.push_back(static_cast<TTabSheet*>(c));
    return pages;
}

int TPageControl::TabHeight() const {
    // The tab row is 24 pixels high as soon as any tab is visible.
    for (TTabSheet* p : Pages())
        if (p->TabVisible) return 24;
    return 0;
}

void TPageControl::UserSelectPage(TTabSheet& page) {
    // Picking the page that is already active fires no OnChange.
    if (ActivePage == &page) return;
    ActivePage = &page;
    if (OnChange) OnChange();
}

TTimer::TTimer(TForm& owner, std::string name) : Name(std::move(name)), owner_(&owner) {
    owner.timers_.push_back(this);
}

// The owner form must still exist when the timer is destroyed.
TTimer::~TTimer() { std::erase(owner_->timers_, this); }

}  // namespace ui

/*
 * Implements form behaviour: registration with the application, sizing and centring in a work
 * area, the close protocol, and keyboard handling for Enter, Esc and Tab. Tab order is derived
 * from the layout: ReadingOrder sorts the siblings into rows, and CollectFocusable walks the
 * containers depth first; FocusNext and Activated then pick the next focusable control from that
 * order. FocusChanged keeps focused_, entered_ and ActiveControl in step and fires OnExit and
 * OnEnter on the containers whose borders the focus crosses. Default and cancel buttons are found
 * by a depth-first search in the Controls order.
 */
#include "platform/ui/form.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace ui {
namespace {

// Siblings in reading order: rows from the top, each row from the left. A
// control joins a row when its middle lies above the bottom of the row's
// first control, so an edit and the taller button beside it share a row.
std::vector<TControl*> ReadingOrder(std::vector<TControl*> controls) {
    // Stable sorts keep the Controls order among equal keys.
    std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) { return a->Top < b->Top; });
    for (auto row = controls.begin(); row != controls.end();) {
        // The row is measured by its first, topmost control only.
        const int rowBottom = (*row)->Top + (*row)->Height;
        // Example: a button at Top 8, Height 26 starts a row ending at 34; an edit at Top 10,
        // Height 20 has its middle at 20 and joins the row; a control at Top 40, Height 20 has its
        // middle at 50 and starts the next row.
        const auto end = std::find_if(row + 1, controls.end(),
                                      [&](const TControl* c) { return c->Top + c->Height / 2 >= rowBottom; });
        std::stable_sort(row, end, [](const TControl* a, const TControl* b) { return a->Left < b->Left; });
        row = end;
    }
    return controls;
}

// Depth first: a container's focusable descendants follow the container directly, before its later
// siblings.
void CollectFocusable(const TWinControl& parent, std::vector<TControl*>& out) {
    for (TControl* c : ReadingOrder(parent.Controls())) {
        if (c->TakesFocus()) out.push_back(c);
        if (auto* wc = dynamic_cast<const TWinControl*>(c)) CollectFocusable(*wc, out);
    }
}

// Containers between `c` and its form, innermost first (the form left out).
std::vector<TWinControl*> ContainersOf(const TControl* c) {
    std::vector<TWinControl*> chain;
    // A null control or the form itself gives an empty chain; the control itself comes first when
    // it is a container.
    if (c && c->Kind() != ControlKind::Form) {
        if (auto* wc = dynamic_cast<TWinControl*>(const_cast<TControl*>(c))) chain.push_back(wc);
        for (TWinControl* p = c->Parent(); p && p->Kind() != ControlKind::Form; p = p->Parent())
            chain.push_back(p);
    }
    return chain;
}

// Returns the first showing, enabled button that matches, searching each container's children
// right after the container. The search follows the Controls order, not the reading order.
template <class Pred>
TButton* FindButton(const TWinControl& parent, Pred pred) {
    for (TControl* c : parent.Controls()) {
        if (c->Kind() == ControlKind::Button) {
            auto* b = static_cast<TButton*>(c);
            if (pred(*b) && b->Showing() && b->EffectivelyEnabled()) return b;
        }
        if (auto* wc = dynamic_cast<const TWinControl*>(c))
            if (TButton* b = FindButton(*wc, pred)) return b;
    }
    return nullptr;
}

}  // namespace

TForm::TForm(std::string name) : TWinControl(std::move(name)) {
    // A form starts hidden until Show or ShowModal.
    Visible = false;
    Font = DefaultFont();
    // Known from the start, so that its timers run even if it is never shown.
    Application().FormCreated(*this);
}

TForm::~TForm() {
    // The form deregisters only from an application recorded in app_.
    if (app_) app_->FormDestroyed(*this);
}

int TForm::OuterWidth() const { return ClientWidth + Application().backend().Frame(*this).width; }
int TForm::OuterHeight() const { return ClientHeight + Application().backend().Frame(*this).height; }

void TForm::CenterIn(const TRect& area) {
    if (BorderStyle == TFormBorderStyle::bsSizeable) {
        // The frame size is the outer size minus the client size, as reported by the backend.
        const int frameWidth = OuterWidth() - ClientWidth, frameHeight = OuterHeight() - ClientHeight;
        // MinWidth and MinHeight limit the outer size, so the frame is subtracted from them.
        // Example with a 16 x 39 frame: a client of 1400 x 900 in a 1280 x 984 area shrinks to
        // 1264 wide and keeps its height, since 900 is below 945.
        Resized(std::max(std::min(ClientWidth, area.Width - frameWidth), MinWidth - frameWidth),
                std::max(std::min(ClientHeight, area.Height - frameHeight), MinHeight - frameHeight));
    }
    // Example: a window 1280 wide in an area 1024 wide gives an offset of -128, which is clamped
    // to the area's left edge.
    Left = std::max(area.Left, area.Left + (area.Width - OuterWidth()) / 2);
    Top = std::max(area.Top, area.Top + (area.Height - OuterHeight()) / 2);
}

void TForm::Show() { Application().FormShown(*this); }
void TForm::Hide() { Application().FormHidden(*this); }
TModalResult TForm::ShowModal() { return Application().ShowModal(*this); }

void TForm::DoCreate() {
    if (OnCreate) OnCreate();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    return canClose;
}

void TForm::Close() {
    // Close asks nothing here; it only sets the result, and the modal loop acts on it.
    if (modal_) {
        // The modal loop runs the close question when it sees the result.
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    // Hiding is the default; an OnClose handler may set caNone to keep the form open.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(action);
    if (action == TCloseAction::caNone) return;
    Hide();
    if (Application().MainForm == this) Application().Terminate();
}

TButton* TForm::DefaultButton() const {
    return FindButton(*this, [](const TButton& b) { return b.Default; });
}

TButton* TForm::CancelButton() const {
    return FindButton(*this, [](const TButton& b) { return b.Cancel; });
}

bool TForm::KeyDown(TKey key, TShiftState shift) {
    if (KeyPreview && OnKeyDown) {
        OnKeyDown(key, shift);
        // A preview handler swallows the key by setting it to 0.
        if (key == 0) return true;
    }
    switch (key) {
        case vkReturn: {
            // A focused button takes Enter itself; otherwise the default button.
            TButton* b = focused_ && focused_->Kind() == ControlKind::Button ? static_cast<TButton*>(focused_)
                                                                            : DefaultButton();
            // The memo check comes after the button is chosen, so an editable memo keeps Enter
            // even when the form has a default button.
            if (focused_ && focused_->Kind() == ControlKind::Memo && !static_cast<TMemo*>(focused_)->ReadOnly)
                return false;   // a line break in an editable memo
            if (!b) return false;
            b->Click();
            return true;
        }
        case vkEscape:
            if (TButton* b = CancelButton()) {
                b->Click();
                return true;
            }
            return false;
        case vkTab:
            // Shift+Tab moves backwards.
            FocusNext((shift & ssShift) != 0);
            return true;
        default:
            return false;
    }
}

void TForm::Resized(int clientWidth, int clientHeight) {
    // An unchanged size neither realigns nor fires OnResize.
    if (clientWidth == ClientWidth && clientHeight == ClientHeight) return;
    ClientWidth = clientWidth;
    ClientHeight = clientHeight;
    Realign();
    if (OnResize) OnResize();
}

std::vector<TControl*> TForm::FocusOrder() const {
    std::vector<TControl*> order;
    CollectFocusable(*this, order);
    return order;
}

void TForm::FocusNext(bool backwards) {
    std::vector<TControl*> order = FocusOrder();
    // The focused control stays in the list even when it can no longer take focus, so that its
    // position is still the starting point.
    std::erase_if(order, [this](TControl* c) { return !c->CanFocus() && c != focused_; });
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focused_);
    // When the focus is outside the list, i is 0, so with n = 3 forwards tries the entries at 1,
    // 2, 0 and backwards tries 2, 1, 0.
    size_t i = it == order.end() ? 0 : static_cast<size_t>(it - order.begin());
    const size_t n = order.size();
    for (size_t step = 1; step <= n; ++step) {
        // Because step never exceeds n, i + n - step cannot go below zero.
        TControl* c = order[backwards ? (i + n - step) % n : (i + step) % n];
        if (c->CanFocus()) {
            c->SetFocus();
            return;
        }
    }
}

void TForm::Activated() {
    if (OnActivate) OnActivate();
    // OnActivate fires on every activation, but the focus is set only on a visible form with
    // nothing focused, so coming back to the window keeps the old focus.
    if (!Visible || focused_) return;
    // ActiveControl wins when it can take focus; otherwise the first focusable control in tab
    // order is used.
    TControl* target = ActiveControl && ActiveControl->CanFocus() ? ActiveControl : nullptr;
    if (!target)
        for (TControl* c : FocusOrder())
            if (c->CanFocus()) {
                target = c;
                break;
            }
    if (target) target->SetFocus();
}

void TForm::FocusChanged(TControl* now) {
    focused_ = now;
    // focused_ follows every change, including null, but entered_ changes only when a different
    // control gets the focus, so leaving the window and coming back to the same control fires
    // nothing.
    if (!now || now == entered_) return;
    const TControl* old = entered_;
    entered_ = now;
    ActiveControl = now;
    // Exits run innermost first, over the containers that do not also hold the new control.
    // Example: moving from panel A to panel B inside group G fires A's OnExit, then B's OnEnter,
    // and nothing on G.
    for (TWinControl* c : ContainersOf(old))
        if (!c->Contains(now) && c->OnExit) c->OnExit();
    std::vector<TWinControl*> entered = ContainersOf(now);
    // Enters run outermost first.
    std::reverse(entered.begin(), entered.end());
    for (TWinControl* c : entered)
        if (!c->Contains(old) && c->OnEnter) c->OnEnter();
}

}  // namespace ui

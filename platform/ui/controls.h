// Controls of the window model. Properties are plain data: a handler sets
// them and the backend shows the result when the handler returns (or at
// ProcessMessages). Assigning a property never fires an event; events come
// from the user, or from a test acting as the user.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace ui {

class TForm;
class TWinControl;

using TNotifyEvent = std::function<void()>;

enum class ControlKind {
    Label, Button, Edit, Memo, ProgressBar, CheckListBox, ListBox, ComboBox,
    StaticText, Panel, Bevel, Icon, PageControl, TabSheet, Form,
};

// Whatever a backend keeps for a control (a window handle, say).
struct Peer {
    virtual ~Peer() = default;
};

class TControl {
public:
    TControl(TWinControl& parent, std::string name);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    virtual ControlKind Kind() const = 0;
    // Whether the control takes the input focus (buttons, edits, lists).
    virtual bool TakesFocus() const { return false; }

    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    TAlign Align = TAlign::alNone;
    TAnchors Anchors = akLeft | akTop;
    bool Visible = true;
    bool Enabled = true;
    TFont Font;                 // unset parts come from the parent
    TColor Color = clDefault;   // background; clDefault is the system's

    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {Left, Top, Width, Height}; }
    TWinControl* Parent() const { return parent_; }
    TForm* Form() const;
    TFont EffectiveFont() const;

    // Visible itself and through all its parents up to a shown form.
    bool Showing() const;
    // Showing and enabled along the whole chain.
    bool EffectivelyEnabled() const;
    bool CanFocus() const { return TakesFocus() && Showing() && EffectivelyEnabled(); }
    // Gives the control the focus (on a hidden form: makes it the one that
    // gets it on showing). Nothing for a control that never takes the focus.
    void SetFocus();
    bool Focused() const;
    // The user clicked the control with the mouse: it takes the focus when
    // it can, then reacts (a button presses).
    virtual void MouseClick();

    std::unique_ptr<Peer> peer;   // backend's own data

protected:
    explicit TControl(std::string name) : Name(std::move(name)) {}  // forms: no parent

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    // Parent's client size when the anchors were last applied.
    int anchorParentW_ = -1, anchorParentH_ = -1;
};

// A control that holds other controls and can hold the focus.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    const std::vector<TControl*>& Controls() const { return children_; }

    TNotifyEvent OnEnter;   // the focus came into this control or a child of it
    TNotifyEvent OnExit;    // the focus left it

    // Where the children lie, in this control's own coordinates.
    virtual TRect ClientRect() const { return {0, 0, Width, Height}; }
    // Lays the children out by Align and Anchors, recursively.
    void Realign();
    // Whether `c` is this control or lies inside it.
    bool Contains(const TControl* c) const;

private:
    friend class TControl;
    std::vector<TControl*> children_;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Label; }
    std::string Caption;
    bool Transparent = false;
    bool WordWrap = false;
    bool AutoSize = true;   // Width follows the text (see TextWidth)
    TAlignment Alignment = TAlignment::taLeftJustify;
    // Width of the caption in the label's font, as the backend draws it.
    int TextWidth() const;
    // Size of the caption's lines (split at CR LF) in the label's font.
    TRect TextSize() const;
    // With AutoSize the label takes the size of its text (done at layout).
    void FitText();
};

class TButton : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Button; }
    // A flat button is the class library's speed button: a click on it
    // leaves the focus where it was and Tab passes it by, so pressing it
    // never makes a page lose the focus.
    bool TakesFocus() const override { return !Flat; }
    void MouseClick() override;
    std::string Caption;
    bool Default = false;   // Enter presses it
    bool Cancel = false;    // Esc presses it
    bool Flat = false;
    TModalResult ModalResult = mrNone;   // given to the form when pressed
    TNotifyEvent OnClick;
    // Presses the button as the user would: nothing when hidden or disabled;
    // otherwise OnClick, then the button's modal result goes to its form.
    void Click();
};

enum class TBorderStyle { bsNone, bsSingle };

class TEdit : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Edit; }
    bool TakesFocus() const override { return true; }
    std::string Text;
    int MaxLength = 0;      // bytes; 0 is unlimited
    bool ReadOnly = false;
    bool AutoSelect = true; // select all text when the focus enters
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TNotifyEvent OnChange;
    // The user typed: the text (cut to MaxLength) replaces Text, then OnChange.
    void UserEdit(const std::string& text);
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Memo; }
    bool TakesFocus() const override { return true; }
    std::vector<std::string> Lines;
    bool ReadOnly = false;
    bool WordWrap = true;
    TScrollStyle ScrollBars = TScrollStyle::ssNone;
    int SelStart = 0;       // caret position in Text()
    std::string Text() const;   // lines joined by CR LF
};

class TProgressBar : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::ProgressBar; }
    int Min = 0, Max = 100, Position = 0;
};

struct TCheckItem {
    std::string Caption;
    bool Checked = false;
};

class TCheckListBox : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::CheckListBox; }
    bool TakesFocus() const override { return true; }
    std::vector<TCheckItem> Items;
    int ItemIndex = -1;
    TNotifyEvent OnClickCheck;
    // The user toggled item i: it becomes the current item, then OnClickCheck.
    void UserToggle(int i);
};

class TListBox : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::ListBox; }
    bool TakesFocus() const override { return true; }
    std::vector<std::string> Items;
    int ItemIndex = -1;
    TNotifyEvent OnClick;      // selection changed by the user
    TNotifyEvent OnDblClick;
    void UserSelect(int i);    // ItemIndex = i, then OnClick
};

// A drop-down list without an edit part.
class TComboBox : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::ComboBox; }
    bool TakesFocus() const override { return true; }
    std::vector<std::string> Items;
    int ItemIndex = -1;
    TNotifyEvent OnChange;
    void UserSelect(int i);    // ItemIndex = i, then OnChange
};

enum class TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

class TStaticText : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::StaticText; }
    std::string Caption;
    TStaticBorderStyle BorderStyle = TStaticBorderStyle::sbsNone;
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool WordWrap = false;
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    using TWinControl::TWinControl;
    ControlKind Kind() const override { return ControlKind::Panel; }
    std::string Caption;
    TAlignment Alignment = TAlignment::taCenter;
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    int BevelWidth = 1;
};

// A line or frame drawn for grouping; takes no input.
enum class TBevelShape { bsBox, bsTopLine, bsBottomLine };
class TBevel : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Bevel; }
    TBevelShape Shape = TBevelShape::bsTopLine;
};

// One of the system's message icons, 32 x 32.
enum class TStockIcon { Warning, Error, Information, Question };
class TIconImage : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Icon; }
    TStockIcon Icon = TStockIcon::Information;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    TTabSheet(TPageControl& parent, std::string name);
    ControlKind Kind() const override { return ControlKind::TabSheet; }
    std::string Caption;
    bool TabVisible = true;
    TPageControl& PageControl() const { return *pages_; }
private:
    TPageControl* pages_;
};

class TPageControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    ControlKind Kind() const override { return ControlKind::PageControl; }
    TTabSheet* ActivePage = nullptr;
    TNotifyEvent OnChange;   // the user picked another tab
    std::vector<TTabSheet*> Pages() const;
    int TabHeight() const;   // 0 when every tab is hidden
    TRect ClientRect() const override { return {0, TabHeight(), Width, Height - TabHeight()}; }
    void UserSelectPage(TTabSheet& page);
};

// A timer belongs to a form; it ticks every Interval ms while Enabled.
// Disable it in OnTimer for a one-shot timer.
class TTimer {
public:
    TTimer(TForm& owner, std::string name);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    std::string Name;
    bool Enabled = true;
    int Interval = 1000;
    TNotifyEvent OnTimer;
    TForm& Owner() const { return *owner_; }
    std::unique_ptr<Peer> peer;
private:
    TForm* owner_;
};

}  // namespace ui

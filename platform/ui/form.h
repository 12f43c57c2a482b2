// A form: a top-level window with its controls as members.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace ui {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = uint8_t;
enum class TPosition { poDesigned, poScreenCenter, poDesktopCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide };

using TKeyEvent = std::function<void(TKey& key, TShiftState shift)>;
using TCloseQueryEvent = std::function<void(bool& canClose)>;
using TCloseEvent = std::function<void(TCloseAction& action)>;

class TForm : public TWinControl {
public:
    explicit TForm(std::string name);
    ~TForm() override;
    ControlKind Kind() const override { return ControlKind::Form; }

    std::string Caption;
    // Left and Top are the outer window's position; the size is the client's.
    int ClientWidth = 400, ClientHeight = 300;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = TPosition::poDesigned;
    TWindowState WindowState = TWindowState::wsNormal;
    bool KeyPreview = false;   // OnKeyDown sees keys before the controls
    int MinWidth = 0, MinHeight = 0;   // outer size limits when sizeable
    TModalResult ModalResult = mrNone;
    TControl* ActiveControl = nullptr;  // the focused control, or the one to focus on showing

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TKeyEvent OnKeyDown;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnResize;

    TRect ClientRect() const override { return {0, 0, ClientWidth, ClientHeight}; }
    // The outer window's size (frame included), as the backend draws it.
    int OuterWidth() const;
    int OuterHeight() const;
    // Centres the window in a screen's work area. A sizeable window larger
    // than the area shrinks to fit it (a high DPI on a small screen); no
    // window starts above or left of it, where its title bar is out of reach.
    void CenterIn(const TRect& area);

    void Show();
    void Hide();
    // Asks to close: OnCloseQuery may refuse, then OnClose; the main form's
    // closing ends the application. A modal form just gets mrCancel.
    void Close();
    TModalResult ShowModal();
    bool IsModal() const { return modal_; }

    // A key pressed while the form is active: OnKeyDown first when
    // KeyPreview is on (a handler may zero the key to swallow it), then Enter
    // presses the focused or the default button and Esc the cancel button.
    // True when the key was used; otherwise the focused control gets it.
    bool KeyDown(TKey key, TShiftState shift = 0);
    // The user changed the client size (the backend reports a resize).
    void Resized(int clientWidth, int clientHeight);

    // Every button, edit and list in tab order: the order in which the
    // layout reads, row by row from the top, each row from the left, a
    // container's controls in its place.
    std::vector<TControl*> FocusOrder() const;
    // Moves the focus as Tab/Shift+Tab does.
    void FocusNext(bool backwards = false);

    // Called by the application and the backends.
    void DoCreate();
    void Activated();   // the form became the active window
    // The focus moved to `now` (null: out of the form). When it moved from
    // one control of the form to another it fires OnExit of the containers
    // it left, then OnEnter of those it entered. Leaving the window (another
    // window active, the form hidden) and coming back to the same control
    // crosses no border; the form's very first focus enters from outside.
    void FocusChanged(TControl* now);
    TControl* FocusedControl() const { return focused_; }
    // A control is going away: no pointer to it stays (no events fire).
    void Forget(const TControl& c) {
        if (ActiveControl == &c) ActiveControl = nullptr;
        if (focused_ == &c) focused_ = nullptr;
        if (entered_ == &c) entered_ = nullptr;
    }
    TButton* DefaultButton() const;
    TButton* CancelButton() const;
    bool CloseQuery();
    const std::vector<TTimer*>& Timers() const { return timers_; }

private:
    friend class TApplication;
    friend class TTimer;
    bool modal_ = false;
    TControl* focused_ = nullptr;         // where the focus is while shown
    TControl* entered_ = nullptr;         // the control the containers' events last went to
    class TApplication* app_ = nullptr;   // the application that knows the form
    std::vector<TTimer*> timers_;
};

}  // namespace ui

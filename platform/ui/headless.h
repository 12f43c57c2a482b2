// The headless backend: no drawing. It records every form shown and every
// message box and dialog, and takes their answers from a script the test
// writes beforehand. A box or dialog the script did not expect is a test
// failure carrying the box's text (the ScriptFailure exception unwinds the
// handler; the failure is also kept for the test's tear-down).
//
//   ui::Headless ui;                          // a fresh application, headless
//   auto& f = ui::Application().CreateForm<TForm4>();
//   ui.Answer(ui::mrYes, "Создать его?");     // next box must contain the text
//   ui.ChooseDirectory("C:\\Work");           // next directory chooser gives this
//   ui.OnModal<TForm4>([&](TForm4& d) { ui.Type(d.Edit1, "Ivanov"); ui.Click(d.Button1); });
//   ui.Click(f.Button14);                     // the user presses a button
//   EXPECT_EQ(ui.Boxes().at(0).text, "...");
//
// Time is virtual: timers fire when a loop has nothing else to do (or on
// Idle), in order of their due time, without real waiting.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/backend.h"

namespace ui {

// Thrown when the UI did something the script did not foresee. Not a
// std::exception, so that the program's own handlers do not swallow it.
struct ScriptFailure {
    std::string message;   // UTF-8, for the test's output
};

struct TShownForm {
    std::string name, caption;
    bool modal;
};

struct TShownDialog {
    enum Kind { Directory, OpenFile, NetworkDrive } kind;
    std::string title, startDir;
};

class HeadlessBackend;
// A headless backend with an empty script (any box fails).
std::unique_ptr<Backend> MakeHeadlessBackend();

class Headless {
public:
    Headless();    // installs a fresh application with a headless backend
    ~Headless();   // and puts the previous one back
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // --- The script, consumed in order per kind.
    // The next message box is answered with `result`; when `textPart` is
    // given the box's text must contain it.
    void Answer(TModalResult result, const std::string& textPart = "");
    // The next directory chooser: the user types `dir` and presses OK (when
    // the chooser refuses it, e.g. after "No" to creating it, the next
    // scripted entry is typed into the same chooser).
    void ChooseDirectory(const std::string& dir);
    void CancelDirectory();
    void ChooseFile(const std::string& path);
    void CancelFile();
    // The next network drive dialog: the user connects a share, which
    // `connect` makes happen (natively, say, by mapping a drive letter).
    void ConnectNetworkDrive(std::function<void()> connect);
    void CancelNetworkDrive();
    // What the user does when a modal form of type F is shown next. The form
    // must end its modal state through the action (a button, Close...). A
    // modal form with no action scripted fails the test once its loop waits
    // for the user; one that ends by itself needs none.
    template <class F>
    void OnModal(std::function<void(F&)> action) {
        modalScript_.push_back({typeid(F).name(), [action](TForm& f) {
            if (auto* typed = dynamic_cast<F*>(&f)) {
                action(*typed);
                return true;
            }
            return false;
        }});
    }
    // User input waiting in the queue: the next loop or ProcessMessages
    // handles it.
    void Post(std::function<void()> input);

    // --- The user's input, handled at once as the message loop would
    // (exceptions go to the application's default handler).
    // A mouse click: the control takes the focus if it can (flat buttons
    // and labels cannot), and a button presses.
    void Click(TControl& control);
    void Type(TEdit& edit, const std::string& text);
    // A key pressed in the form (Tab moves the focus as the layout reads).
    void Key(TForm& form, TKey key, TShiftState shift = 0);
    void Toggle(TCheckListBox& list, int item);
    void Select(TListBox& list, int item);
    void CloseBox(TForm& form);   // the window's close box
    void Focus(TControl& control);
    // Lets `ms` of virtual time pass, firing the timers that fall due.
    void Idle(int ms);

    // --- What was shown.
    const std::vector<TMessageBox>& Boxes() const;
    // Each change of the busy cursor: true shown, false taken away.
    const std::vector<bool>& BusyCursor() const;
    const std::vector<TShownForm>& FormsShown() const;
    const std::vector<TShownDialog>& Dialogs() const;
    int64_t Now() const;   // virtual milliseconds

    // Failures so far, and script entries never used (both UTF-8).
    std::vector<std::string> Failures() const;
    std::vector<std::string> Unused() const;

    struct ModalStep {
        std::string type;
        std::function<bool(TForm&)> act;   // false: not the expected form
    };

private:
    HeadlessBackend* backend_;
    std::deque<ModalStep>& modalScript_;
    std::unique_ptr<TApplication> previous_;
};

}  // namespace ui

// Message loops: modal forms, ProcessMessages and Terminate inside handlers,
// the timer, and the default exception handler.
#include <stdexcept>
#include <vector>

#include "platform/ui/headless_gtest.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;

// A dialog whose Ok and Cancel buttons end a modal run with mrOk and mrCancel; Enter reaches Ok as
// the default button and Esc reaches Cancel. Setting refuseClose makes OnCloseQuery veto any
// close.
class TDialog : public TForm {
public:
    TDialog() : TForm("Dialog") {
        Caption = "Диалог";
        Ok.Caption = "OK";
        Ok.Default = true;
        Ok.ModalResult = mrOk;
        Cancel.Caption = "Отмена";
        Cancel.Cancel = true;
        Cancel.ModalResult = mrCancel;
        OnCloseQuery = [this](bool& can) { can = !refuseClose; };
    }
    TEdit Edit1{*this, "Edit1"};
    TButton Ok{*this, "Ok"};
    TButton Cancel{*this, "Cancel"};
    bool refuseClose = false;
};

// A main form that logs its lifecycle events and asks a Yes/No box before closing, so every close
// attempt needs a scripted answer. Button1 runs whatever onButton holds.
class TMain : public TForm {
public:
    TMain() : TForm("Main") {
        Caption = "Главное окно";
        OnCreate = [this] { log.push_back("create"); };
        OnShow = [this] { log.push_back("show"); };
        OnCloseQuery = [this](bool& can) {
            log.push_back("closequery");
            // Only mrYes lets the form close; any other answer keeps it open.
            can = MessageDlg("Выйти?", TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
        };
        OnClose = [this](TCloseAction&) { log.push_back("close"); };
        Button1.OnClick = [this] { Button1Click(); };
    }
    TButton Button1{*this, "Button1"};
    TTimer Timer1{*this, "Timer1"};
    std::vector<std::string> log;
    std::function<void()> onButton;
    void Button1Click() {
        if (onButton) onButton();
    }
};

class Loops : public HeadlessTest {};

// The dialog opens modally from a click handler; the OnModal script types into it and presses
// Enter, and ShowModal returns only after that.
TEST_F(Loops, ModalFormFromAHandlerReturnsItsButtonsResult) {
    auto& main = Application().CreateForm<TMain>();
    auto& dlg = Application().CreateForm<TDialog>();
    TModalResult result = mrNone;
    std::string typed;
    main.onButton = [&] {
        result = dlg.ShowModal();
        typed = dlg.Edit1.Text;
    };
    ui.OnModal<TDialog>([&](TDialog& d) {
        EXPECT_TRUE(d.Edit1.Focused());   // the first control takes the focus
        ui.Type(d.Edit1, "Иванов");
        ui.Key(d, vkReturn);              // Enter presses the default button
    });
    main.Show();
    ui.Click(main.Button1);

    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(typed, "Иванов");
    // After the modal run the dialog is hidden and main is active again; main's OnShow ran only
    // once.
    EXPECT_FALSE(dlg.Visible);
    EXPECT_TRUE(main.Visible);
    EXPECT_EQ(Application().ActiveForm(), &main);
    ASSERT_EQ(ui.FormsShown().size(), 2u);
    EXPECT_TRUE(ui.FormsShown()[1].modal);
    EXPECT_EQ(main.log, (std::vector<std::string>{"create", "show"}));
}

TEST_F(Loops, ModalCloseIsAskedAndCanBeRefused) {
    auto& main = Application().CreateForm<TMain>();
    auto& dlg = Application().CreateForm<TDialog>();
    dlg.refuseClose = true;
    TModalResult result = mrNone;
    main.onButton = [&] { result = dlg.ShowModal(); };
    ui.OnModal<TDialog>([&](TDialog& d) {
        ui.Key(d, vkEscape);   // refused: the form stays up
        EXPECT_EQ(d.ModalResult, mrCancel);
        // This posted step runs after the refused close has been handled: the result has been
        // reset to mrNone, and the close box then ends the run with mrCancel.
        ui.Post([&] {
            EXPECT_TRUE(d.Visible);
            EXPECT_EQ(d.ModalResult, mrNone);
            d.refuseClose = false;
            ui.CloseBox(d);
        });
    });
    main.Show();
    ui.Click(main.Button1);
    EXPECT_EQ(result, mrCancel);
}

TEST_F(Loops, ShowingAVisibleFormModallyFails) {
    auto& dlg = Application().CreateForm<TDialog>();
    dlg.Show();
    // ShowModal on a form that is already visible throws instead of starting a modal run.
    EXPECT_THROW(dlg.ShowModal(), std::logic_error);
}

// Input posted before the click waits in the queue; ProcessMessages inside the handler runs it, so
// it lands between the handler's two halves.
TEST_F(Loops, ProcessMessagesInsideAHandlerRunsWaitingInput) {
    auto& main = Application().CreateForm<TMain>();
    std::vector<std::string> order;
    main.onButton = [&] {
        order.push_back("handler start");
        Application().ProcessMessages();
        order.push_back("handler end");
    };
    main.Show();
    ui.Post([&] { order.push_back("waiting input"); });
    ui.Click(main.Button1);
    EXPECT_EQ(order, (std::vector<std::string>{"handler start", "waiting input", "handler end"}));
}

// Main's OnShow posts a click that opens dlg; the first script clicks dlg's Ok, which opens inner,
// and the second script terminates from inside inner's run. Both ShowModal calls then return
// mrCancel, the code after the inner one still runs, and no close question is asked.
TEST_F(Loops, TerminateInsideANestedModalLoopEndsEveryLoopWithoutTheCloseQuestion) {
    auto& main = Application().CreateForm<TMain>();
    auto& dlg = Application().CreateForm<TDialog>();
    auto& inner = Application().CreateForm<TDialog>();
    TModalResult outerResult = mrNone, innerResult = mrNone;
    bool afterInner = false;
    main.onButton = [&] { outerResult = dlg.ShowModal(); };
    dlg.Ok.OnClick = [&] {
        innerResult = inner.ShowModal();
        afterInner = true;
    };
    // With no ModalResult, the Ok click only opens the inner dialog and leaves the outer one up.
    dlg.Ok.ModalResult = mrNone;
    // Scripts are consumed in order, one per modal form shown: the first for dlg, the second for
    // inner.
    ui.OnModal<TDialog>([&](TDialog& d) { ui.Click(d.Ok); });
    ui.OnModal<TDialog>([&](TDialog& d) {
        d.refuseClose = true;   // a terminate does not ask
        Application().Terminate();
    });
    main.OnShow = [&] { ui.Post([&] { ui.Click(main.Button1); }); };

    Application().Run();

    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(innerResult, mrCancel);
    EXPECT_EQ(outerResult, mrCancel);
    EXPECT_TRUE(afterInner);   // code after ShowModal still runs
    EXPECT_FALSE(dlg.Visible);
    EXPECT_FALSE(inner.Visible);
    EXPECT_EQ(main.log, (std::vector<std::string>{"create"}));   // no close question
    EXPECT_TRUE(ui.Boxes().empty());
}

// The first close box is answered No, so main stays visible; the second is answered Yes, which
// closes main and, as it is the main form, ends Run. The log shows one closequery per attempt and
// a single close.
TEST_F(Loops, ClosingTheMainFormAsksAndEndsTheLoop) {
    auto& main = Application().CreateForm<TMain>();
    ui.Answer(mrNo, "Выйти?");
    ui.Answer(mrYes, "Выйти?");
    main.OnShow = [&] {
        ui.Post([&] { ui.CloseBox(main); });
        ui.Post([&] {
            EXPECT_TRUE(main.Visible);
            ui.CloseBox(main);
        });
    };
    Application().Run();
    EXPECT_TRUE(Application().Terminated());
    EXPECT_FALSE(main.Visible);
    EXPECT_EQ(main.log, (std::vector<std::string>{"create", "closequery", "closequery", "close"}));
}

// Terminating from OnCreate means Run never shows the main form.
TEST_F(Loops, TerminateInCreateSkipsShowingTheMainForm) {
    class TEarlyEnd : public TForm {
    public:
        TEarlyEnd() : TForm("EarlyEnd") {
            OnCreate = [this] {
                WindowState = TWindowState::wsMinimized;
                Application().Terminate();
            };
        }
    };
    Application().CreateForm<TEarlyEnd>();
    Application().Run();
    EXPECT_TRUE(ui.FormsShown().empty());
}

// Time is simulated, and Idle advances the clock. The timer is enabled in OnShow at t=1000, so it
// fires at 1200 after the 199 and 1 ms steps, then disables itself, so the 5000 ms idle adds no
// more ticks.
TEST_F(Loops, OneShotTimerFiresOnceAfterItsInterval) {
    auto& main = Application().CreateForm<TMain>();
    main.Timer1.Enabled = false;
    main.Timer1.Interval = 200;
    std::vector<int64_t> ticks;
    main.Timer1.OnTimer = [&] {
        main.Timer1.Enabled = false;
        ticks.push_back(ui.Now());
    };
    main.OnShow = [&] { main.Timer1.Enabled = true; };
    ui.Idle(1000);   // disabled: nothing
    EXPECT_TRUE(ticks.empty());

    main.Show();
    Application().Sync();
    ui.Idle(199);
    EXPECT_TRUE(ticks.empty());
    ui.Idle(1);
    ui.Idle(5000);
    EXPECT_EQ(ticks, std::vector<int64_t>{1200});
}

// A form the application did not create still gets timer ticks during Idle. Its 200 ms timer fires
// once within 500 ms and then disables itself.
TEST_F(Loops, TimerOfAPlainFormObjectRunsWithoutShowingIt) {
    TMain form;   // not made by the application, never shown
    form.Timer1.Interval = 200;
    int ticks = 0;
    form.Timer1.OnTimer = [&] {
        form.Timer1.Enabled = false;
        ++ticks;
    };
    ui.Idle(500);
    EXPECT_EQ(ticks, 1);
}

// The 100,000 ms idle with the timer off adds no ticks. Run then ticks at 100,100, 100,200 and
// 100,300, and the third tick disables it. Re-enabling rearms the timer from the current time, so
// 150 ms later brings tick 4.
TEST_F(Loops, RunningTimerTicksUntilStoppedAndRearmsWhenReenabled) {
    auto& main = Application().CreateForm<TMain>();
    main.Timer1.Interval = 100;
    int ticks = 0;
    main.Timer1.OnTimer = [&] {
        if (++ticks == 3) main.Timer1.Enabled = false;
    };
    main.Timer1.Enabled = false;
    ui.Idle(100'000);      // a long quiet time before the loop starts
    main.Timer1.Enabled = true;
    Application().Run();   // the loop runs the timer until it stops, then idles
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(ui.Now(), 100'300);
    main.Timer1.Enabled = true;
    ui.Idle(150);
    EXPECT_EQ(ticks, 4);
}

// The first press throws; the default handler shows the message as an error box, the script
// answers it, and the second press still runs.
TEST_F(Loops, UncaughtExceptionIsShownAndTheLoopGoesOn) {
    auto& main = Application().CreateForm<TMain>();
    int presses = 0;
    main.onButton = [&] {
        if (++presses == 1) throw std::runtime_error("Disk full");
    };
    ui.Answer(mrOk, "Disk full");
    main.Show();
    ui.Click(main.Button1);
    ui.Click(main.Button1);
    EXPECT_EQ(presses, 2);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(ui.Boxes()[0].title, "Ошибка");
}

// The exception from OnCreate is shown as a box and CreateForm still returns, leaving the form as
// MainForm.
TEST_F(Loops, ExceptionInCreateIsShownAndTheFormStays) {
    class TBroken : public TForm {
    public:
        TBroken() : TForm("Broken") { OnCreate = [] { throw std::runtime_error("no settings"); }; }
    };
    ui.Answer(mrOk, "no settings");
    auto& f = Application().CreateForm<TBroken>();
    EXPECT_EQ(Application().MainForm, &f);
}

// busy ends itself because its OnActivate terminates the application, so ShowModal returns
// mrCancel with no script. waiting has nothing to end it, so ShowModal throws a ScriptFailure
// saying the form is still open and leaves it hidden and not modal.
TEST_F(Loops, ModalFormThatEndsItselfNeedsNoScriptButOneWaitingForTheUserFails) {
    auto& busy = Application().CreateForm<TDialog>();
    int activations = 0;
    busy.OnActivate = [&] {
        ++activations;
        Application().ProcessMessages();
        Application().Terminate();   // as a phase that ends the program
    };
    EXPECT_EQ(busy.ShowModal(), mrCancel);
    EXPECT_EQ(activations, 1);

    // The second part's failures are read from this second Headless object.
    Headless other;
    auto& waiting = Application().CreateForm<TDialog>();
    EXPECT_THROW(waiting.ShowModal(), ScriptFailure);
    ASSERT_EQ(other.Failures().size(), 1u);
    EXPECT_NE(other.Failures()[0].find("still open"), std::string::npos);
    EXPECT_FALSE(waiting.Visible);
    EXPECT_FALSE(waiting.IsModal());
}

}  // namespace

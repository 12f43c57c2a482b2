/*
 * Provides a scripted backend for tests that runs the UI without a display. The Headless facade
 * queues the script in the backend: message-box answers, directory and file choices, network-drive
 * results, modal-form steps and posted input. The backend's callbacks consume these entries as the
 * application asks for them. A call that does not match the script is recorded in failures and
 * thrown as ScriptFailure. Time is virtual: timers keep their state in a TimerPeer, and
 * HandleMessage, ProcessMessages and RunUntil fire them in due order. Headless installs a new
 * application over this backend for its lifetime and keeps records of the boxes, forms, dialogs
 * and cursor changes it saw.
 */
#include "platform/ui/headless.h"

#include <algorithm>
#include <limits>

#include "platform/codepage.h"

namespace ui {
namespace {

// A loop with only timers left stops this long (virtual) after its last
// other input, so a timer that never stops cannot hang a test.
constexpr int64_t kTimerOnlyLimitMs = 60'000;

// The timer's state in virtual time; it lives in TTimer::peer and is created by Peer on first use.
struct TimerPeer : Peer {
    bool armed = false;
    int interval = 0;
    int64_t due = 0;
};

// Captions and texts are CP1251, so messages convert them to UTF-8.
std::string Utf8(const std::string& cp1251) { return plat::Cp1251ToUtf8(cp1251); }

std::string Describe(const TForm& f) { return f.Name + " \"" + Utf8(f.Caption) + "\""; }

}  // namespace

class HeadlessBackend : public Backend {
public:
    // textPart has to be a substring of the box's text for the answer to apply.
    struct Answer {
        TModalResult result;
        std::string textPart;
    };
    // A scripted dialog entry: a path, or nullopt for Cancel.
    using Choice = std::optional<std::string>;

    std::deque<Answer> answers;
    std::deque<Choice> directories, files;
    std::deque<std::function<void()>> networkDrives;   // empty function: Cancel
    std::deque<Headless::ModalStep> modalScript;
    std::deque<std::function<void()>> posted;

    std::vector<TMessageBox> boxes;
    std::vector<bool> busyCursor;
    std::vector<TShownForm> forms;
    std::vector<TShownDialog> dialogs;
    std::vector<std::string> failures;
    // Virtual milliseconds; they move only in Fire and RunUntil.
    int64_t now = 0;

    // The failure is recorded before the throw, so it stays listed even if the exception is
    // caught.
    [[noreturn]] void Fail(std::string message) {
        failures.push_back(message);
        throw ScriptFailure{std::move(message)};
    }

    void ShowForm(TForm& form) override {
        timersOnlySince_.reset();
        forms.push_back({form.Name, form.Caption, form.IsModal()});
        Activate(&form);
    }

    void HideForm(TForm& form) override {
        // The application's current active form takes over.
        if (active_ == &form) Activate(Application().ActiveForm());
    }

    void DestroyForm(TForm& form) override {
        if (active_ == &form) active_ = nullptr;
    }

    void BeginModal(TForm& form) override {
        timersOnlySince_.reset();
        // A form that ends itself (say, from OnActivate) needs no script; one
        // that waits for the user fails in HandleMessage.
        if (modalScript.empty()) return;
        // The scripted user acts once the form is up and its loop runs.
        posted.push_front([this, &form, step = modalScript.front()] {
            if (!step.act(form)) Fail("Modal form " + Describe(form) + " shown where the script expected a " + step.type);
        });
        modalScript.pop_front();
    }

    void EndModal(TForm&) override {}
    void FocusControl(TControl&) override {}

    void Sync() override {
        // Reconciles the peer of every timer of every known form with the timer's current
        // settings.
        for (TForm* form : Application().KnownForms())
            for (TTimer* t : form->Timers()) SyncTimer(*t);
    }

    // Priority: posted input first, then the earliest timer, then failure for an open modal form
    // or Idle.
    LoopWait HandleMessage(TForm* modal) override {
        if (!posted.empty()) {
            RunPosted();
            timersOnlySince_.reset();
            return LoopWait::Handled;
        }
        // A timer fires only while its due time is within the limit from the start of the
        // timers-only stretch. Example: the stretch starts at now = 1000 with a 1000 ms timer; the
        // timer fires up to due 61000 (60000 after the start), and due 62000 stops the loop.
        if (TTimer* t = NextTimer(); t && Peer(*t).due - timersOnlySince_.value_or(now) <= kTimerOnlyLimitMs) {
            if (!timersOnlySince_) timersOnlySince_ = now;
            Fire(*t);
            return LoopWait::Handled;
        }
        if (modal) Fail("Modal form " + Describe(*modal) + " is still open and the script has nothing more for it");
        return LoopWait::Idle;
    }

    void ProcessMessages() override {
        while (!posted.empty() && !Application().Terminated()) RunPosted();
        while (TTimer* t = NextTimer()) {
            if (Peer(*t).due > now || Application().Terminated()) break;
            Fire(*t);
        }
    }

    void Terminated() override {}

    void SetBusyCursor(bool busy) override { busyCursor.push_back(busy); }
    TModalResult ShowMessageBox(const TMessageBox& box) override {
        // The box is recorded before the checks, so Boxes lists it even when the script fails.
        boxes.push_back(box);
        if (answers.empty()) Fail("Unexpected message box: " + Utf8(box.text));
        const Answer a = answers.front();
        answers.pop_front();
        if (box.text.find(a.textPart) == std::string::npos)
            Fail("Message box \"" + Utf8(box.text) + "\" where the script expected one with \"" + Utf8(a.textPart) + "\"");
        const bool offered = std::any_of(box.buttons.begin(), box.buttons.end(),
                                         [&](const TMsgButton& b) { return b.result == a.result; });
        // The escape result counts as an answer too, since Esc and the close box give it.
        if (!offered && a.result != box.escapeResult)
            Fail("Message box \"" + Utf8(box.text) + "\" has no button for the scripted answer " + std::to_string(a.result));
        return a.result;
    }

    std::optional<std::string> BrowseDirectory(const TDirectoryRequest& request) override {
        dialogs.push_back({TShownDialog::Directory, request.caption, request.startDir});
        // A choice refused by request.accept is dropped and the next scripted entry is taken;
        // Cancel returns at once.
        for (;;) {
            if (directories.empty()) Fail("Unexpected directory chooser at \"" + Utf8(request.startDir) + "\"");
            Choice c = directories.front();
            directories.pop_front();
            if (!c || request.accept(*c)) return c;
        }
    }

    std::optional<std::string> OpenFile(const TOpenFileRequest& request) override {
        dialogs.push_back({TShownDialog::OpenFile, request.title, request.initialDir});
        if (files.empty()) Fail("Unexpected open-file dialog \"" + Utf8(request.title) + "\"");
        Choice c = files.front();
        files.pop_front();
        return c;
    }

    bool ConnectNetworkDrive(TForm& owner) override {
        dialogs.push_back({TShownDialog::NetworkDrive, "", ""});
        if (networkDrives.empty()) Fail("Unexpected network drive dialog over " + Describe(owner));
        const std::function<void()> connect = networkDrives.front();
        networkDrives.pop_front();
        if (connect) connect();
        // True only when a connect function was scripted; an empty function stands for Cancel.
        return static_cast<bool>(connect);
    }

    // Roughly the widths of a proportional font: enough for layout rules.
    TextExtent MeasureText(const TFont& font, const std::string& text) override {
        // The width per character is in tenths of the font height: 5 for normal text, 6 for bold,
        // rounded up. Example: height 16 and "abc" give (240 + 9) / 10 = 24 wide and 20 high.
        const int perChar10 = font.Height * (font.Bold ? 6 : 5);
        return {static_cast<int>((text.size() * perChar10 + 9) / 10), font.Height * 5 / 4};
    }

    int WrappedHeight(const TFont& font, const std::string& text, int width) override {
        int lines = 0;
        size_t start = 0;
        for (;;) {
            const size_t end = text.find("\r\n", start);
            const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Each CRLF-separated line counts at least once, even when empty, and wraps by ceiling
            // division: a 250-wide line at width 100 gives 3 lines. A width of 0 is treated as 1.
            lines += std::max(1, (MeasureText(font, line).width + width - 1) / std::max(1, width));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        // The line height is taken from measuring a single space.
        return lines * MeasureText(font, " ").height;
    }

    FrameSize Frame(const TForm& form) override {
        switch (form.BorderStyle) {
            case TFormBorderStyle::bsNone: return {0, 0};
            // Fixed frame sizes stand in for the window decorations.
            case TFormBorderStyle::bsSizeable: return {16, 39};
            default: return {6, 29};
        }
    }

    TRect Screen() override { return {0, 0, 1280, 984}; }

    // Lets virtual time run to `until`, firing what falls due on the way.
    void RunUntil(int64_t until) {
        timersOnlySince_.reset();
        for (;;) {
            if (!posted.empty()) {
                RunPosted();
                continue;
            }
            TTimer* t = NextTimer();
            // Stops at the first timer due after `until`, or when the application has terminated.
            if (!t || Peer(*t).due > until || Application().Terminated()) break;
            Fire(*t);
        }
        // The clock reaches `until` even when nothing fired.
        now = std::max(now, until);
    }

private:
    static TimerPeer& Peer(TTimer& t) {
        if (!t.peer) t.peer = std::make_unique<TimerPeer>();
        return static_cast<TimerPeer&>(*t.peer);
    }

    void SyncTimer(TTimer& t) {
        TimerPeer& p = Peer(t);
        const bool run = t.Enabled && t.OnTimer && t.Interval > 0;
        // The due time restarts only when the timer is newly armed or its interval changed.
        // Example: at now = 500, a 1000 ms timer is due at 1500, and a later sync at 800 leaves it
        // at 1500.
        if (run && (!p.armed || p.interval != t.Interval)) p.due = now + t.Interval;
        // A disabled timer, one without a handler or one with a zero interval stays unarmed, and
        // NextTimer skips it.
        p.armed = run;
        p.interval = t.Interval;
    }

    TTimer* NextTimer() {
        TTimer* next = nullptr;
        int64_t due = std::numeric_limits<int64_t>::max();
        for (TForm* form : Application().KnownForms())
            for (TTimer* t : form->Timers())
                if (t->peer && Peer(*t).armed && Peer(*t).due < due) {
                    next = t;
                    due = Peer(*t).due;
                }
        return next;
    }

    void Fire(TTimer& t) {
        TimerPeer& p = Peer(t);
        // The clock jumps to the due time, and the next due time counts from there.
        now = std::max(now, p.due);
        p.due = now + p.interval;
        Application().Dispatch([&t] {
            // OnTimer is checked again at dispatch time, since it may have been cleared in the
            // meantime.
            if (t.OnTimer) t.OnTimer();
        });
    }

    void RunPosted() {
        // The entry is moved out and popped before dispatch, so the input may post more.
        auto input = std::move(posted.front());
        posted.pop_front();
        Application().Dispatch(input);
    }

    void Activate(TForm* form) {
        // Activating the already active form does not fire Activated again.
        if (form == active_) return;
        active_ = form;
        if (form) form->Activated();
    }

    TForm* active_ = nullptr;
    // Since when the loop has had nothing but timers (virtual ms).
    std::optional<int64_t> timersOnlySince_;
};

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

Headless::Headless()
    : backend_(new HeadlessBackend), modalScript_(backend_->modalScript),
      previous_(SetApplication(std::make_unique<TApplication>(std::unique_ptr<Backend>(backend_)))) {}

// Puts the previous application back.
Headless::~Headless() { SetApplication(std::move(previous_)); }

void Headless::Answer(TModalResult result, const std::string& textPart) {
    backend_->answers.push_back({result, textPart});
}
void Headless::ChooseDirectory(const std::string& dir) { backend_->directories.push_back(dir); }
void Headless::CancelDirectory() { backend_->directories.push_back(std::nullopt); }
void Headless::ChooseFile(const std::string& path) { backend_->files.push_back(path); }
void Headless::CancelFile() { backend_->files.push_back(std::nullopt); }
void Headless::ConnectNetworkDrive(std::function<void()> connect) {
    // An empty connect becomes a no-op, so only CancelNetworkDrive scripts a Cancel.
    backend_->networkDrives.push_back(connect ? std::move(connect) : [] {});
}
void Headless::CancelNetworkDrive() { backend_->networkDrives.push_back(nullptr); }
void Headless::Post(std::function<void()> input) { backend_->posted.push_back(std::move(input)); }

namespace {

void RequireInput(HeadlessBackend& b, const TControl& c, const char* action) {
    // Input needs a showing, enabled control whose form is not blocked by another open modal form.
    if (!c.Showing() || !c.EffectivelyEnabled())
        b.Fail(std::string(action) + " on " + c.Name + ", which is " + (c.Showing() ? "disabled" : "not showing"));
    const TForm* form = c.Form();
    if (TForm* modal = Application().ModalForm(); modal && modal != form)
        b.Fail(std::string(action) + " on " + c.Name + " while modal form " + Describe(*modal) + " is open");
}

}  // namespace

void Headless::Click(TControl& control) {
    RequireInput(*backend_, control, "Click");
    // Input goes through Dispatch, as it would from a real event loop.
    Application().Dispatch([&] { control.MouseClick(); });
}

void Headless::Type(TEdit& edit, const std::string& text) {
    RequireInput(*backend_, edit, "Typing");
    if (edit.ReadOnly) backend_->Fail("Typing into read-only " + edit.Name);
    Application().Dispatch([&] {
        // The control takes focus before the edit, as it would under a user's hand.
        edit.SetFocus();
        edit.UserEdit(text);
    });
}

void Headless::Key(TForm& form, TKey key, TShiftState shift) {
    RequireInput(*backend_, form, "Key");
    Application().Dispatch([&] { form.KeyDown(key, shift); });
}

void Headless::Toggle(TCheckListBox& list, int item) {
    RequireInput(*backend_, list, "Toggle");
    Application().Dispatch([&] {
        list.SetFocus();
        list.UserToggle(item);
    });
}

void Headless::Select(TListBox& list, int item) {
    RequireInput(*backend_, list, "Select");
    Application().Dispatch([&] {
        list.SetFocus();
        list.UserSelect(item);
    });
}

void Headless::CloseBox(TForm& form) {
    RequireInput(*backend_, form, "Close box");
    Application().Dispatch([&] { form.Close(); });
}

void Headless::Focus(TControl& control) {
    RequireInput(*backend_, control, "Focus");
    Application().Dispatch([&] { control.SetFocus(); });
}

void Headless::Idle(int ms) {
    // Syncing first arms any timers the test changed before time runs.
    Application().Sync();
    backend_->RunUntil(backend_->now + ms);
}

const std::vector<TMessageBox>& Headless::Boxes() const { return backend_->boxes; }
const std::vector<bool>& Headless::BusyCursor() const { return backend_->busyCursor; }
const std::vector<TShownForm>& Headless::FormsShown() const { return backend_->forms; }
const std::vector<TShownDialog>& Headless::Dialogs() const { return backend_->dialogs; }
int64_t Headless::Now() const { return backend_->now; }
std::vector<std::string> Headless::Failures() const { return backend_->failures; }

// Lists every script entry left unconsumed, so a test can check that its whole script was used.
std::vector<std::string> Headless::Unused() const {
    std::vector<std::string> unused;
    for (const auto& a : backend_->answers)
        unused.push_back("message box answer " + std::to_string(a.result) + " \"" + Utf8(a.textPart) + "\"");
    for (const auto& d : backend_->directories) unused.push_back("directory choice \"" + Utf8(d.value_or("<cancel>")) + "\"");
    for (const auto& f : backend_->files) unused.push_back("file choice \"" + Utf8(f.value_or("<cancel>")) + "\"");
    if (!backend_->networkDrives.empty())
        unused.push_back(std::to_string(backend_->networkDrives.size()) + " network drive dialog answer(s)");
    for (const auto& m : backend_->modalScript) unused.push_back("modal form action for " + m.type);
    if (!backend_->posted.empty()) unused.push_back(std::to_string(backend_->posted.size()) + " posted input(s)");
    return unused;
}

}  // namespace ui

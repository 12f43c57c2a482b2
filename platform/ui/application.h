// The application object: forms it owns, the message loop, modal loops.
#pragma once
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/form.h"

namespace ui {

class TApplication {
public:
    explicit TApplication(std::unique_ptr<Backend> backend);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Title;          // task-bar text
    TForm* MainForm = nullptr;  // the first form created by CreateForm
    // Nobody is at the screen (a deployment script): message boxes are not
    // shown and each takes the answer its close box would give.
    bool Unattended = false;

    // Creates a form owned by the application and runs its OnCreate; an
    // exception from OnCreate is shown by the default handler and the form
    // stays. The first form created becomes the main form.
    template <class T, class... Args>
    T& CreateForm(Args&&... args) {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *form;
        Adopt(std::move(form));
        return ref;
    }

    // Shows the main form and runs the loop until it closes or Terminate.
    void Run();
    // Handles the input that is already waiting, then returns.
    void ProcessMessages();
    // Ends every loop, modal ones included; no close question is asked.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // A nested loop until the form gets a modal result (or Terminate).
    TModalResult ShowModal(TForm& form);
    // The same loop for a message box or a dialog that a backend draws with
    // the model: it is shown and answered even after Terminate.
    TModalResult ShowModalBox(TForm& form);

    // Runs one piece of user input: an exception that escapes it is shown
    // by the default handler and the loop goes on.
    template <class F>
    void Dispatch(F&& input) {
        try {
            input();
        } catch (const std::exception& e) {
            HandleException(e);
        }
        Sync();
    }
    // The default handler: an error box with the exception's message.
    void HandleException(const std::exception& e);

    Backend& backend() { return *backend_; }
    // Pushes the model to the windows and arms the timers that changed.
    void Sync();
    // A form came into being (every TForm registers itself here).
    void FormCreated(TForm& form);
    void FormShown(TForm& form);
    void FormHidden(TForm& form);
    void FormDestroyed(TForm& form);
    const std::vector<TForm*>& VisibleForms() const { return visible_; }
    const std::vector<TForm*>& KnownForms() const { return known_; }
    TForm* ActiveForm() const;
    TForm* ModalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }

private:
    void Adopt(std::unique_ptr<TForm> form);
    bool CloseModal(TForm& form);   // the close question of a modal form
    TModalResult RunModal(TForm& form, bool endsAtTerminate);

    std::unique_ptr<Backend> backend_;
    std::vector<std::unique_ptr<TForm>> owned_;
    std::vector<TForm*> known_;        // every form that points back here
    std::vector<TForm*> visible_;      // in showing order; the last is active
    std::vector<TForm*> modalStack_;
    bool terminated_ = false;
};

// The current application. A program has one; each headless test session
// installs a fresh one (see platform/ui/headless.h).
TApplication& Application();
// Replaces the current application (null: back to a default one made on
// demand). Returns the previous one.
std::unique_ptr<TApplication> SetApplication(std::unique_ptr<TApplication> app);

}  // namespace ui

/*
 * Keeps the one current application, made on first use with the default backend, and implements
 * its bookkeeping of forms: those it owns, those that point back to it, those visible in showing
 * order, and a stack of modal ones. Forms report creation, showing, hiding and destruction here;
 * each report updates these lists and is passed on to the backend. Run and RunModal loop on the
 * backend's HandleMessage until Terminate, a modal result or Idle, and user input goes through
 * Dispatch so that errors are shown and Sync follows.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <stdexcept>

namespace ui {
namespace {

std::unique_ptr<TApplication>& Current() {
    static std::unique_ptr<TApplication> app;
    return app;
}

}  // namespace

TApplication& Application() {
    auto& app = Current();
    // Also after SetApplication(nullptr): the next call builds a fresh application.
    if (!app) app = std::make_unique<TApplication>(MakeDefaultBackend());
    return *app;
}

std::unique_ptr<TApplication> SetApplication(std::unique_ptr<TApplication> app) {
    std::swap(app, Current());
    return app;
}

TApplication::TApplication(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

TApplication::~TApplication() {
    // Later forms may refer to earlier ones (a main form to its dialogs).
    while (!owned_.empty()) owned_.pop_back();
    // Forms still registered here but not owned, such as ones outliving it, are left without an
    // application pointer.
    for (TForm* f : known_) f->app_ = nullptr;
}

// The form is registered and may become MainForm before its OnCreate runs; an exception from
// OnCreate is caught by Dispatch, so the form stays owned.
void TApplication::Adopt(std::unique_ptr<TForm> form) {
    TForm& f = *form;
    FormCreated(f);
    owned_.push_back(std::move(form));
    if (!MainForm) MainForm = &f;
    Dispatch([&f] { f.DoCreate(); });
}

void TApplication::Run() {
    if (MainForm && !terminated_) Dispatch([this] { MainForm->Show(); });
    // Idle ends the loop even without Terminate; only the headless backend reports it.
    while (!terminated_)
        if (backend_->HandleMessage(nullptr) == LoopWait::Idle) break;
}

void TApplication::ProcessMessages() {
    if (terminated_) return;
    Sync();
    backend_->ProcessMessages();
}

void TApplication::Terminate() {
    terminated_ = true;
    backend_->Terminated();
}

void TApplication::HandleException(const std::exception& e) { MessageDlg(e.what(), TMsgDlgType::mtError, mbOK); }

void TApplication::Sync() { backend_->Sync(); }

// An open modal form counts as active before the most recently shown form.
TForm* TApplication::ActiveForm() const {
    if (!modalStack_.empty()) return modalStack_.back();
    return visible_.empty() ? nullptr : visible_.back();
}

void TApplication::FormCreated(TForm& form) {
    if (form.app_ == this) return;
    form.app_ = this;
    known_.push_back(&form);
}

void TApplication::FormShown(TForm& form) {
    FormCreated(form);
    // Layout, centring and OnShow run only when the form goes from hidden to shown; showing a
    // visible form just brings it to the end of the showing order.
    if (!form.Visible) {
        form.Visible = true;
        form.Realign();
        if (form.Position != TPosition::poDesigned) form.CenterIn(backend_->Screen());
        if (form.OnShow) form.OnShow();
    }
    std::erase(visible_, &form);
    visible_.push_back(&form);
    backend_->ShowForm(form);
}

void TApplication::FormHidden(TForm& form) {
    if (!form.Visible) return;
    form.Visible = false;
    form.focused_ = nullptr;
    std::erase(visible_, &form);
    backend_->HideForm(form);
}

void TApplication::FormDestroyed(TForm& form) {
    std::erase(known_, &form);
    std::erase(visible_, &form);
    std::erase(modalStack_, &form);
    if (MainForm == &form) MainForm = nullptr;
    backend_->DestroyForm(form);
}

bool TApplication::CloseModal(TForm& form) {
    // Either CloseQuery or OnClose setting caNone keeps the form open; the default action is
    // caHide.
    if (!form.CloseQuery()) return false;
    TCloseAction action = TCloseAction::caHide;
    if (form.OnClose) form.OnClose(action);
    return action != TCloseAction::caNone;
}

TModalResult TApplication::ShowModal(TForm& form) { return RunModal(form, true); }
TModalResult TApplication::ShowModalBox(TForm& form) { return RunModal(form, false); }

TModalResult TApplication::RunModal(TForm& form, bool endsAtTerminate) {
    // Checked before any state changes, so a refused call leaves the form as it was.
    if (form.Visible || form.modal_) throw std::logic_error("Cannot make a visible window modal");
    form.ModalResult = mrNone;
    form.modal_ = true;
    modalStack_.push_back(&form);
    auto leave = [&] {
        form.modal_ = false;
        std::erase(modalStack_, &form);
        // The forms below take input again before one of them is activated.
        backend_->EndModal(form);
        FormHidden(form);
    };
    try {
        backend_->BeginModal(form);
        FormShown(form);
        Sync();
        for (;;) {
            // ShowModal ends with mrCancel at Terminate; ShowModalBox ignores Terminate and waits
            // for an answer.
            if (terminated_ && endsAtTerminate) {
                form.ModalResult = mrCancel;
                break;
            }
            if (form.ModalResult != mrNone) {
                // Closing may still be refused, as for any other close.
                if (CloseModal(form)) break;
                // Cleared so the loop waits for the next result instead of asking again at once.
                form.ModalResult = mrNone;
                continue;
            }
            if (backend_->HandleMessage(&form) == LoopWait::Idle) {
                form.ModalResult = mrCancel;
                break;
            }
        }
    } catch (...) {
        leave();
        throw;
    }
    leave();
    return form.ModalResult;
}

}  // namespace ui

// What a backend (Win32 windows, or the headless recorder of the tests)
// gives the application object. Backends hold no behaviour of the forms:
// they draw the model, turn user input into the model's input calls and run
// the dialogs.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace ui {

struct TDirectoryRequest {
    std::string caption;
    std::string startDir;
    // Called on OK with the typed directory; false keeps the chooser open.
    std::function<bool(const std::string&)> accept;
};

struct TOpenFileRequest {
    std::string title, filter, initialDir;
};

enum class LoopWait { Handled, Idle };

class Backend {
public:
    virtual ~Backend() = default;

    virtual void ShowForm(TForm& form) = 0;     // make it visible and active
    virtual void HideForm(TForm& form) = 0;
    virtual void DestroyForm(TForm& form) = 0;
    virtual void BeginModal(TForm& form) = 0;   // other forms stop taking input
    virtual void EndModal(TForm& form) = 0;
    virtual void FocusControl(TControl& control) = 0;
    // Brings the windows up to date with the model after handlers ran.
    virtual void Sync() = 0;

    // Waits for one piece of input and dispatches it. `modal` is the form of
    // the innermost modal loop, or null for the main loop. Idle means that
    // nothing can ever come (headless only).
    virtual LoopWait HandleMessage(TForm* modal) = 0;
    // Dispatches what is pending, without waiting.
    virtual void ProcessMessages() = 0;
    virtual void Terminated() = 0;   // wake a waiting loop

    virtual TModalResult ShowMessageBox(const TMessageBox& box) = 0;
    // The hourglass over the program's windows while a long step runs
    // without input; nothing to show without windows.
    virtual void SetBusyCursor(bool busy) { (void)busy; }
    virtual std::optional<std::string> BrowseDirectory(const TDirectoryRequest& request) = 0;
    virtual std::optional<std::string> OpenFile(const TOpenFileRequest& request) = 0;
    // The shell's dialog that maps a network share to a drive letter, over
    // `owner`. True when a drive was connected.
    virtual bool ConnectNetworkDrive(TForm& owner) = 0;

    struct TextExtent { int width, height; };
    // One line of text in a font.
    virtual TextExtent MeasureText(const TFont& font, const std::string& text) = 0;
    // Height of a text (CR LF line breaks) word-wrapped to `width` pixels.
    virtual int WrappedHeight(const TFont& font, const std::string& text, int width) = 0;
    struct FrameSize { int width, height; };   // outer minus client
    virtual FrameSize Frame(const TForm& form) = 0;
    virtual TRect Screen() = 0;   // the work area forms are centred in
};

// The backend a program gets by default: Win32 windows on Windows, the
// headless recorder elsewhere.
std::unique_ptr<Backend> MakeDefaultBackend();

}  // namespace ui

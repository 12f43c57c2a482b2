// Message boxes and the standard dialogs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace ui {

// mtCustom is the plain message: no icon, the application's title.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : uint8_t {
    mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbRetry = 16, mbIgnore = 32,
};
using TMsgDlgButtons = uint8_t;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbRetryIgnore = mbRetry | mbIgnore;

// One button of a box as it is shown.
struct TMsgButton {
    TMsgDlgBtn button;
    std::string caption;
    TModalResult result;
};

// A message box fully resolved: title and captions as the user sees them.
struct TMessageBox {
    TMsgDlgType type;
    std::string title;
    std::string text;
    std::vector<TMsgButton> buttons;   // in display order; the first is the default
    TModalResult escapeResult;         // what Esc or the close box gives
};

TMessageBox MakeMessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
std::string MsgDlgTitle(TMsgDlgType type);

// Shows a modal message box; the result of the pressed button (mrYes...).
// Unattended, the box is not shown and gives its escape result: OK, No,
// Cancel or Ignore, an answer that never waits for the user again.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
// The plain message with an OK button.
void ShowMessage(const std::string& text);
// The same box under a title of the caller's (the extraction engine's
// notices carry their own captions).
TModalResult MessageDlg(const std::string& text, const std::string& title, TMsgDlgType type,
                        TMsgDlgButtons buttons);

// The directory chooser "Выбор каталога", starting at `startDir`; the
// directory comes without a trailing backslash (a drive root keeps its
// own). The user may type a directory that does not exist; OK then asks whether to create
// it and "No" keeps the chooser open. With `createMissing` the missing
// levels are created after OK (outermost first; a level that cannot be made
// is passed over, so the caller must check the result exists); an empty
// name then fails with an exception. nullopt on Cancel.
std::optional<std::string> SelectDirectory(const std::string& startDir, bool createMissing = false);

// The open-file dialog. `filter` is "Description|*.ext|Description|*.*";
// nullopt on Cancel.
std::optional<std::string> PromptForFileName(const std::string& title, const std::string& filter,
                                             const std::string& initialDir);

// Texts of the dialogs, for the backends.
extern const char* const kSelectDirCaption;
extern const char* const kCreateDirQuestion;
extern const char* const kCannotCreateDir;

}  // namespace ui

/*
 * Builds message boxes from a dialog type and a bit set of buttons, and shows them through the
 * application's backend. MakeMessageBox resolves everything the user sees: the title, the buttons
 * in display order with their captions, and the result that Esc or the close box gives. MessageDlg
 * builds the box and returns its escape result at once when the application runs unattended;
 * otherwise it syncs the application and lets the backend show the box. PromptForFileName passes
 * the open-file request straight to the backend.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/application.h"

namespace ui {

const char* const kSelectDirCaption = "Выбор каталога";
const char* const kCreateDirQuestion = "Указанный каталог не существует. Создать его?";
const char* const kCannotCreateDir = "Указанный каталог нельзя создать";

namespace {

struct KindInfo {
    TMsgDlgType type;
    const char* title;
};
// Maps each type to its title; mtCustom has no entry, so MsgDlgTitle falls back to the
// application's title.
constexpr KindInfo kKinds[] = {
    {TMsgDlgType::mtWarning, "Предупреждение"},
    {TMsgDlgType::mtError, "Ошибка"},
    {TMsgDlgType::mtInformation, "Информация"},
    {TMsgDlgType::mtConfirmation, "Подтверждение"},
};

// Display order; the first present is the default button.
struct ButtonInfo {
    TMsgDlgBtn button;
    const char* caption;
    TModalResult result;
};
// The order of this table is the display order, so mbYesNoCancel shows Yes, No, Cancel with Yes as
// the default.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "Да", mrYes},         {mbNo, "Нет", mrNo},        {mbOK, "OK", mrOk},
    {mbCancel, "Отмена", mrCancel}, {mbRetry, "Повтор", mrRetry}, {mbIgnore, "Далее", mrIgnore},
};

// Esc and the close box give the first of these the box has.
constexpr TMsgDlgBtn kEscapeOrder[] = {mbCancel, mbNo, mbOK, mbIgnore};

}  // namespace

std::string MsgDlgTitle(TMsgDlgType type) {
    for (const KindInfo& k : kKinds)
        if (k.type == type) return k.title;
    return Application().Title;
}

TMessageBox MakeMessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    // An empty set becomes mbOK, so a box always has at least one button.
    if (buttons == 0) buttons = mbOK;
    // mrCancel stays as the escape result only when no button of kEscapeOrder is present; for
    // mbYes | mbRetry, Esc gives mrCancel.
    TMessageBox box{type, MsgDlgTitle(type), text, {}, mrCancel};
    for (const ButtonInfo& b : kButtons)
        if (buttons & b.button) box.buttons.push_back({b.button, b.caption, b.result});
    // The first present button in kEscapeOrder wins: mbYesNo gives mrNo and mbRetryIgnore gives
    // mrIgnore.
    for (TMsgDlgBtn e : kEscapeOrder)
        if (buttons & e) {
            for (const ButtonInfo& b : kButtons)
                if (b.button == e) box.escapeResult = b.result;
            break;
        }
    return box;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return MessageDlg(text, MsgDlgTitle(type), type, buttons);
}

TModalResult MessageDlg(const std::string& text, const std::string& title, TMsgDlgType type,
                        TMsgDlgButtons buttons) {
    TApplication& app = Application();
    TMessageBox box = MakeMessageBox(text, type, buttons);
    // Unattended runs return before the sync and never reach the backend.
    if (app.Unattended) return box.escapeResult;
    app.Sync();
    // The title from MakeMessageBox is overwritten with the caller's.
    box.title = title;
    return app.backend().ShowMessageBox(box);
}

void ShowMessage(const std::string& text) { MessageDlg(text, TMsgDlgType::mtCustom, mbOK); }

std::optional<std::string> PromptForFileName(const std::string& title, const std::string& filter,
                                             const std::string& initialDir) {
    TApplication& app = Application();
    app.Sync();
    return app.backend().OpenFile({title, filter, initialDir});
}

}  // namespace ui

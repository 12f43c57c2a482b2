/*
 * Builds the uninstall window and runs its two states. The constructor lays out the log's question
 * with Yes and No. Yes removes the files, then the file association, then the registration, and
 * ShowOutcome reuses the same controls to show the result with a single OK button. Memo1 and
 * Button3 stay hidden until then, and log_ and places_ are moved in once and read by both steps.
 */
#include "uninstall/uninstall_form.h"

#include "uninstall/association.h"
#include "uninstall/registration.h"
#include "uninstall/texts.h"

namespace uninstall {

namespace {

constexpr int kWidth = 480;
constexpr int kButtonWidth = 90, kButtonHeight = 25;
constexpr int kTextLeft = 64, kTextTop = 16, kTextHeight = 40;
constexpr int kListHeight = 170;

}  // namespace

TUninstallForm::TUninstallForm(UninstallLog log, InstallationPlaces places)
    : ui::TForm("UninstallForm"), log_(std::move(log)), places_(std::move(places)) {
    Caption = log_.texts.title;
    BorderStyle = ui::TFormBorderStyle::bsDialog;
    BorderIcons = ui::biSystemMenu;
    Position = ui::TPosition::poScreenCenter;
    ClientWidth = kWidth;
    // One row of text plus the buttons: 16 + 40 + 16 + 25 + 12 = 109 pixels.
    ClientHeight = kTextTop + kTextHeight + 16 + kButtonHeight + 12;

    Image1.Icon = ui::TStockIcon::Question;
    Image1.SetBounds(16, kTextTop, 32, 32);
    Label1.Caption = log_.texts.question;
    Label1.WordWrap = true;
    Label1.AutoSize = false;
    Label1.SetBounds(kTextLeft, kTextTop, kWidth - kTextLeft - 16, kTextHeight);

    Memo1.Visible = false;
    Memo1.ReadOnly = true;
    Memo1.WordWrap = false;
    Memo1.ScrollBars = ui::TScrollStyle::ssBoth;

    const int buttonsTop = ClientHeight - kButtonHeight - 12;
    Button1.Caption = texts::kYes;
    Button1.Default = true;
    // The two buttons sit 4 pixels either side of the centre, so Yes spans 146 to 236 and No spans
    // 244 to 334.
    Button1.SetBounds(kWidth / 2 - kButtonWidth - 4, buttonsTop, kButtonWidth, kButtonHeight);
    Button2.Caption = texts::kNo;
    Button2.Cancel = true;
    Button2.SetBounds(kWidth / 2 + 4, buttonsTop, kButtonWidth, kButtonHeight);
    Button3.Caption = texts::kOk;
    Button3.Visible = false;
    ActiveControl = &Button1;

    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
}

void TUninstallForm::Button1Click() {
    // Both answers are disabled before the removal starts, and they are never enabled again
    // because ShowOutcome hides them.
    Button1.Enabled = false;
    Button2.Enabled = false;
    const std::vector<std::string> remaining = RemoveInstallation(log_, places_);
    // The association and the registration are removed whatever the file removal left; only the
    // files that stayed are reported.
    RemoveFileAssociation(OwnInstallationDir(places_));
    RemoveRegistration(places_.logPath);
    ShowOutcome(remaining);
}

void TUninstallForm::Button2Click() { Close(); }
void TUninstallForm::Button3Click() { Close(); }

void TUninstallForm::ShowOutcome(const std::vector<std::string>& remaining) {
    const bool complete = remaining.empty();
    Image1.Icon = complete ? ui::TStockIcon::Information : ui::TStockIcon::Warning;
    Label1.Caption = complete ? log_.texts.doneMessage : log_.texts.remainingHeading;

    // Rows below the text start at 16 + 40 + 8 = 64. The window is 101 high with no list and 279
    // when the 178-pixel list is shown.
    int top = kTextTop + kTextHeight + 8;
    if (!complete) {
        Memo1.Lines = remaining;
        Memo1.SetBounds(16, top, kWidth - 32, kListHeight);
        Memo1.Visible = true;
        top += kListHeight + 8;
    }
    ClientHeight = top + kButtonHeight + 12;

    Button1.Visible = false;
    Button2.Visible = false;
    Button3.SetBounds((kWidth - kButtonWidth) / 2, top, kButtonWidth, kButtonHeight);
    // OK answers both Enter and Escape, so either one closes the window.
    Button3.Default = true;
    Button3.Cancel = true;
    Button3.Visible = true;
    Button3.SetFocus();
}

}  // namespace uninstall

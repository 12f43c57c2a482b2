/*
 * Builds the about dialog in code as a fixed-size, centred window. It holds two team blocks, each
 * a bold name label, an affiliation label and a flat button captioned with a mail address.
 * Clicking such a button passes a mailto: link to the shell. Button1 is both default and cancel,
 * so Enter and Escape close the dialog with mrOk.
 */
#include "setup/forms/about_form.h"

#include "platform/shell.h"
#include "setup/texts.h"

namespace setup {
namespace {

constexpr char kEnvironmentMail[] = "vireo-team@zolt.example";
constexpr char kTaskBookMail[] = "taskbook-team@zolt.example";

}  // namespace

TForm3::TForm3() : ui::TForm("Form3") {
    Caption = texts::kAboutCaption;
    BorderStyle = ui::TFormBorderStyle::bsDialog;
    BorderIcons = ui::biSystemMenu;
    Position = ui::TPosition::poScreenCenter;
    ClientWidth = 420;
    ClientHeight = 250;

    Label1.Caption = texts::kAboutHeading;
    Label1.Font.Bold = true;
    Label1.SetBounds(16, 12, 388, 18);

    Label2.Caption = texts::kAboutEnvironmentTeam;
    Label2.Font.Bold = true;
    Label2.SetBounds(16, 44, 388, 16);
    Label3.Caption = texts::kAboutEnvironmentAffiliation;
    Label3.SetBounds(16, 62, 388, 16);
    Button2.Caption = kEnvironmentMail;
    Button2.Flat = true;
    Button2.SetBounds(16, 82, 240, 22);
    // The lambda needs no capture, because the address constant has static storage and outlives
    // the form.
    Button2.OnClick = [] { MailTo(kEnvironmentMail); };

    Label4.Caption = texts::kAboutTaskBookTeam;
    Label4.Font.Bold = true;
    Label4.SetBounds(16, 120, 388, 16);
    Label5.Caption = texts::kAboutTaskBookAffiliation;
    Label5.SetBounds(16, 138, 388, 16);
    Button3.Caption = kTaskBookMail;
    Button3.Flat = true;
    Button3.SetBounds(16, 158, 240, 22);
    Button3.OnClick = [] { MailTo(kTaskBookMail); };

    Button1.Caption = texts::kOk;
    Button1.SetBounds(330, 212, 75, 25);
    Button1.Default = true;
    Button1.Cancel = true;
    Button1.ModalResult = ui::mrOk;
}

void TForm3::MailTo(const std::string& address) {
    // The address is ours, never the user's, so the shell sees only a fixed mailto: link.
    plat::StartProgram("mailto:" + address, "", "");
}

}  // namespace setup

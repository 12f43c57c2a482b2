/*
 * Builds the owner-name dialog: a wrapped prompt, an edit limited to kNameLimit characters, and OK
 * and Cancel buttons. OK starts disabled, and Edit1Change enables it whenever the text is not
 * empty. A caller that presets the text calls Edit1Change itself so that OK matches the preset
 * text.
 */
#include "setup/forms/owner_dialog.h"

#include "setup/settings.h"
#include "setup/texts.h"

namespace setup {

TForm4::TForm4() : ui::TForm("Form4") {
    Caption = texts::kOwnerDialogCaption;
    BorderStyle = ui::TFormBorderStyle::bsDialog;
    BorderIcons = ui::biSystemMenu;
    Position = ui::TPosition::poScreenCenter;
    ClientWidth = 380;
    ClientHeight = 118;

    Label1.Caption = texts::kOwnerDialogPrompt;
    Label1.AutoSize = false;
    Label1.WordWrap = true;
    Label1.SetBounds(12, 10, 356, 32);

    Edit1.SetBounds(12, 48, 356, 21);
    Edit1.MaxLength = static_cast<int>(kNameLimit);
    Edit1.AutoSelect = false;
    Edit1.OnChange = [this] { Edit1Change(); };

    Button1.Caption = texts::kOk;
    Button1.SetBounds(206, 82, 75, 25);
    Button1.Default = true;
    Button1.ModalResult = ui::mrOk;
    // Disabled until Edit1Change sees text, so an empty name cannot be confirmed.
    Button1.Enabled = false;

    Button2.Caption = texts::kCancel;
    Button2.SetBounds(293, 82, 75, 25);
    Button2.Cancel = true;
    Button2.ModalResult = ui::mrCancel;
}

// Spaces count as an entry: the name is trimmed only when the file is written.
void TForm4::Edit1Change() { Button1.Enabled = !Edit1.Text.empty(); }

}  // namespace setup

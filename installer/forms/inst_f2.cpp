/*
 * Shows the package's readme or licence in a resizable, read-only memo. ShowText sets the caption
 * and reads the file from the start directory. It reflows the lines into paragraphs and shows the
 * window modally, and FormShow returns the view to the top each time.
 */
#include "installer/forms/inst_f2.h"

#include "platform/exceptions.h"
#include "installer/text_reflow.h"
#include "installer/texts.h"
#include "platform/files.h"
#include "platform/ui/application.h"

namespace installer {

TInstF2::TInstF2(std::string startDir, std::string kindGenitive)
    : ui::TForm("InstF2"), startDir_(std::move(startDir)), kindGenitive_(std::move(kindGenitive)) {
    BorderStyle = ui::TFormBorderStyle::bsSizeable;
    BorderIcons = ui::biSystemMenu | ui::biMaximize;
    ClientWidth = 696;
    ClientHeight = 480;
    MinWidth = 300;
    MinHeight = 300;
    Position = ui::TPosition::poScreenCenter;
    KeyPreview = true;

    Panel1.Align = ui::TAlign::alBottom;
    Panel1.Height = 46;
    Panel1.BevelOuter = ui::TBevelCut::bvNone;
    Button1.Caption = texts::kOk;
    // Anchored to the right, the OK button follows the panel's right edge when the window is
    // resized.
    Button1.SetBounds(ClientWidth - 100, 10, 88, 27);
    Button1.Anchors = ui::akTop | ui::akRight;
    Button1.Default = true;
    Button1.ModalResult = ui::mrOk;

    Memo1.Align = ui::TAlign::alClient;
    Memo1.ReadOnly = true;
    Memo1.WordWrap = true;
    Memo1.ScrollBars = ui::TScrollStyle::ssVertical;

    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](ui::TKey& key, ui::TShiftState shift) { FormKeyDown(key, shift); };
}

void TInstF2::ShowText(TextKind kind) {
    const bool description = kind == TextKind::Description;
    Caption = description ? texts::kDescriptionPrefix + kindGenitive_ + texts::kReadmeCaptionSuffix
                          : std::string(texts::kLicenseCaption);
    const std::string file = startDir_ + (description ? "\\readme.txt" : "\\license.txt");
    // A missing file returns before the memo is touched, so the window is not shown at all.
    if (!plat::FileExists(file)) return;
    Memo1.Lines.clear();
    const auto bytes = plat::ReadWholeFile(file);
    // A file that exists but cannot be read raises EInOutError instead of showing an empty text.
    if (!bytes) throw EInOutError("Ошибка чтения файла " + file + ".");
    // Lines are split first and then joined into paragraphs, so the memo's word wrap can lay them
    // out.
    Memo1.Lines = ReflowParagraphs(SplitTextLines(*bytes));
    ShowModal();
}

void TInstF2::FormShow() {
    // The text is read from its top, whatever was scrolled last time.
    Memo1.SelStart = 0;
    Memo1.SetFocus();
}

void TInstF2::FormKeyDown(ui::TKey& key, ui::TShiftState) {
    if (key == ui::vkEscape) {
        key = 0;
        Close();
    }
}

}  // namespace installer

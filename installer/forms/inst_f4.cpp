/*
 * Builds the component chooser dialog: a text on top, a check list in the middle and an OK/Cancel
 * panel at the bottom. Fill loads one component table into the list. Checks reads the user's
 * choices back in the same order as the table's items. OK stays enabled only while
 * ChooserAcceptable accepts the current checks, and that is checked again on every toggle.
 */
#include "installer/forms/inst_f4.h"

#include "installer/components.h"
#include "installer/texts.h"

namespace installer {

namespace {
constexpr int kLabelHeight = 60;
constexpr int kPanelHeight = 46;
}  // namespace

TInstF4::TInstF4() : ui::TForm("InstF4") {
    BorderStyle = ui::TFormBorderStyle::bsDialog;
    BorderIcons = ui::biSystemMenu;
    ClientWidth = 359;
    ClientHeight = 366;
    Position = ui::TPosition::poScreenCenter;

    StaticText1.Align = ui::TAlign::alTop;
    // Fill sizes the window from this height, so it must be set before Fill runs.
    StaticText1.Height = kLabelHeight;
    StaticText1.WordWrap = true;
    CheckListBox1.Align = ui::TAlign::alClient;
    Panel1.Align = ui::TAlign::alBottom;
    Panel1.Height = kPanelHeight;
    Panel1.BevelOuter = ui::TBevelCut::bvNone;
    Button1.Caption = texts::kOk;
    // Buttons are placed from the right edge: with a width of 359, OK starts at 163 and Cancel at
    // 259, leaving 8 pixels between the two 88-pixel buttons.
    Button1.SetBounds(ClientWidth - 196, 10, 88, 27);
    Button1.Default = true;
    Button1.ModalResult = ui::mrOk;
    Button2.Caption = texts::kCancel;
    Button2.SetBounds(ClientWidth - 100, 10, 88, 27);
    Button2.Cancel = true;
    Button2.ModalResult = ui::mrCancel;

    OnShow = [this] { FormShow(); };
    CheckListBox1.OnClickCheck = [this] { CheckListBox1ClickCheck(); };
}

void TInstF4::Fill(const ComponentTable& table, const std::vector<std::string>& excludeDirs) {
    if (table.Items.empty()) return;
    Caption = table.Caption;
    StaticText1.Caption = table.Explanation;
    // The window grows to fit the list: a ListHeight of 120 gives 46 + 60 + 120 = 226.
    ClientHeight = kPanelHeight + StaticText1.Height + table.ListHeight;
    const std::vector<bool> checks = InitialComponentChecks(table, excludeDirs);
    CheckListBox1.Items.clear();
    for (std::size_t i = 0; i < table.Items.size(); ++i)
        CheckListBox1.Items.push_back({table.Items[i].Caption, checks[i]});
    Button1.Enabled = ChooserAcceptable(checks);
}

std::vector<bool> TInstF4::Checks() const {
    std::vector<bool> checks;
    for (const ui::TCheckItem& item : CheckListBox1.Items) checks.push_back(item.Checked);
    return checks;
}

void TInstF4::FormShow() { CheckListBox1.SetFocus(); }

void TInstF4::CheckListBox1ClickCheck() { Button1.Enabled = ChooserAcceptable(Checks()); }

}  // namespace installer

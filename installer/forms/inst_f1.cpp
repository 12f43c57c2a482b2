/*
 * Builds and drives the installer's main window. The constructor lays out the controls and binds
 * their events. FormCreate then gathers the session and fills in the profile texts; it stops early
 * when the package archive is missing, and otherwise creates the viewer, copying and component
 * windows. The install button checks the directory, may ask for components, and builds the
 * exclusion list before showing the copying window modally. When the script sets AutoRun, a timer
 * presses that button once after the window shows.
 */
#include "installer/forms/inst_f1.h"

#include "installer/components.h"
#include "installer/messages.h"
#include "installer/target_check.h"
#include "installer/texts.h"
#include "installer/version_line.h"
#include "platform/files.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace installer {

namespace {

constexpr ui::TColor kTitleColor = ui::Rgb(0, 0, 192);
constexpr int kEditGap = 20;   // between the prompt's text and the directory field

ui::TFont Arial(int height, bool bold = false, bool italic = false) { return {"Arial", height, bold, italic}; }

// Profile texts write a literal ampersand doubled, as accelerator-aware
// captions expect; labels here draw their text as it is.
std::string LabelText(const std::string& text) {
    // For "A && B" the second '&' is skipped, giving "A & B"; a lone '&', or one at the very end,
    // is kept as it is.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        shown += text[i];
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return shown;
}

}  // namespace

TInstF1::TInstF1(std::string exePath, InstallerOptions options)
    : ui::TForm("InstF1"), exePath_(std::move(exePath)), options_(std::move(options)) {
    LayOut();
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](ui::TKey& key, ui::TShiftState shift) { FormKeyDown(key, shift); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };
    // LayOut leaves the timer disabled; only FormShow enables it, and only under AutoRun.
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Button5.OnClick = [this] { Button5Click(); };
}

void TInstF1::LayOut() {
    ClientWidth = 632;
    ClientHeight = 272;
    BorderStyle = ui::TFormBorderStyle::bsDialog;
    BorderIcons = ui::biSystemMenu | ui::biMinimize;
    Position = ui::TPosition::poDesktopCenter;
    // KeyPreview lets FormKeyDown handle Escape and F1 before the focused control sees them.
    KeyPreview = true;

    Label1.Font = Arial(27, true, true);
    Label1.Transparent = true;
    Label1.SetBounds(16, 10, 600, 32);
    Label2.Font = Arial(27, true, true);
    Label2.Font.Color = ui::clGray;
    Label2.Transparent = true;
    // Label2 sits two pixels right of Label1 and one pixel down, in gray, so that it reads as the
    // title's shadow; FormCreate gives it Label1's caption.
    Label2.SetBounds(Label1.Left + 2, Label1.Top + 1, 600, 32);
    Label3.Font = Arial(19);
    Label3.SetBounds(16, 50, 600, 22);
    Label6.Font = Arial(16);
    Label6.SetBounds(16, 78, 600, 19);
    Label4.Font = Arial(13);
    Label4.SetBounds(16, 106, 600, 16);
    Label7.Font = Arial(13);
    Label7.SetBounds(16, 124, 600, 16);
    Bevel1.SetBounds(16, 150, 600, 2);

    Label5.SetBounds(16, 172, 280, 14);
    Edit1.SetBounds(300, 168, 214, 22);
    Button1.Caption = texts::kBrowse;
    Button1.SetBounds(522, 166, 94, 26);
    Bevel2.SetBounds(16, 206, 600, 2);

    Button2.SetBounds(16, 226, 180, 28);
    Button3.Caption = texts::kLicenseButton;
    Button3.SetBounds(204, 226, 190, 28);
    Button4.Caption = texts::kInstallButton;
    Button4.SetBounds(420, 226, 94, 28);
    Button4.Default = true;
    Button5.Caption = texts::kExitButton;
    Button5.SetBounds(522, 226, 94, 28);
    // Button4 is both the default button and the first focus, so Enter starts the installation.
    ActiveControl = &Button4;

    Timer1.Enabled = false;
    Timer1.Interval = 200;
}

void TInstF1::ApplyProfileTexts() {
    const InstallProfile& p = session.profile;
    // Label2 is left out so that it keeps its gray shadow colour.
    for (ui::TLabel* label : {&Label1, &Label3, &Label4, &Label6, &Label7}) label->Font.Color = kTitleColor;
    ui::Application().Title = p.AppTitle;
    Caption = p.WindowCaption;
    Label1.Caption = LabelText(p.TitleLine);
    Label3.Caption = p.SubtitleLine;
    // CreditLines is indexed at 0 and 1, so the profile must supply at least two lines.
    Label4.Caption = p.CreditLines[0];
    Label7.Caption = p.CreditLines[1];
    Label5.Caption = p.DirectoryPrompt;
    // This default may be replaced in FormCreate by the script's directory or by the command
    // line's.
    Edit1.Text = session.DefaultTarget();
    // The field starts right after the prompt's text and keeps its right edge.
    const int right = Edit1.Left + Edit1.Width;
    // With a prompt 200 pixels wide, Left becomes 16 + 200 + 20 = 236 and Width becomes 514 - 236
    // = 278, keeping the right edge at 300 + 214.
    Edit1.Left = Label5.Left + Label5.TextWidth() + kEditGap;
    Edit1.Width = right - Edit1.Left;
}

void TInstF1::FormCreate() {
    // The session must be gathered first, because ApplyProfileTexts and everything after it read
    // session.profile.
    session = GatherSession(exePath_, options_);
    ApplyProfileTexts();
    const InstallProfile& p = session.profile;
    // Without the archive nothing can be installed. The error is shown and the application ends
    // before the other windows are created.
    if (!plat::FileExists(session.package.archivePath)) {
        ui::MessageDlg(messages::MissingArchive(p, session.package.archiveName), ui::TMsgDlgType::mtError, ui::mbOK);
        WindowState = ui::TWindowState::wsMinimized;
        ui::Application().Terminate();
        return;
    }
    // Label1 already has its doubled ampersands collapsed, so the shadow copies Label1 rather than
    // the profile line.
    Label2.Caption = Label1.Caption;
    Label6.Caption = VersionLine(session.package.archivePath);
    Button2.Caption = texts::kDescriptionPrefix + p.ProductKindGenitive;
    if (!plat::FileExists(session.package.readmePath)) {
        Button2.Visible = false;
        // Without a readme, the licence button moves into the description button's place so that
        // no gap is left.
        Button3.Left = Button2.Left;
    }
    if (!plat::FileExists(session.package.licensePath)) Button3.Visible = false;

    InstF2 = &ui::Application().CreateForm<TInstF2>(session.package.startDir, p.ProductKindGenitive);
    InstF3 = &ui::Application().CreateForm<TInstF3>(session);
    InstF4 = &ui::Application().CreateForm<TInstF4>();
    InstF4->Fill(p.Components, session.script.ExcludeDirs);
    // The command-line target wins over the script's install directory, which wins over the
    // default set in ApplyProfileTexts.
    if (!session.script.InstallDir.empty()) Edit1.Text = session.script.InstallDir;
    if (!options_.targetDir.empty()) Edit1.Text = options_.targetDir;
}

void TInstF1::FormShow() {
    if (session.script.AutoRun) Timer1.Enabled = true;
}

void TInstF1::Timer1Timer() {
    // The timer is disabled first so that it fires only once, even while the modal copying window
    // keeps the message loop running.
    Timer1.Enabled = false;
    Button4Click();
}

void TInstF1::FormKeyDown(ui::TKey& key, ui::TShiftState) {
    if (key == ui::vkEscape) {
        // Zeroing the key keeps the focused control from handling it as well.
        key = 0;
        Close();
    } else if (key == ui::vkF1) {
        key = 0;
        // F1 opens the description, or the licence when there is no readme; with neither, nothing
        // happens.
        if (Button2.Visible) Button2Click();
        else if (Button3.Visible) Button3Click();
    }
}

void TInstF1::FormCloseQuery(bool& canClose) {
    // A step that ends the installer terminates the application instead of
    // closing this window, so the question is never put then.
    canClose = ui::MessageDlg(messages::CloseQuestion(session.profile), ui::TMsgDlgType::mtConfirmation,
                              ui::mbYesNo) == ui::mrYes;
    // Only a confirmed close records the outcome as cancelled; answering No keeps the window open.
    if (canClose) session.outcome = InstallOutcome::Cancelled;
}

void TInstF1::FormClose(ui::TCloseAction&) { session.exclusionList.clear(); }

void TInstF1::Button1Click() {
    // Browsing starts in the typed directory if it exists, otherwise in Program Files; a cancelled
    // dialog leaves the field unchanged.
    const std::string start = plat::DirectoryExists(Edit1.Text) ? Edit1.Text : session.dirs.programFilesDir;
    if (const auto dir = ui::SelectDirectory(start)) Edit1.Text = *dir;
}

void TInstF1::Button2Click() { InstF2->ShowText(TextKind::Description); }

void TInstF1::Button3Click() { InstF2->ShowText(TextKind::License); }

void TInstF1::Button4Click() {
    const InstallProfile& p = session.profile;
    const TargetCheck check = CheckTargetDirectory(p, Edit1.Text);
    if (!check.ok) {
        const auto type = check.kind == MessageKind::Warning ? ui::TMsgDlgType::mtWarning : ui::TMsgDlgType::mtError;
        ui::MessageDlg(check.message, type, ui::mbOK);
        // Unattended, nobody could choose another directory.
        if (session.options.silent) ui::Application().Terminate();
        return;
    }
    // The install directory becomes the directory returned by the check, not the raw text of the
    // field.
    session.installDir = check.directory;
    // The component dialog appears only when the profile lists components and the script asks for
    // it; cancelling it returns to this window without installing.
    if (!p.Components.Items.empty() && session.script.SelectDialog && InstF4->ShowModal() != ui::mrOk) return;
    // The checks are read even when the dialog was not shown, so the state set by Fill then
    // decides the selection.
    session.exclusionList = BuildExclusionList(p.Components, InstF4->Checks(), session.script.ExcludeDirs);
    PlaceCopyingWindow();
    // Showing the copying window modally starts the whole copying phase when it is first
    // activated.
    InstF3->Label1.Caption = p.StatusPrefix + texts::kReadingData;
    InstF3->ShowModal();
}

void TInstF1::PlaceCopyingWindow() {
    InstF3->Left = Left;
    // The copying window goes directly below this one and takes its outer width; the progress bar
    // is inset 5 pixels on each side.
    InstF3->Top = Top + OuterHeight();
    InstF3->ClientWidth = OuterWidth();
    InstF3->ProgressBar1.Left = 5;
    InstF3->ProgressBar1.Width = InstF3->ClientWidth - 10;
}

void TInstF1::Button5Click() { Close(); }

}  // namespace installer

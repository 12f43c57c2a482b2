/*
 * Builds the setup program's main window in code, with one page for choosing a working directory
 * and managing its results file. FormCreate runs the start-up checks and work: it needs the
 * environment executable and the marker file, reads the command line and the settings, prepares
 * the environment's directory, scans the samples and associates .pas files. Any exception during
 * start-up shows an error box and ends the program. UpdateWorkDirStatus reclassifies the directory
 * and sets every caption, colour and enabled state, and each button handler finishes by calling
 * it. Closing the window saves the settings through FormClose.
 */
#include "setup/forms/setup_form.h"

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "setup/command_line.h"
#include "setup/environment.h"
#include "setup/environment_integration.h"
#include "setup/failure.h"
#include "setup/forms/about_form.h"
#include "setup/forms/owner_dialog.h"
#include "setup/results_file.h"
#include "setup/texts.h"
#include "setup/workdir_status.h"

namespace setup {
namespace {

constexpr int kClientWidth = 606;
constexpr int kClientHeight = 330;
constexpr int kBarHeight = 41;

// Failures derived from ::Exception report their own class name; any other std::exception is shown
// as "Exception".
std::string ClassNameOf(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const ::Exception*>(&e)) return ours->ClassName();
    return "Exception";
}

}  // namespace

TForm1::TForm1(StartupInfo startup) : ui::TForm("Form1"), startup_(std::move(startup)) {
    BuildFrame();
    BuildPage();
    // Start-up work runs from OnCreate rather than from the constructor, after both builders have
    // laid out the controls.
    OnCreate = [this] { FormCreate(); };
    OnKeyDown = [this](ui::TKey& key, ui::TShiftState shift) { FormKeyDown(key, shift); };
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };
}

void TForm1::BuildFrame() {
    Caption = texts::kFormCaption;
    BorderStyle = ui::TFormBorderStyle::bsSingle;
    BorderIcons = ui::biSystemMenu | ui::biMinimize;
    Position = ui::TPosition::poScreenCenter;
    ClientWidth = kClientWidth;
    ClientHeight = kClientHeight;
    // KeyPreview lets FormKeyDown see F1 to F7 and Escape before the focused control, even while
    // focus is in Edit6.
    KeyPreview = true;

    Panel7.Align = ui::TAlign::alTop;
    Panel7.Height = kBarHeight;
    Panel7.Font.Name = "Arial";
    Panel7.Font.Height = 19;

    PageControl1.Align = ui::TAlign::alClient;
    TabSheet3.Caption = texts::kPageCaption;
    TabSheet3.OnEnter = [this] { TabSheet3Enter(); };
    TabSheet3.OnExit = [this] { TabSheet3Exit(); };

    Panel8.Align = ui::TAlign::alBottom;
    Panel8.Height = kBarHeight;
    // All four bar buttons share top 8 and height 25; only left and width differ.
    const struct {
        ui::TButton& button;
        const char* caption;
        int left, width;
    } buttons[] = {
        {Button1, texts::kAboutButton, 8, 180},
        {Button24, texts::kBackButton, 300, 95},
        {Button25, texts::kNextButton, 400, 95},
        {Button26, texts::kExit, 508, 90},
    };
    for (const auto& b : buttons) {
        b.button.Caption = b.caption;
        b.button.Flat = true;
        b.button.SetBounds(b.left, 8, b.width, 25);
    }
    Button26.Anchors = ui::akRight | ui::akTop;
    Button1.OnClick = [this] { Button1Click(); };
    Button26.OnClick = [this] { Button26Click(); };
    Label18.SetBounds(196, 13, 50, 16);
    Label19.SetBounds(250, 13, 50, 16);
    Realign();
}

void TForm1::BuildPage() {
    Label20.Caption = texts::kWorkDirLabel;
    Label20.SetBounds(16, 20, 120, 16);
    // The directory changes only through Button13's browse dialog, never by typing.
    Edit6.ReadOnly = true;
    Edit6.SetBounds(16, 40, 440, 22);
    Button13.Caption = texts::kDetermine;
    Button13.SetBounds(466, 38, 120, 26);
    Button13.OnClick = [this] { Button13Click(); };

    Label21.SetBounds(16, 80, 200, 16);
    StaticText4.BorderStyle = ui::TStaticBorderStyle::sbsSunken;
    StaticText4.SetBounds(16, 100, 440, 22);
    Button14.Caption = texts::kCreate;
    // Button14 and Button12 start disabled; UpdateWorkDirStatus enables them once a directory is
    // known.
    Button14.Enabled = false;
    Button14.SetBounds(466, 98, 120, 26);
    Button14.OnClick = [this] { Button14Click(); };

    Button12.Caption = texts::kSamplesButton;
    Button12.Enabled = false;
    Button12.SetBounds(16, 140, 570, 26);
    Button12.OnClick = [this] { Button12Click(); };

    Label12.Align = ui::TAlign::alBottom;
    Label12.AutoSize = false;
    Label12.Height = 48;
    Label12.Alignment = ui::TAlignment::taCenter;
    Label12.Font.Height = 12;
    Label12.Font.Color = ui::clRed;
}

void TForm1::FormCreate() {
    Label21.Caption = texts::kResultsLabel;
    // Only std::exception is caught here; anything else leaves FormCreate.
    try {
        RunStartup();
    } catch (const std::exception& e) {
        ui::MessageDlg(texts::kStartupErrorHead + ClassNameOf(e) + texts::kStartupErrorDiagnosis + e.what() +
                           texts::kStartupErrorTail,
                       ui::TMsgDlgType::mtError, ui::mbOK);
        EndAtStartup();
    }
}

void TForm1::RunStartup() {
    // programDir ends with a backslash, so file names append directly: "C:\Setup\setup.exe" gives
    // "C:\Setup\".
    settings_.programDir = plat::IncludeTrailingBackslash(plat::ExtractFileDir(startup_.exePath));
    ui::Application().Title = texts::kAppTitle;
    if (!plat::FileExists(settings_.programDir + kEnvExeName)) {
        ui::MessageDlg(texts::kNoEnvironmentExe, ui::TMsgDlgType::mtError, ui::mbOK);
        return EndAtStartup();
    }
    const CommandLine commandLine = ParseCommandLine(startup_.args);
    fast_ = commandLine.fast;
    settings_.sharedDir = commandLine.sharedDir;
    // This must follow the assignment of sharedDir just above, and it runs before LoadSettings.
    ImportSharedSettings(settings_);
    Label18.Caption.clear();
    Label19.Caption.clear();

    settings_.envPresent = plat::FileExists(settings_.programDir + kMarkerFile);
    if (!settings_.envPresent) {
        ui::MessageDlg(texts::kNoMarker, ui::TMsgDlgType::mtError, ui::mbOK);
        return EndAtStartup();
    }
    // pages_ holds the single page, so ShowPage(1) means TabSheet3.
    pages_ = {&TabSheet3};
    try {
        LoadSettings(settings_);
    } catch (const std::exception&) {
        // The message is shown, then the exception is rethrown, so FormCreate also shows its error
        // box and ends the program.
        ui::ShowMessage(texts::kKvIniFailure);
        throw;
    }
    settings_.heldCode = ReadHeldEnvCode(settings_.programDir);
    // A path from the settings wins, and the search runs only when none was stored. If the search
    // finds nothing too, UpdateEnvironmentStatus returns at once.
    if (settings_.exePath.empty()) settings_.exePath = FindEnvironmentExe(settings_.programDir);
    // A results file that cannot be created throws here and ends the start-up through FormCreate.
    UpdateEnvironmentStatus(settings_);

    Button12.Visible = plat::DirectoryExists(settings_.programDir + "SAMPLES");
    if (Button12.Visible) samples_ = ScanSamples(settings_.programDir);

    UpdateWorkDirStatus();
    // Tabs and Back/Next are hidden: with one page, Panel7's caption is the only page title.
    for (ui::TTabSheet* page : PageControl1.Pages()) page->TabVisible = false;
    Button24.Visible = false;
    Button25.Visible = false;
    ShowPage(1);

    if (plat::FileExists(settings_.programDir + kEnvExeName))
        AssociateFileType("pas", settings_.programDir, kEnvExeName, texts::kAssociationDescription);
    // Fast mode ends only after all the start-up work above, association included.
    if (fast_) EndAtStartup();
}

// The window never becomes usable and nothing is saved.
void TForm1::EndAtStartup() {
    endedAtStartup_ = true;
    // Minimising keeps the half-built window out of sight while the application terminates.
    WindowState = ui::TWindowState::wsMinimized;
    ui::Application().Terminate();
}

void TForm1::ShowPage(int k) {
    // k counts from 1, and values outside the page list are ignored.
    if (k < 1 || k > static_cast<int>(pages_.size())) return;
    ui::TTabSheet* page = pages_[k - 1];
    Panel7.Caption = page->Caption;
    PageControl1.ActivePage = page;
    // Called directly so that the captions and focus follow the newly shown page.
    PageControl1Change();
}

void TForm1::PageControl1Change() {
    Button26.Caption = texts::kExit;
    if (PageControl1.ActivePage != &TabSheet3) return;
    UpdateWorkDirStatus();
    // Button14 gets the focus when there is a directory without an owner
    // name: no results file, a damaged one, or one whose record names nobody.
    const bool ownerMissing = status_.state != WorkDirState::Valid || status_.ownerName.empty();
    // A missing directory and a valid file with an owner both focus Button13; every other case
    // focuses Button14.
    if (status_.state != WorkDirState::NoDirectory && ownerMissing)
        Button14.SetFocus();
    else
        Button13.SetFocus();
}

bool TForm1::WorkDirExists() const {
    // An empty path counts as missing without asking the file system.
    return !settings_.workDir.empty() && plat::DirectoryExists(settings_.workDir);
}

void TForm1::SetStatus(const char* text, bool red) {
    Label12.Caption = text;
    Label12.Font.Color = red ? ui::clRed : ui::clWindowText;
}

// An empty sample list hides the button only once the page has the
// environment selected, so the first update with a directory still shows it.
void TForm1::UpdateSamplesButton() {
    if (!envSelected_) return;
    if (samples_.files.empty())
        Button12.Visible = false;
    else
        Button12.Caption = texts::kSamplesButton;
}

void TForm1::UpdateWorkDirStatus() {
    // This runs before envSelected_ is updated below, so it sees the value left by the previous
    // call.
    UpdateSamplesButton();
    Button12.Enabled = WorkDirExists();

    // status_ is cached for Button14Click and PageControl1Change, which act on it without
    // reclassifying.
    status_ = ClassifyWorkDir(settings_.workDir);
    if (status_.state == WorkDirState::NoDirectory) {
        // A directory that vanished is forgotten, and the page returns to its empty state.
        settings_.workDir.clear();
        Label12.Caption = texts::kStatusNoDir;
        Edit6.Text.clear();
        Button13.Enabled = true;
        envSelected_ = false;
        Button26.Caption = texts::kExit;
        return;
    }
    Edit6.Text = WorkDirDisplay(settings_.workDir);
    Button13.Enabled = true;
    // From now on Button13Click starts browsing at workDir instead of at the first drive.
    workDirKnown_ = true;
    Button13.Caption = texts::kChange;
    Button14.Enabled = true;
    StaticText4.Caption = status_.ownerName;
    envSelected_ = true;

    switch (status_.state) {
    case WorkDirState::NoResultsFile:
        SetStatus(texts::kStatusNoResults, true);
        Button14.Caption = texts::kCreate;
        Button26.Caption = texts::kExit;
        break;
    case WorkDirState::Damaged:
        StaticText4.Font.Color = ui::clRed;
        Button14.Caption = texts::kDelete;
        SetStatus(texts::kStatusDamaged, true);
        Button26.Caption = texts::kExit;
        break;
    case WorkDirState::Valid:
        StaticText4.Font.Color = ui::clWindowText;
        Button14.Caption = texts::kDelete;
        // A valid results file means the environment's code is now held.
        settings_.heldCode = {kEnvKeyPrefix, kEnvNumber};
        // This runs on every update in the Valid state, rewriting the header and the shortcut each
        // time.
        CompleteValidWorkDir();
        SetStatus(texts::kStatusValid, false);
        // "Done" appears only while the page is active; TabSheet3Exit sets the caption back.
        if (PageControl1.ActivePage == &TabSheet3) Button26.Caption = texts::kDone;
        break;
    case WorkDirState::NoDirectory:
        break;
    }
}

void TForm1::TabSheet3Enter() {
    // Entering the page with a directory but no results file writes a default one with the user's
    // name, before the status is computed.
    if (WorkDirExists() && !plat::FileExists(ResultsFilePath(settings_.workDir)))
        WriteNewResultsFile(plat::IncludeTrailingBackslash(settings_.workDir), settings_.userName,
                            kDefaultHeaderTail, settings_.programDir);
    UpdateWorkDirStatus();
    // This overrides the caption set inside the update, whichever page is active.
    Button26.Caption = status_.state == WorkDirState::Valid ? texts::kDone : texts::kExit;
}

// The results file's header names the environment, and the directory links to it.
void TForm1::CompleteValidWorkDir() {
    UpdateResultsHeader(settings_.workDir, kEnvKey);
    CreateWorkDirShortcut(settings_.workDir, settings_.programDir);
}

void TForm1::TabSheet3Exit() { Button26.Caption = texts::kExit; }

void TForm1::Button1Click() {
    // With no about form, both the button and F1 do nothing.
    if (AboutForm) AboutForm->ShowModal();
}

void TForm1::Button13Click() {
    std::string start;
    if (!workDirKnown_) {
        // Browsing starts at the first existing drive from C: upward, which also becomes the
        // current directory; with none found, the start is empty.
        for (char drive = 'C'; drive <= 'Z'; ++drive) {
            const std::string root = std::string(1, drive) + ":\\";
            if (plat::DirectoryExists(root)) {
                start = root;
                plat::SetCurrentDir(root);
                break;
            }
        }
    } else {
        start = settings_.workDir;
    }
    const std::optional<std::string> chosen = ui::SelectDirectory(start, true);
    if (!chosen) return;
    // A chosen path that does not exist is reported, and workDir keeps its old value.
    if (!plat::DirectoryExists(*chosen)) {
        ui::MessageDlg(texts::kCannotCreateDirHead + *chosen + texts::kCannotCreateDirTail,
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    settings_.workDir = *chosen;
    UpdateWorkDirStatus();
}

void TForm1::Button14Click() {
    // The action follows status_ from the last update; the call below then reclassifies the
    // directory.
    switch (status_.state) {
    case WorkDirState::NoResultsFile: CreateResultsFile(); break;
    case WorkDirState::Damaged:
    case WorkDirState::Valid: DeleteResultsFile(); break;
    // A directory that vanished has neither a file to delete nor a place for one.
    case WorkDirState::NoDirectory: break;
    }
    UpdateWorkDirStatus();
}

void TForm1::CreateResultsFile() {
    TForm4& dialog = *OwnerDialog;
    dialog.Caption = texts::kOwnerDialogCaption;
    // The text is prefilled with the last owner name, or with the user's name if there is none
    // yet. Edit1Change is then called so that OK matches the preset text.
    dialog.Edit1.Text = settings_.lastOwnerName.empty() ? settings_.userName : settings_.lastOwnerName;
    dialog.Edit1Change();
    dialog.Edit1.SetFocus();
    if (dialog.ShowModal() != ui::mrOk) return;
    // The name is trimmed only once it is accepted, and the new file gets an empty header tail
    // instead of kDefaultHeaderTail.
    settings_.lastOwnerName = plat::Trim(dialog.Edit1.Text);
    WriteNewResultsFile(plat::IncludeTrailingBackslash(settings_.workDir), settings_.lastOwnerName, "",
                        settings_.programDir);
}

void TForm1::DeleteResultsFile() {
    if (ui::MessageDlg(texts::kDeleteQuestion, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes) return;
    const std::string path = ResultsFilePath(settings_.workDir);
    // The file is made writable first, so that a read-only results file can be deleted too.
    plat::MakeWritable(path);
    if (!plat::DeleteFile(path)) ui::MessageDlg(texts::kDeleteFailed, ui::TMsgDlgType::mtError, ui::mbOK);
}

void TForm1::Button12Click() {
    const ui::TModalResult answer =
        ui::MessageDlg(texts::kSamplesOverwriteQuestion, ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel);
    // Cancel or closing the box aborts. Yes passes true as CopySamples' last argument, No passes
    // false.
    if (answer != ui::mrYes && answer != ui::mrNo) return;
    // Pending messages, such as repainting where the question box was, are handled before the copy
    // runs.
    ui::Application().ProcessMessages();
    // CopySamples returns the text shown in the information box.
    ui::MessageDlg(CopySamples(samples_, settings_.programDir, settings_.workDir, answer == ui::mrYes),
                   ui::TMsgDlgType::mtInformation, ui::mbOK);
}

void TForm1::Button26Click() { Close(); }

void TForm1::FormKeyDown(ui::TKey& key, ui::TShiftState) {
    const bool onPage = PageControl1.ActivePage == &TabSheet3;
    // Shortcut keys act only on the page and only for buttons a click could reach: visible and
    // enabled.
    const auto usable = [&](const ui::TButton& b) { return onPage && b.Visible && b.Enabled; };
    switch (key) {
    case ui::vkEscape: Close(); break;
    case ui::vkF1: Button1Click(); break;
    case ui::vkF5: if (usable(Button13)) Button13Click(); break;
    case ui::vkF6: if (usable(Button14)) Button14Click(); break;
    case ui::vkF7: if (usable(Button12)) Button12Click(); break;
    default: return;
    }
    // Handled keys are zeroed so that no control also receives them; other keys leave through the
    // default case untouched.
    key = 0;
}

// Every close saves, Escape included, and the close action is left unchanged.
void TForm1::FormClose(ui::TCloseAction&) { SaveSettings(settings_); }

}  // namespace setup

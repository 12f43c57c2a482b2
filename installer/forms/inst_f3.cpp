/*
 * Builds the borderless copying window that drives the unpacking. The constructor configures the
 * zip extractor, routes its progress, end-of-member, bad-CRC and skip events, and hands it the
 * program's dialogs. The first activation starts RunCopyingPhase, and during it each finished
 * member goes to PlaceUnpackedMember. A bad CRC or a skipped member abandons the unpacking by
 * throwing an exception.
 */
#include "installer/forms/inst_f3.h"

#include "installer/copying_phase.h"
#include "installer/texts.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace installer {
namespace {

// The engine's notices, questions and busy cursor go to the program's
// windows; without them the user would never see, say, that the package
// holds a member of a method the engine cannot decode.
void UseWindowServices(zip::TZipExtractor& engine) {
    // Lets the engine run the message loop during long work, so the window keeps redrawing its
    // label and progress bar.
    engine.ProcessMessages = [] { ui::Application().ProcessMessages(); };
    engine.SetBusyCursor = [](bool busy) { ui::Application().backend().SetBusyCursor(busy); };
    engine.MessageDialog = [](const std::string& text, const std::string& caption) {
        ui::MessageDlg(text, caption, ui::TMsgDlgType::mtError, ui::mbOK);
    };
    engine.ConfirmDialog = [](const std::string& text) {
        return ui::MessageDlg(text, ui::TMsgDlgType::mtConfirmation, ui::mbOKCancel) == ui::mrOk;
    };
    engine.YesNoDialog = [](const std::string& text, const std::string& caption) {
        return ui::MessageDlg(text, caption, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes;
    };
    engine.OpenFileDialog = ui::PromptForFileName;
    engine.ChooseDirectoryDialog = [](const std::string& start) { return ui::SelectDirectory(start, true); };
}

}  // namespace

TInstF3::TInstF3(InstallerSession& s) : ui::TForm("InstF3"), session(s) {
    BorderStyle = ui::TFormBorderStyle::bsNone;
    BorderIcons = 0;
    ClientWidth = 632;
    ClientHeight = 65;

    Panel1.Align = ui::TAlign::alClient;
    Panel1.BevelOuter = ui::TBevelCut::bvRaised;
    Panel1.BevelWidth = 2;
    Label1.Caption = texts::kCopyingFiles;
    Label1.SetBounds(8, 10, 616, 16);
    ProgressBar1.SetBounds(5, 34, 622, 20);
    ProgressBar1.Min = 0;

    ZipExtractor1.RecreateDirs = true;
    ZipExtractor1.OverwriteMode = zip::Always;
    ZipExtractor1.DoAll = true;
    // The percentage becomes the bar position directly and fills its first 100 units; the rest of
    // its Max is left for the shortcuts.
    ZipExtractor1.OnTotalPercentDone = [this](zip::TZipExtractor&, int percent) {
        ZipExtractor1TotalPercentDone(percent);
    };
    // Each finished member is placed at once; for the last one, PlaceUnpackedMember completes the
    // installation and throws to end UnZip.
    ZipExtractor1.OnEndUnZip = [this](zip::TZipExtractor&, int fileIndex, const std::string& fileName) {
        ZipExtractor1EndUnZip(fileIndex, fileName);
    };
    // A member that fails its check would otherwise just be missing from a
    // completion reported as a success.
    ZipExtractor1.OnBadCRC = [](zip::TZipExtractor&, uint32_t, uint32_t, int) { AbandonUnpacking(); };
    // A skipped member is treated like a bad CRC: whatever the skip reason, the whole unpacking is
    // abandoned.
    ZipExtractor1.OnSkippingFile = [](zip::TZipExtractor&, zip::TSkipReason, const std::string&, int) {
        AbandonUnpacking();
    };
    UseWindowServices(ZipExtractor1);

    OnActivate = [this] { FormActivate(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

void TInstF3::FormActivate() {
    // OnActivate can fire again, for example after a message box closes; the flag makes the phase
    // run only once.
    if (phaseStarted_) return;
    phaseStarted_ = true;
    RunCopyingPhase(*this);
}

// The user can never close this window; the copying phase ends by ending the application.
void TInstF3::FormCloseQuery(bool& canClose) { canClose = false; }

void TInstF3::ZipExtractor1TotalPercentDone(int percent) { ProgressBar1.Position = percent; }

void TInstF3::ZipExtractor1EndUnZip(int fileIndex, const std::string& fileName) {
    PlaceUnpackedMember(*this, fileIndex, fileName);
}

}  // namespace installer

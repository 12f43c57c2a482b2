// The copying window: status line and progress bar under the main window
// while the package is unpacked and placed. The user cannot close it.
#pragma once
#include <string>

#include "installer/copying_state.h"
#include "installer/session.h"
#include "platform/ui/form.h"
#include "zip/archive/zip_extractor.h"

namespace installer {

class TInstF3 : public ui::TForm {
public:
    explicit TInstF3(InstallerSession& session);

    ui::TPanel Panel1{*this, "Panel1"};
    ui::TLabel Label1{Panel1, "Label1"};
    ui::TProgressBar ProgressBar1{Panel1, "ProgressBar1"};
    zip::TZipExtractor ZipExtractor1;

    InstallerSession& session;
    CopyingState state;

    void FormActivate();
    void FormCloseQuery(bool& canClose);
    void ZipExtractor1TotalPercentDone(int percent);
    // `fileName` is where the engine wrote the member.
    void ZipExtractor1EndUnZip(int fileIndex, const std::string& fileName);

private:
    // The window is activated again after every message box it shows.
    bool phaseStarted_ = false;
};

}  // namespace installer

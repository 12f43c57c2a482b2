// The setup program's main window: one page on which the student determines
// the working directory, creates or deletes the results file and copies the
// samples.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "setup/samples.h"
#include "setup/settings.h"
#include "setup/workdir_status.h"

namespace setup {

class TForm3;
class TForm4;

// What the window learns from the process; tests give their own.
struct StartupInfo {
    std::string exePath;             // full path of the running program
    std::vector<std::string> args;   // without the program name
};

class TForm1 : public ui::TForm {
public:
    explicit TForm1(StartupInfo startup);

    ui::TPanel Panel7{*this, "Panel7"};                // header: the page's caption
    ui::TPageControl PageControl1{*this, "PageControl1"};
    ui::TTabSheet TabSheet3{PageControl1, "TabSheet3"};
    ui::TLabel Label20{TabSheet3, "Label20"};
    ui::TEdit Edit6{TabSheet3, "Edit6"};
    ui::TButton Button13{TabSheet3, "Button13"};
    ui::TLabel Label21{TabSheet3, "Label21"};
    ui::TStaticText StaticText4{TabSheet3, "StaticText4"};
    ui::TButton Button14{TabSheet3, "Button14"};
    ui::TButton Button12{TabSheet3, "Button12"};
    ui::TLabel Label12{TabSheet3, "Label12"};
    ui::TPanel Panel8{*this, "Panel8"};                // bottom: the buttons
    ui::TButton Button1{Panel8, "Button1"};            // about
    ui::TButton Button24{Panel8, "Button24"};          // back, hidden
    ui::TButton Button25{Panel8, "Button25"};          // next, hidden
    ui::TLabel Label18{Panel8, "Label18"};
    ui::TLabel Label19{Panel8, "Label19"};
    ui::TButton Button26{Panel8, "Button26"};          // exit

    // Set by the program after it creates the other two windows.
    TForm3* AboutForm = nullptr;
    TForm4* OwnerDialog = nullptr;

    void FormCreate();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void FormClose(ui::TCloseAction& action);
    void ShowPage(int k);
    void PageControl1Change();
    void UpdateWorkDirStatus();
    void TabSheet3Enter();
    void TabSheet3Exit();
    void Button1Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button26Click();

    const Settings& settings() const { return settings_; }
    bool Fast() const { return fast_; }
    // True when start-up ended the program (a fatal error or the fast switch).
    bool EndedAtStartup() const { return endedAtStartup_; }

private:
    void BuildFrame();
    void BuildPage();
    void RunStartup();
    void EndAtStartup();
    void UpdateSamplesButton();
    void CompleteValidWorkDir();
    void CreateResultsFile();
    void DeleteResultsFile();
    bool WorkDirExists() const;
    void SetStatus(const char* text, bool red);

    StartupInfo startup_;
    Settings settings_;
    SampleLists samples_;
    std::vector<ui::TTabSheet*> pages_;
    WorkDirStatus status_;        // as the last status update found the directory
    bool workDirKnown_ = false;   // an existing directory was shown: Button13 changes it
    bool fast_ = false;
    bool envSelected_ = false;   // the page has the environment selected
    bool endedAtStartup_ = false;
};

}  // namespace setup

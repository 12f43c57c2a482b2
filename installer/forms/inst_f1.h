// The installer's main window: product title, version and credits, the
// target directory, the description and licence texts, and the install
// button that checks the target and opens the copying window.
#pragma once
#include <string>

#include "installer/forms/inst_f2.h"
#include "installer/forms/inst_f3.h"
#include "installer/forms/inst_f4.h"
#include "installer/session.h"
#include "platform/ui/form.h"

namespace installer {

class TInstF1 : public ui::TForm {
public:
    // `exePath`: the running installer, beside which the package lies.
    explicit TInstF1(std::string exePath, InstallerOptions options = {});

    // The shadow comes first so that it is drawn behind the title.
    ui::TLabel Label2{*this, "Label2"};
    ui::TLabel Label1{*this, "Label1"};
    ui::TLabel Label3{*this, "Label3"};
    ui::TLabel Label6{*this, "Label6"};
    ui::TLabel Label4{*this, "Label4"};
    ui::TLabel Label7{*this, "Label7"};
    ui::TBevel Bevel1{*this, "Bevel1"};
    ui::TLabel Label5{*this, "Label5"};
    ui::TEdit Edit1{*this, "Edit1"};
    ui::TButton Button1{*this, "Button1"};
    ui::TBevel Bevel2{*this, "Bevel2"};
    ui::TButton Button4{*this, "Button4"};
    ui::TButton Button5{*this, "Button5"};
    ui::TButton Button2{*this, "Button2"};
    ui::TButton Button3{*this, "Button3"};
    ui::TTimer Timer1{*this, "Timer1"};

    InstallerSession session;
    TInstF2* InstF2 = nullptr;
    TInstF3* InstF3 = nullptr;
    TInstF4* InstF4 = nullptr;

    void FormCreate();
    void FormShow();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void FormCloseQuery(bool& canClose);
    void FormClose(ui::TCloseAction& action);
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

private:
    void LayOut();
    void ApplyProfileTexts();
    void PlaceCopyingWindow();

    std::string exePath_;
    InstallerOptions options_;
};

}  // namespace installer

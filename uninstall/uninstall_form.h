// The uninstall program's window: the log's question with Yes and No, then
// the outcome in the same window, with the files that stayed.
#pragma once
#include <string>

#include "platform/ui/ui.h"
#include "uninstall/removal.h"

namespace uninstall {

class TUninstallForm : public ui::TForm {
public:
    TUninstallForm(UninstallLog log, InstallationPlaces places);

    ui::TIconImage Image1{*this, "Image1"};
    ui::TLabel Label1{*this, "Label1"};
    ui::TMemo Memo1{*this, "Memo1"};
    ui::TButton Button1{*this, "Button1"};   // Yes: remove
    ui::TButton Button2{*this, "Button2"};   // No: leave everything
    ui::TButton Button3{*this, "Button3"};   // OK after the removal

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void ShowOutcome(const std::vector<std::string>& remaining);

    UninstallLog log_;
    InstallationPlaces places_;
};

}  // namespace uninstall

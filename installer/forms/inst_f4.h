// The component chooser: a check list of the package's optional components.
#pragma once
#include <string>
#include <vector>

#include "installer/profile.h"
#include "platform/ui/form.h"

namespace installer {

class TInstF4 : public ui::TForm {
public:
    TInstF4();

    ui::TStaticText StaticText1{*this, "StaticText1"};
    ui::TCheckListBox CheckListBox1{*this, "CheckListBox1"};
    ui::TPanel Panel1{*this, "Panel1"};
    ui::TButton Button1{Panel1, "Button1"};
    ui::TButton Button2{Panel1, "Button2"};

    // Nothing happens for an empty table: the chooser is then never shown.
    void Fill(const ComponentTable& table, const std::vector<std::string>& excludeDirs);
    std::vector<bool> Checks() const;

    void FormShow();
    void CheckListBox1ClickCheck();
};

}  // namespace installer

// The owner-name dialog: asks for the name written into a new results file.
#pragma once
#include "platform/ui/form.h"

namespace setup {

class TForm4 : public ui::TForm {
public:
    TForm4();

    ui::TLabel Label1{*this, "Label1"};
    ui::TEdit Edit1{*this, "Edit1"};
    ui::TButton Button1{*this, "Button1"};   // OK
    ui::TButton Button2{*this, "Button2"};   // Cancel

    void Edit1Change();
};

}  // namespace setup

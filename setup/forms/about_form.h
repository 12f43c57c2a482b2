// The about window: who made the environment and the task book, and how to
// write to them.
#pragma once
#include "platform/ui/form.h"

namespace setup {

class TForm3 : public ui::TForm {
public:
    TForm3();

    ui::TLabel Label1{*this, "Label1"};      // heading
    ui::TLabel Label2{*this, "Label2"};      // the environment's team
    ui::TLabel Label3{*this, "Label3"};
    ui::TButton Button2{*this, "Button2"};   // first mail address
    ui::TLabel Label4{*this, "Label4"};      // the task book's team
    ui::TLabel Label5{*this, "Label5"};
    ui::TButton Button3{*this, "Button3"};   // second mail address
    ui::TButton Button1{*this, "Button1"};   // close

    // Opens the user's mail program with a message to `address`.
    static void MailTo(const std::string& address);
};

}  // namespace setup

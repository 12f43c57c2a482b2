// A form that exists only for the end-to-end test of the window layer: a
// title with its shadow, a name field, a check button that asks a question,
// a one-shot timer, the directory chooser on F2, the open-file dialog on F4
// and a close question on Esc.
#pragma once
#include "platform/ui/ui.h"

// A modal dialog with the list and page controls, opened by F3.
class TDemoDialog : public ui::TForm {
public:
    TDemoDialog();
    ui::TPageControl PageControl1{*this, "PageControl1"};
    ui::TTabSheet TabSheet1{PageControl1, "TabSheet1"};
    ui::TMemo Memo1{TabSheet1, "Memo1"};
    ui::TTabSheet TabSheet2{PageControl1, "TabSheet2"};
    ui::TCheckListBox CheckListBox1{TabSheet2, "CheckListBox1"};
    ui::TStaticText StaticText1{*this, "StaticText1"};
    ui::TPanel Panel1{*this, "Panel1"};
    ui::TButton Button1{Panel1, "Button1"};
    int Checked() const;
};

class TDemoForm : public ui::TForm {
public:
    TDemoForm();
    TDemoDialog* Dialog = nullptr;

    ui::TLabel Label2{*this, "Label2"};   // the title's shadow, drawn first
    ui::TLabel Label1{*this, "Label1"};
    ui::TBevel Bevel1{*this, "Bevel1"};
    ui::TLabel Label3{*this, "Label3"};
    ui::TEdit Edit1{*this, "Edit1"};
    ui::TLabel Label4{*this, "Label4"};
    ui::TProgressBar ProgressBar1{*this, "ProgressBar1"};
    ui::TPanel Panel1{*this, "Panel1"};
    ui::TButton Button1{Panel1, "Button1"};
    ui::TButton Button2{Panel1, "Button2"};
    ui::TTimer Timer1{*this, "Timer1"};

    void FormShow();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void FormCloseQuery(bool& canClose);
    void Edit1Change();
    void Button1Click();
    void Timer1Timer();
};

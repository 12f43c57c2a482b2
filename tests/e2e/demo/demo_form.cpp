/*
 * Defines two demo windows for end-to-end tests, built from ui controls. TDemoForm is a fixed
 * dialog with a name box, a timer, a progress bar and shortcut keys; TDemoDialog is a resizable
 * window with a page control holding a memo and a check list. The form opens Dialog modally on F3.
 * Each constructor sets all the properties, and the form binds its events to members through
 * lambdas that capture this. The handlers write their outcome into Label4, where a test can read
 * it.
 */
#include "tests/e2e/demo/demo_form.h"

using namespace ui;

TDemoDialog::TDemoDialog() : TForm("DemoDialog") {
    Caption = "Сведения";
    ClientWidth = 360;
    ClientHeight = 260;
    BorderStyle = TFormBorderStyle::bsSizeable;
    // Maximize is offered but not minimize.
    BorderIcons = biSystemMenu | biMaximize;
    MinWidth = 300;
    MinHeight = 300;
    Position = TPosition::poScreenCenter;
    StaticText1.Caption = "Отметьте нужные части";
    StaticText1.BorderStyle = TStaticBorderStyle::sbsSunken;
    StaticText1.Align = TAlign::alTop;
    StaticText1.Height = 22;
    StaticText1.Font.Color = clRed;
    PageControl1.Align = TAlign::alClient;
    TabSheet1.Caption = "Текст";
    TabSheet2.Caption = "Части";
    Memo1.Align = TAlign::alClient;
    Memo1.ReadOnly = true;
    Memo1.ScrollBars = TScrollStyle::ssVertical;
    Memo1.Lines = {"Съешь же ещё этих мягких французских булок, да выпей чаю."};
    CheckListBox1.Align = TAlign::alClient;
    // Two of the three items start checked, so Checked gives 2 until the user changes them.
    CheckListBox1.Items = {{"Среда", true}, {"Задачник", true}, {"Примеры", false}};
    Panel1.Align = TAlign::alBottom;
    Panel1.Height = 40;
    Button1.Caption = "Готово";
    Button1.Default = true;
    Button1.ModalResult = mrOk;
    Button1.Anchors = akTop | akRight;
    Button1.SetBounds(270, 8, 80, 25);
    // The check list's page is the one shown, so its boxes can be seen.
    PageControl1.ActivePage = &TabSheet2;
}

int TDemoDialog::Checked() const {
    int n = 0;
    // Each bool adds 0 or 1 to the count.
    for (const TCheckItem& i : CheckListBox1.Items) n += i.Checked;
    return n;
}

TDemoForm::TDemoForm() : TForm("DemoForm") {
    Caption = "Демонстрация окна";
    ClientWidth = 480;
    ClientHeight = 230;
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = biSystemMenu | biMinimize;
    Position = TPosition::poScreenCenter;
    KeyPreview = true;

    // Label2 repeats Label1's text in gray, two pixels right and one down; both are transparent,
    // so the copy behind shows at the edges.
    const TFont title{"Arial", 27, true, true, Rgb(0, 0, 192)};
    Label1.Font = title;
    Label1.Caption = "Проверка окон";
    Label1.Transparent = true;
    Label1.SetBounds(16, 10, 0, 0);
    Label2.Font = title;
    Label2.Font.Color = clGray;
    Label2.Caption = Label1.Caption;
    Label2.Transparent = true;
    Label2.SetBounds(18, 11, 0, 0);
    Bevel1.SetBounds(8, 54, 464, 2);

    Label3.Caption = "Ваше имя:";
    Label3.SetBounds(16, 72, 0, 0);
    Edit1.SetBounds(100, 68, 364, 21);
    Edit1.MaxLength = 25;
    Label4.Font = {"Arial", 16, false, false, clDefault};
    Label4.SetBounds(16, 104, 0, 0);
    ProgressBar1.SetBounds(16, 140, 448, 16);

    Panel1.Align = TAlign::alBottom;
    Panel1.Height = 46;
    Panel1.BevelOuter = TBevelCut::bvNone;
    Button1.Caption = "Проверить";
    Button1.Default = true;
    // Stays disabled until Edit1Change sees text in the box.
    Button1.Enabled = false;
    Button1.SetBounds(268, 10, 100, 25);
    Button2.Caption = "Выход";
    Button2.SetBounds(374, 10, 90, 25);
    Button2.Anchors = akTop | akRight;

    // The timer starts only in FormShow and turns itself off when it fires, so it fires once, 200
    // ms after the form is shown.
    Timer1.Enabled = false;
    Timer1.Interval = 200;

    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    Edit1.OnChange = [this] { Edit1Change(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Close(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    // Focus starts in the name box.
    ActiveControl = &Edit1;
}

void TDemoForm::FormShow() { Timer1.Enabled = true; }

void TDemoForm::Timer1Timer() {
    Timer1.Enabled = false;
    Label4.Caption = "Таймер сработал";
    ProgressBar1.Position = 50;
}

void TDemoForm::FormKeyDown(TKey& key, TShiftState) {
    // Setting key to 0 after each handled key consumes it; any other key is left as it is.
    if (key == vkEscape) {
        Close();
        key = 0;
    } else if (key == vkF3) {
        // Label4 changes only when the dialog ends with OK.
        if (Dialog->ShowModal() == mrOk) Label4.Caption = "Отмечено: " + std::to_string(Dialog->Checked());
        key = 0;
    } else if (key == vkF4) {
        // The filter lists description and pattern pairs separated by "|"; cancelling gives an
        // empty result, which is reported.
        const auto file = PromptForFileName("Открыть архив", "Архивы ZIP (*.zip)|*.zip|Все файлы (*.*)|*.*", "C:\\");
        Label4.Caption = file ? "Файл: " + *file : "Файл не выбран";
        key = 0;
    } else if (key == vkF2) {
        // Unlike F4, cancelling here leaves Label4 unchanged.
        if (const auto dir = SelectDirectory("C:\\")) Label4.Caption = "Каталог: " + *dir;
        key = 0;
    }
}

void TDemoForm::FormCloseQuery(bool& canClose) {
    // The form may close only on Yes.
    canClose = MessageDlg("Закрыть окно?", TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

void TDemoForm::Edit1Change() { Button1.Enabled = !Edit1.Text.empty(); }

void TDemoForm::Button1Click() {
    // The name is copied before the confirmation, so the caption shows what was asked about.
    const std::string name = Edit1.Text;
    if (MessageDlg("Вы ввели «" + name + "». Продолжить?", TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
        Label4.Caption = "Принято: " + name;
        ProgressBar1.Position = 100;
    } else {
        // The message is deliberately long, so that it has to be wrapped by words, and it also
        // contains a line break.
        MessageDlg("Проверка отменена. Это сообщение нарочно длинное: строка такой длины не помещается в окно "
                   "сообщения целиком и должна быть перенесена по словам, а окно остаётся в пределах экрана.\r\n"
                   "Вторая строка.",
                   TMsgDlgType::mtInformation, mbOK);
        Label4.Caption = "Отменено";
    }
}

// Message boxes as they are built and as the headless script answers them.
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/ui/headless_gtest.h"
#include "platform/ui/message_form.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;

// Returns the button captions in the box's order, so a test can compare the whole row at once.
std::vector<std::string> Captions(const TMessageBox& box) {
    std::vector<std::string> c;
    for (const TMsgButton& b : box.buttons) c.push_back(b.caption);
    return c;
}

// Returns the height of one line in the message's font, as the current backend measures it; a test
// uses it to tell that wrapped text spans more than three lines.
int MeasureLineHeight(const TMessageForm& form) {
    return Application().backend().MeasureText(form.Message.EffectiveFont(), "x").height;
}

// Each row pairs a dialog kind and button set with its title, its captions in order and the result
// Esc gives. For example, Retry/Ignore escapes to mrIgnore, Yes/No to mrNo, and a lone OK to mrOk.
TEST(MessageBoxes, KindsAndButtonsGetTheirFixedTexts) {
    const struct {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* title;
        std::vector<std::string> captions;
        TModalResult escape;
    } cases[] = {
        {TMsgDlgType::mtWarning, mbRetryIgnore, "Предупреждение", {"Повтор", "Далее"}, mrIgnore},
        {TMsgDlgType::mtError, mbOK, "Ошибка", {"OK"}, mrOk},
        {TMsgDlgType::mtInformation, mbOK, "Информация", {"OK"}, mrOk},
        {TMsgDlgType::mtConfirmation, mbYesNo, "Подтверждение", {"Да", "Нет"}, mrNo},
        {TMsgDlgType::mtConfirmation, mbYesNoCancel, "Подтверждение", {"Да", "Нет", "Отмена"}, mrCancel},
        {TMsgDlgType::mtConfirmation, mbOKCancel, "Подтверждение", {"OK", "Отмена"}, mrCancel},
    };
    for (const auto& c : cases) {
        const TMessageBox box = MakeMessageBox("text", c.type, c.buttons);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(Captions(box), c.captions) << c.title;
        EXPECT_EQ(box.escapeResult, c.escape) << c.title;
    }
    // The plain message carries the application's title and no icon.
    Headless ui;
    Application().Title = "ZOLT Setup";
    // The answer carries a text filter, so it only matches a box whose text contains kv.ini, as
    // the shown message does.
    ui.Answer(mrOk, "kv.ini");
    ShowMessage("Ошибка при втором доступе к файлу kv.ini.");
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].title, "ZOLT Setup");
    EXPECT_EQ(Captions(ui.Boxes()[0]), std::vector<std::string>{"OK"});
    const TMessageForm plain(ui.Boxes()[0]);
    EXPECT_FALSE(plain.Image.Visible);
    // With no icon, the text starts where an error box's icon would, at the image's left edge.
    EXPECT_EQ(plain.Message.Left, TMessageForm(MakeMessageBox("", TMsgDlgType::mtError, mbOK)).Image.Left);

    // The buttons carry their results in caption order: Yes first, then No.
    const TMessageBox yesNo = MakeMessageBox("", TMsgDlgType::mtConfirmation, mbYesNo);
    EXPECT_EQ(yesNo.buttons[0].result, mrYes);
    EXPECT_EQ(yesNo.buttons[1].result, mrNo);
}

TEST(MessageBoxes, ScriptAnswersInOrderAndRecordsEachBox) {
    Headless ui;
    // Answers are used in order; the second one also requires the box text to contain the given
    // word.
    ui.Answer(mrRetry);
    ui.Answer(mrIgnore, "используется");
    EXPECT_EQ(MessageDlg("Файл занят", TMsgDlgType::mtWarning, mbRetryIgnore), mrRetry);
    EXPECT_EQ(MessageDlg("Файл используется", TMsgDlgType::mtWarning, mbRetryIgnore), mrIgnore);
    ASSERT_EQ(ui.Boxes().size(), 2u);
    EXPECT_EQ(ui.Boxes()[1].text, "Файл используется");
    EXPECT_EQ(ui.Boxes()[1].title, "Предупреждение");
    // Both answers were consumed and none failed, so nothing is left over.
    EXPECT_TRUE(ui.Failures().empty());
    EXPECT_TRUE(ui.Unused().empty());
}

TEST(MessageBoxes, WhatTheScriptDidNotExpectFailsWithTheText) {
    const struct {
        const char* what;
        void (*script)(Headless&);
        const char* failure;   // part of the failure message (UTF-8)
    } cases[] = {
        {"no answer", [](Headless&) {}, "Unexpected message box: Каталог закрыт"},
        {"other text", [](Headless& ui) { ui.Answer(mrOk, "Диск"); }, "expected one with \"Диск\""},
        {"no such button", [](Headless& ui) { ui.Answer(mrRetry); }, "no button for the scripted answer 4"},
    };
    for (const auto& c : cases) {
        Headless ui;
        c.script(ui);
        try {
            MessageDlg("Каталог закрыт", TMsgDlgType::mtError, mbOK);
            // Reached only if MessageDlg returned normally; every case expects it to throw.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const ScriptFailure& f) {
            // Failure messages are UTF-8 for the test's output.
            EXPECT_NE(f.message.find(plat::Cp1251ToUtf8(c.failure)), std::string::npos) << c.what << ": " << f.message;
        }
        // Besides being thrown, the failure is recorded on the Headless object exactly once per
        // case.
        EXPECT_EQ(ui.Failures().size(), 1u) << c.what;
    }
}

TEST(MessageBoxes, UnusedScriptEntriesAreReported) {
    Headless ui;
    ui.Answer(mrYes);
    ui.ChooseDirectory("C:\\x");
    ui.CancelFile();
    // Each kind of unconsumed entry counts on its own: a box answer, a directory choice and a file
    // cancel.
    EXPECT_EQ(ui.Unused().size(), 3u);
}

// Scripted file answers are used in order: the first prompt gets the chosen path and the second
// gets nullopt for the cancel. Each prompt is recorded as a shown dialog with its kind and title.
TEST(OpenFileDialog, ScriptGivesTheFileOrCancel) {
    Headless ui;
    ui.ChooseFile("C:\\a.zip");
    ui.CancelFile();
    const char* filter = "Zip Files (*.ZIP)|*.zip|All Files (*.*)|*.*";
    EXPECT_EQ(PromptForFileName("Open a Zip File", filter, "C:\\"), "C:\\a.zip");
    EXPECT_EQ(PromptForFileName("Open a Zip File", filter, "C:\\"), std::nullopt);
    ASSERT_EQ(ui.Dialogs().size(), 2u);
    EXPECT_EQ(ui.Dialogs()[0].kind, TShownDialog::OpenFile);
    EXPECT_EQ(ui.Dialogs()[0].title, "Open a Zip File");
}

// The box a window system draws with the model: every button with its
// caption and result, Esc and the close box giving the escape answer, and
// long lines wrapped inside a bounded width.
TEST(MessageBoxes, DrawnBoxHasTheButtonsAndWrapsLongText) {
    Headless ui;
    const std::string longLine(400, 'x');
    // A 400-character line with no spaces, then a second line after CRLF. The form must wrap it
    // within 480 pixels, so the text grows taller than three lines.
    TMessageForm form(MakeMessageBox(longLine + "\r\nend", TMsgDlgType::mtWarning, mbRetryIgnore));
    ASSERT_EQ(form.Buttons.size(), 2u);
    EXPECT_EQ(form.Buttons[0]->Caption, "Повтор");
    // Retry is the default button and Ignore the cancel button, which matches mrIgnore as this
    // box's escape answer.
    EXPECT_TRUE(form.Buttons[0]->Default);
    EXPECT_TRUE(form.Buttons[1]->Cancel);
    EXPECT_EQ(form.Caption, "Предупреждение");
    EXPECT_LE(form.Message.Width, 480);
    EXPECT_GT(form.Message.Height, 3 * MeasureLineHeight(form));
    // The buttons fit inside the client area and sit below the message.
    EXPECT_LE(form.Buttons[1]->Left + form.Buttons[1]->Width, form.ClientWidth);
    EXPECT_GE(form.Buttons[0]->Top, form.Message.Top + form.Message.Height);

    // The handler presses Esc, which yields the box's escape result; the close box on a Yes/No box
    // likewise yields its escape result, mrNo.
    ui.OnModal<TMessageForm>([&](TMessageForm& f) { ui.Key(f, vkEscape); });
    EXPECT_EQ(Application().ShowModalBox(form), mrIgnore);
    TMessageForm yesNo(MakeMessageBox("?", TMsgDlgType::mtConfirmation, mbYesNo));
    ui.OnModal<TMessageForm>([&](TMessageForm& f) { ui.CloseBox(f); });
    EXPECT_EQ(Application().ShowModalBox(yesNo), mrNo);
}

}  // namespace

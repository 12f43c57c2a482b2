/*
 * These tests drive the installer's main form, TInstF1, headlessly on mapped drives. Start lays
 * out D:\Dist with an archive stamped with a fixed DOS time and with optional readme, license and
 * script files, then creates the form from D:\Dist\setup.exe. The ui::Headless member replays
 * queued answers, modal handlers and directory choices, and it records the boxes, dialogs and
 * forms shown. Each answer or handler must be queued before the action that raises it. TearDown
 * turns the recorded failures, and any queued entries left unused, into test failures.
 */
#include <gtest/gtest.h>

#include <functional>

#include "installer/forms/inst_f1.h"
#include "installer/messages.h"
#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_gtest.h"
#include "tests/common/mapped_drives.h"

using namespace installer;

namespace {

// 6 December 2026, noon.
constexpr uint32_t kArchiveTime = ((2026u - 1980) << 25) | (12u << 21) | (6u << 16) | (12u << 11);

// What Start writes into D:\Dist. A null text leaves that file out, and archive = false leaves out
// setup.dat.
struct Package {
    bool archive = true;
    const char* readme = nullptr;
    const char* license = nullptr;
    const char* script = nullptr;
};

class InstallerWindow : public test_support::MappedDrives {
protected:
    // Headless failures are reported before the base class removes the drive mapping, so the
    // recorded state is still whole when it is read.
    void TearDown() override {
        for (const std::string& f : ui.Failures()) ADD_FAILURE() << f;
        // Input still queued when the installer ended itself can never be taken.
        if (!ui::Application().Terminated())
            for (const std::string& u : ui.Unused()) ADD_FAILURE() << "Script entry never used: " << u;
        MappedDrives::TearDown();
    }

    // The files are written before the form is created, because creation reads them. The archive
    // time becomes the version date, the script may replace the install directory, and the text
    // files decide which buttons are visible.
    TInstF1& Start(const Package& package = {}) {
        EXPECT_TRUE(plat::CreateDirectoryPath("C:\\Program Files"));
        EXPECT_TRUE(plat::CreateDirectoryPath("D:\\Dist"));
        if (package.archive) {
            EXPECT_TRUE(plat::WriteWholeFile("D:\\Dist\\setup.dat", "PK"));
            // kArchiveTime is what the form later shows as "Версия от 06.12.2026".
            EXPECT_TRUE(plat::SetFileDosTime("D:\\Dist\\setup.dat", kArchiveTime));
        }
        const std::pair<const char*, const char*> texts[] = {
            {"D:\\Dist\\readme.txt", package.readme},
            {"D:\\Dist\\license.txt", package.license},
            {"D:\\Dist\\setup.ini", package.script},
        };
        // Only non-null texts are written, so a file left by an earlier Start stays unless it is
        // deleted.
        for (const auto& [path, text] : texts)
            if (text) {
                EXPECT_TRUE(plat::WriteWholeFile(path, text));
            }
        // Every companion file is named from this executable path: setup.dat, setup.ini and
        // readme.txt in D:\Dist.
        return ui::Application().CreateForm<TInstF1>("D:\\Dist\\setup.exe");
    }

    // Shows the form through the application's Dispatch. Tests that check what showing starts,
    // such as Timer1 for AutoRun, call this first.
    void Show(TInstF1& f) {
        ui::Application().Dispatch([&] { f.Show(); });
    }

    // The copying phase runs by itself once its window is up; `atShow` sees
    // the window before the phase does anything. The stand-in archive here
    // cannot be read, so the phase ends with its read error.
    void ExpectCopyingWindow(std::function<void(TInstF3&)> atShow = [](TInstF3&) {}) {
        // The handler and the OK answer for the read-error box are queued together, so the single
        // click that starts copying consumes both.
        ui.OnModal<TInstF3>(atShow);
        ui.Answer(ui::mrOk, "Ошибка при чтении данных. Вероятно, испорчен файл setup.dat.");
    }

    // Searches the record for a modal InstF3, the copying window. The refusal tests use it to
    // prove that copying never began.
    bool CopyingWindowShown() const {
        for (const ui::TShownForm& shown : ui.FormsShown())
            if (shown.name == "InstF3" && shown.modal) return true;
        return false;
    }

    ui::Headless ui;
};

}  // namespace

// Everything checked here is set at creation, before Show. The version date comes from the
// archive's DOS time, the sub-forms already exist, and Timer1 stays off without AutoRun.
TEST_F(InstallerWindow, CreationFillsTheWindowFromProfileArchiveAndScript) {
    TInstF1& f = Start({.readme = "r", .license = "l"});
    EXPECT_EQ(ui::Application().Title, "ZOLT Install");
    EXPECT_EQ(f.Caption, "ZOLT Install - Программа установки");
    EXPECT_EQ(f.Label1.Caption, "Vireo & Korvel Mini");
    EXPECT_EQ(f.Label2.Caption, f.Label1.Caption);
    // Label2 repeats Label1's caption, placed 2 px right of it and 1 px below.
    EXPECT_EQ(f.Label2.Left, f.Label1.Left + 2);
    EXPECT_EQ(f.Label2.Top, f.Label1.Top + 1);
    EXPECT_EQ(f.Label3.Caption, "Учебная система программирования с мини-версией задачника");
    EXPECT_EQ(f.Label6.Caption, "Версия от 06.12.2026 (freeware)");
    EXPECT_FALSE(f.Label4.Caption.empty());
    EXPECT_FALSE(f.Label7.Caption.empty());
    for (const ui::TLabel* l : {&f.Label1, &f.Label3, &f.Label4, &f.Label6, &f.Label7})
        EXPECT_EQ(l->Font.Color, ui::Rgb(0, 0, 192)) << l->Name;
    EXPECT_EQ(f.Label5.Caption, "Система будет установлена в следующем каталоге:");
    EXPECT_EQ(f.Edit1.Text, "C:\\Program Files\\ZOLT");
    // Edit1 starts 20 px after the end of Label5's text. Its width shrinks by the same shift, so
    // its right edge stays at 514.
    EXPECT_EQ(f.Edit1.Left, f.Label5.Left + f.Label5.TextWidth() + 20);
    EXPECT_EQ(f.Edit1.Left + f.Edit1.Width, 514);   // the right edge stays
    EXPECT_EQ(f.Button2.Caption, "Описание системы");
    EXPECT_TRUE(f.Button2.Visible);
    EXPECT_TRUE(f.Button3.Visible);
    // This prefix is what the copying window later puts before ": чтение данных...".
    EXPECT_EQ(f.session.profile.StatusPrefix, "Установка Vireo");
    ASSERT_NE(f.InstF2, nullptr);
    ASSERT_NE(f.InstF3, nullptr);
    ASSERT_NE(f.InstF4, nullptr);
    EXPECT_FALSE(f.Timer1.Enabled);
    EXPECT_FALSE(ui::Application().Terminated());
}

// %ProgramFilesDir% in the script's InstallDir is expanded against C:\Program Files and replaces
// the default C:\Program Files\ZOLT.
TEST_F(InstallerWindow, ScriptInstallDirReplacesTheDefault) {
    TInstF1& f = Start({.script = "[Main]\r\nInstallDir=%ProgramFilesDir%\\Tools\\ZOLT\r\n"});
    EXPECT_EQ(f.Edit1.Text, "C:\\Program Files\\Tools\\ZOLT");
}

// The OK answer is queued before Start because creation itself raises the error box. After it the
// form is minimized, the application is terminated and InstF2 is never created.
TEST_F(InstallerWindow, MissingArchiveEndsTheInstallerWithItsMessage) {
    ui.Answer(ui::mrOk);
    TInstF1& f = Start({.archive = false});
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].type, ui::TMsgDlgType::mtError);
    EXPECT_EQ(ui.Boxes()[0].text, "Не найден файл setup.dat.\r\nВыполнить установку системы Vireo невозможно.");
    EXPECT_EQ(f.WindowState, ui::TWindowState::wsMinimized);
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_EQ(f.InstF2, nullptr);
    ui::Application().Run();   // nothing is shown, nothing is asked
    // Because the application is terminated, TearDown skips the unused-entry check here.
    EXPECT_TRUE(ui.FormsShown().empty());
}

// Button2 follows readme.txt and Button3 follows license.txt. F1 opens the viewer on the readme if
// there is one, otherwise on the license. With neither file, no handler is queued and caption
// stays empty.
TEST_F(InstallerWindow, TextButtonsFollowTheTextFilesAndF1ShowsTheFirstOne) {
    struct Case {
        const char* readme;
        const char* license;
        bool button2, button3;
        const char* f1Caption;   // nullptr: F1 does nothing
    };
    const Case cases[] = {
        {"r", "l", true, true, "Описание системы [файл readme.txt]"},
        {nullptr, "l", false, true, "Лицензионное соглашение [файл license.txt]"},
        {"r", nullptr, true, false, "Описание системы [файл readme.txt]"},
        {nullptr, nullptr, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.readme ? "readme " : "") + (c.license ? "license" : ""));
        // Start writes only the non-null texts, so the previous case's files must go first.
        plat::DeleteFile("D:\\Dist\\readme.txt");
        plat::DeleteFile("D:\\Dist\\license.txt");
        // Each case records into its own Headless, whose failures and leftovers are checked at the
        // end of the iteration.
        ui::Headless fresh;
        TInstF1& f = Start({.readme = c.readme, .license = c.license});
        EXPECT_EQ(f.Button2.Visible, c.button2);
        EXPECT_EQ(f.Button3.Visible, c.button3);
        // Without a readme, Button3 moves into Button2's place; otherwise the two keep different
        // positions.
        EXPECT_EQ(f.Button3.Left == f.Button2.Left, !c.readme);
        Show(f);
        std::string caption;
        if (c.f1Caption)
            fresh.OnModal<TInstF2>([&](TInstF2& v) {
                caption = v.Caption;
                // Escape closes the viewer, which lets the F1 key press return.
                fresh.Key(v, ui::vkEscape);
            });
        fresh.Key(f, ui::vkF1);
        EXPECT_EQ(caption, c.f1Caption ? c.f1Caption : "");
        EXPECT_TRUE(fresh.Failures().empty());
        EXPECT_TRUE(fresh.Unused().empty());
    }
}

// Each refusal shows an error box titled "Ошибка" and leaves the form open with no copying window.
// The trailing backslash of "D:\file\ZOLT\" is gone from the message. A previous installation's
// marker is refused with a warning before any directory is created.
TEST_F(InstallerWindow, InstallButtonRefusalsKeepTheWindowOpen) {
    TInstF1& f = Start();
    Show(f);
    ASSERT_TRUE(plat::WriteWholeFile("D:\\file", "x"));
    ASSERT_TRUE(plat::CreateDirectoryPath("D:\\Locked"));
    // Locking the probe file's path makes the write test inside D:\Locked fail, which gives the
    // not-writable message.
    plat::posix::LockPath("D:\\Locked\\$$tfile$.tmp");
    struct Case {
        const char* field;
        ui::TMsgDlgType type;
        const char* message;
    };
    const Case cases[] = {
        {"", ui::TMsgDlgType::mtError,
         "Не указан каталог для установки.\r\nВыберите каталог для установки системы."},
        {"D:\\file\\ZOLT\\", ui::TMsgDlgType::mtError,
         "Невозможно создать каталог \"D:\\file\\ZOLT\".\r\nВыберите другой каталог для установки системы."},
        {"D:\\Locked", ui::TMsgDlgType::mtError,
         "Каталог \"D:\\Locked\" закрыт на запись.\r\nВыберите другой каталог для установки системы."},
    };
    for (const Case& c : cases) {
        // One OK answer per case, queued before the click that raises the box.
        ui.Answer(ui::mrOk);
        ui.Type(f.Edit1, c.field);
        ui.Click(f.Button4);
        ASSERT_FALSE(ui.Boxes().empty());
        EXPECT_EQ(ui.Boxes().back().type, c.type) << c.field;
        EXPECT_EQ(ui.Boxes().back().title, "Ошибка") << c.field;
        EXPECT_EQ(ui.Boxes().back().text, c.message) << c.field;
    }
    EXPECT_FALSE(CopyingWindowShown());
    EXPECT_TRUE(f.Visible);

    // The marker lies under the default directory, yet it blocks an install to D:\Fresh. The check
    // runs before D:\Fresh is created, which is why that directory stays absent.
    ASSERT_TRUE(plat::CreateDirectoryPath("C:\\Program Files\\ZOLT\\UNINST.ZOLT"));
    ui.Answer(ui::mrOk);
    ui.Type(f.Edit1, "D:\\Fresh");
    ui.Click(f.Button4);
    EXPECT_EQ(ui.Boxes().back().type, ui::TMsgDlgType::mtWarning);
    EXPECT_EQ(ui.Boxes().back().text, messages::PreviousInstallation(f.session.profile));
    EXPECT_FALSE(plat::DirectoryExists("D:\\Fresh"));
    EXPECT_FALSE(CopyingWindowShown());
}

// Enter acts as Button4. The trailing backslash is trimmed, and the directory exists with its
// probe file already removed by the time the copying window appears. That window sits directly
// below the form, with the same outer width.
TEST_F(InstallerWindow, InstallButtonOpensTheCopyingWindowBelowThisOne) {
    TInstF1& f = Start({.script = "[ExcludeDir]\r\n1=Samples\r\n2=doc\r\n"});
    Show(f);
    ui.Type(f.Edit1, "D:\\Programs\\");
    ExpectCopyingWindow([&](TInstF3& copying) {
        // This runs when the copying window is shown, before copying does anything.
        EXPECT_TRUE(plat::DirectoryExists("D:\\Programs"));
        EXPECT_FALSE(plat::FileExists("D:\\Programs\\$$tfile$.tmp"));
        EXPECT_EQ(copying.Label1.Caption, "Установка Vireo: чтение данных...");
    });
    ui.Key(f, ui::vkReturn);   // Enter presses the install button
    EXPECT_TRUE(CopyingWindowShown());
    EXPECT_EQ(f.session.installDir, "D:\\Programs");
    // Script exclusions are stored upper-cased, in their script order.
    EXPECT_EQ(f.session.exclusionList, (std::vector<std::string>{"SAMPLES", "DOC"}));
    const TInstF3& copying = *f.InstF3;
    EXPECT_EQ(copying.Left, f.Left);
    EXPECT_EQ(copying.Top, f.Top + f.OuterHeight());
    EXPECT_EQ(copying.OuterWidth(), f.OuterWidth());
    EXPECT_EQ(copying.ProgressBar1.Left, 5);
    // The progress bar keeps a 5 px margin on each side of the client area.
    EXPECT_EQ(copying.ProgressBar1.Width, copying.ClientWidth - 10);
}

// Showing enables Timer1, and after 200 ms of idle time it presses install once. Here install
// fails because D:\file is a file, which is written after Start has read the script. The timer is
// then off, so more idle time raises no second box.
TEST_F(InstallerWindow, AutoRunPressesInstallAfter200msAndAFailureLeavesTheWindow) {
    TInstF1& f = Start({.script = "[Main]\r\nAutoRun=1\r\nInstallDir=D:\\file\\x\r\n"});
    ASSERT_TRUE(plat::WriteWholeFile("D:\\file", "x"));
    Show(f);
    EXPECT_TRUE(f.Timer1.Enabled);
    ui.Idle(199);
    EXPECT_TRUE(ui.Boxes().empty());
    // The answer is queued only now, so the check at 199 ms proves that no box came earlier.
    ui.Answer(ui::mrOk, "Невозможно создать каталог \"D:\\file\\x\"");
    ui.Idle(1);
    EXPECT_EQ(ui.Boxes().size(), 1u);
    EXPECT_FALSE(f.Timer1.Enabled);
    ui.Idle(1000);   // one shot only
    EXPECT_EQ(ui.Boxes().size(), 1u);
    EXPECT_TRUE(f.Visible);
}

// Escape, Button5 and the close box all ask the same confirmation. No keeps the form and the
// application alive, giving three boxes. Yes hides the form and terminates the application.
TEST_F(InstallerWindow, CloseQuestionOnEscExitAndCloseBox) {
    TInstF1& f = Start();
    Show(f);
    const std::string question = "Вы хотите выйти из программы,\r\nне выполнив установку системы?";
    ui.Answer(ui::mrNo, question);
    ui.Key(f, ui::vkEscape);
    ui.Answer(ui::mrNo, question);
    ui.Click(f.Button5);
    ui.Answer(ui::mrNo, question);
    ui.CloseBox(f);
    EXPECT_TRUE(f.Visible);
    EXPECT_FALSE(ui::Application().Terminated());
    ASSERT_EQ(ui.Boxes().size(), 3u);
    EXPECT_EQ(ui.Boxes()[0].type, ui::TMsgDlgType::mtConfirmation);

    ui.Answer(ui::mrYes, question);
    ui.Key(f, ui::vkEscape);
    EXPECT_FALSE(f.Visible);
    EXPECT_TRUE(ui::Application().Terminated());
}

// The first browse starts at C:\Program Files because the field's directory does not exist. After
// the directory is created, the browse starts at the field. Cancel leaves the text as it was.
TEST_F(InstallerWindow, BrowseStartsAtTheFieldOrProgramFilesAndCancelKeepsTheText) {
    TInstF1& f = Start();
    Show(f);
    // A directory that does not exist is asked about; No keeps the chooser open.
    ui.ChooseDirectory("D:\\Nope");
    ui.Answer(ui::mrNo, "Указанный каталог не существует. Создать его?");
    ui.ChooseDirectory("D:\\Chosen");
    ui.Answer(ui::mrYes, "Указанный каталог не существует. Создать его?");
    ui.Click(f.Button1);   // C:\Program Files\ZOLT does not exist yet
    EXPECT_EQ(f.Edit1.Text, "D:\\Chosen");
    EXPECT_FALSE(plat::DirectoryExists("D:\\Chosen"));   // the chooser creates nothing
    // Now the field names an existing directory, so the next browse starts there.
    ASSERT_TRUE(plat::CreateDirectoryPath("D:\\Chosen"));
    ui.CancelDirectory();
    ui.Click(f.Button1);
    EXPECT_EQ(f.Edit1.Text, "D:\\Chosen");
    ASSERT_EQ(ui.Dialogs().size(), 2u);
    EXPECT_EQ(ui.Dialogs()[0].startDir, "C:\\Program Files");
    EXPECT_EQ(ui.Dialogs()[1].startDir, "D:\\Chosen");
    EXPECT_EQ(ui.Dialogs()[0].title, "Выбор каталога");
}

// Fill checks each item whose folder is not in the script's exclusions, and the comparison ignores
// case: Samples is checked, Doc (excluded as DOC) is not. Cancel in the chooser aborts the install
// without any box. OK is enabled only while some item is checked.
TEST_F(InstallerWindow, ComponentChooserDecidesTheExclusionList) {
    TInstF1& f = Start({.script = "[ExcludeDir]\r\n1=DOC\r\n2=Extra\r\n"});
    ComponentTable& table = f.session.profile.Components;
    table.Caption = "Компоненты";
    table.Explanation = "Выберите компоненты";
    table.ListHeight = 100;
    table.Items = {{"Примеры", "Samples"}, {"Документация", "Doc"}};
    f.InstF4->Fill(table, f.session.script.ExcludeDirs);
    EXPECT_EQ(f.InstF4->Checks(), (std::vector<bool>{true, false}));
    Show(f);
    ui.Type(f.Edit1, "D:\\T");

    // Button2 of the chooser cancels, so no copying follows.
    ui.OnModal<TInstF4>([&](TInstF4& c) { ui.Click(c.Button2); });
    ui.Click(f.Button4);
    EXPECT_FALSE(CopyingWindowShown());
    EXPECT_TRUE(ui.Boxes().empty());

    ui.OnModal<TInstF4>([&](TInstF4& c) {
        ui.Toggle(c.CheckListBox1, 0);
        EXPECT_FALSE(c.Button1.Enabled);   // nothing checked
        ui.Toggle(c.CheckListBox1, 1);
        EXPECT_TRUE(c.Button1.Enabled);
        ui.Click(c.Button1);
    });
    ExpectCopyingWindow();
    ui.Click(f.Button4);
    EXPECT_TRUE(CopyingWindowShown());
    // Samples, unchecked, is added; Doc, checked, is dropped; Extra, which names no item, stays
    // from the script. All of them are upper-cased.
    EXPECT_EQ(f.session.exclusionList, (std::vector<std::string>{"SAMPLES", "EXTRA"}));
}

TEST_F(InstallerWindow, ViewerShowsTheReflowedText) {
    TInstF1& f = Start({.readme = "Line one\r\ncontinues\r\n\r\n- item\r\n  more\r\nCopyright 2026\r\n"});
    Show(f);
    std::vector<std::string> lines;
    ui.OnModal<TInstF2>([&](TInstF2& v) {
        lines = v.Memo1.Lines;
        EXPECT_TRUE(v.Memo1.Focused());
        EXPECT_EQ(v.Memo1.SelStart, 0);
        ui.Click(v.Button1);
    });
    ui.Click(f.Button2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Line one continues", "", "- item more", "Copyright 2026"}));
}

TEST_F(InstallerWindow, UnreadableTextIsReportedAndNotShown) {
    TInstF1& f = Start({.readme = "text"});
    Show(f);
    // Clearing first makes FailFileOpAt count from the click.
    plat::posix::ResetFileFaults();
    // The existence test passes; the read that follows fails.
    plat::posix::FailFileOpAt(2);
    ui.Answer(ui::mrOk, "Ошибка чтения файла D:\\Dist\\readme.txt.");
    ui.Click(f.Button2);
    // Faults are cleared before TearDown touches files.
    plat::posix::ResetFileFaults();
    EXPECT_EQ(ui.Boxes().back().type, ui::TMsgDlgType::mtError);
    for (const ui::TShownForm& shown : ui.FormsShown()) EXPECT_NE(shown.name, "InstF2");
}

/*
 * Drives the setup window TForm1 through a headless UI. The ui::Headless object holds scripted
 * message-box answers, directory choices and handlers for modal forms, and it records every box,
 * dialog and shown form. Start creates the window from a StartupInfo naming ZOLTSetup.exe in the
 * program directory, attaches the about window and the owner dialog, and shows the window unless
 * start-up already ended. Tests then press keys or click buttons and check captions, colours,
 * focus, files, registry keys and shortcuts. Teardown requires that no UI failure was recorded and
 * that every scripted answer was used.
 */
#include "setup/forms/setup_form.h"

#include <gtest/gtest.h>

#include "platform/ini.h"
#include "platform/posix/test_hooks.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/ui/headless.h"
#include "setup/forms/about_form.h"
#include "setup/forms/owner_dialog.h"
#include "setup/oem_text.h"
#include "setup/results_file.h"
#include "setup/texts.h"
#include "tests/common/scratch_dir.h"

namespace {

namespace texts = setup::texts;
using setup::TForm1;
using setup::TForm3;
using setup::TForm4;
using test_support::ScratchDir;

// Builds one 79-byte results record: a length byte of 78, then the text padded with spaces to 78,
// or cut to 78 if it is longer.
std::string Record(const std::string& text) {
    std::string padded = text;
    padded.resize(78, ' ');
    return static_cast<char>(78) + padded;
}

class SetupFormTest : public ::testing::Test {
protected:
    // A second scratch tree, built with Drives::Map and held for the whole test.
    ScratchDir drives{test_support::Drives::Map};
    ScratchDir tree;
    ui::Headless ui;

    // The program directory holds both files that start-up checks for, so every test that does not
    // remove one gets past them.
    void SetUp() override {
        tree.Write("prog/Vireo.exe", "exe");
        tree.Write("prog/loadzolt.dat", "marker");
        tree.MakeDir("work");
    }
    // Unlocks any path a test locked, even after a failed expectation, and checks that every
    // Answer, ChooseDirectory or OnModal a test queued was consumed. An unneeded scripted answer
    // therefore fails the test.
    void TearDown() override {
        plat::posix::UnlockAllPaths();
        EXPECT_TRUE(ui.Failures().empty()) << ::testing::PrintToString(ui.Failures());
        EXPECT_TRUE(ui.Unused().empty()) << ::testing::PrintToString(ui.Unused());
    }
    std::string Prog() const { return tree / "prog" + "\\"; }
    std::string Work() const { return tree / "work"; }
    void StoreWorkDir(const std::string& dir) const {
        plat::IniWriteString(Prog() + "KV.INI", "Work Directory", "Path", dir);
    }

    // Mirrors the program's own start: the window is built first and is shown only if its
    // constructor did not end start-up.
    TForm1& Start(std::vector<std::string> args = {}) {
        auto& app = ui::Application();
        TForm1& form = app.CreateForm<TForm1>(setup::StartupInfo{Prog() + "ZOLTSetup.exe", std::move(args)});
        form.AboutForm = &app.CreateForm<TForm3>();
        form.OwnerDialog = &app.CreateForm<TForm4>();
        if (!form.EndedAtStartup()) form.Show();   // as the message loop does
        return form;
    }
    // Joins the class name and message into the full text of the start-up error box.
    std::string StartupError(const std::string& className, const std::string& message) const {
        return texts::kStartupErrorHead + className + texts::kStartupErrorDiagnosis + message +
               texts::kStartupErrorTail;
    }
};

// Removing either the executable or the marker ends start-up with exactly one error box carrying
// that file's message and terminates the application. No KV.INI is written.
TEST_F(SetupFormTest, MissingProgramFilesEndStartupWithTheirMessage) {
    struct Case {
        const char* missing;
        const char* message;
    };
    for (const Case c : {Case{"prog/Vireo.exe", texts::kNoEnvironmentExe}, Case{"prog/loadzolt.dat", texts::kNoMarker}}) {
        ScratchDir fresh;
        fresh.Write("prog/Vireo.exe", "exe");
        fresh.Write("prog/loadzolt.dat", "marker");
        std::filesystem::remove(fresh.Host(c.missing));
        // Each case has its own session and tree, so the fixture's ui object stays unused and its
        // teardown checks still pass.
        ui::Headless session;
        session.Answer(ui::mrOk, c.message);
        TForm1& form = ui::Application().CreateForm<TForm1>(
            setup::StartupInfo{fresh / "prog\\ZOLTSetup.exe", {}});
        EXPECT_TRUE(form.EndedAtStartup());
        EXPECT_TRUE(ui::Application().Terminated());
        ASSERT_EQ(session.Boxes().size(), 1u);
        EXPECT_EQ(session.Boxes()[0].text, c.message);
        EXPECT_EQ(session.Boxes()[0].type, ui::TMsgDlgType::mtError);
        EXPECT_FALSE(fresh.Exists("prog/KV.INI"));
    }
}

// Start-up tries to create Results.vro in the program directory. When that fails, it shows the
// generic start-up error box, naming the exception class and the path.
TEST_F(SetupFormTest, UnwritableEnvironmentResultsFileGivesTheStartupErrorBox) {
    // A directory in place of the results file cannot be created, as on a read-only medium.
    tree.MakeDir("prog/Results.vro");
    const std::string path = Prog() + "Results.vro";
    // Scripted answers are matched by text the box contains, here the exception class name.
    ui.Answer(ui::mrOk, "EInOutError");
    TForm1& form = Start();
    EXPECT_TRUE(form.EndedAtStartup());
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, StartupError("EInOutError", "Cannot create file \"" + path + "\""));
}

// On a first start, the working-directory page is active with its tab hidden, and the status
// appears in red. Delete stays disabled until a directory exists, and focus is on the button that
// chooses one.
TEST_F(SetupFormTest, FirstStartShowsTheWindowWithoutWorkingDirectory) {
    TForm1& form = Start();
    EXPECT_FALSE(form.EndedAtStartup());
    EXPECT_EQ(form.Caption, texts::kFormCaption);
    EXPECT_EQ(ui::Application().Title, texts::kAppTitle);
    EXPECT_EQ(form.Panel7.Caption, texts::kPageCaption);
    EXPECT_EQ(form.PageControl1.ActivePage, &form.TabSheet3);
    EXPECT_FALSE(form.TabSheet3.TabVisible);
    EXPECT_FALSE(form.Button24.Visible);
    EXPECT_FALSE(form.Button25.Visible);
    EXPECT_EQ(form.Label21.Caption, texts::kResultsLabel);
    EXPECT_EQ(form.Label12.Caption, texts::kStatusNoDir);
    EXPECT_EQ(form.Label12.Font.Color, ui::clRed);
    EXPECT_EQ(form.Edit6.Text, "");
    EXPECT_EQ(form.Button13.Caption, texts::kDetermine);
    EXPECT_FALSE(form.Button14.Enabled);
    EXPECT_EQ(form.Button26.Caption, texts::kExit);
    EXPECT_EQ(form.ActiveControl, &form.Button13);
    // The environment was found beside the program and prepared.
    EXPECT_EQ(form.settings().exePath, Prog() + "Vireo.exe");
    EXPECT_EQ(tree.Read("prog/Results.vro").size(), 3u * 79);
    EXPECT_EQ(plat::RegReadString(plat::RegRoot::ClassesRoot, "pas\\Shell\\Open\\command", "").value_or(""),
              "\"" + Prog() + "Vireo.exe\" \"%1\"");
}

TEST_F(SetupFormTest, PageStatesShowTheirTextsColoursAndCaptions) {
    // The results file is written before start, so the stored directory is valid on showing and
    // its header gets completed with the OEM-converted owner and the ZOLT1 code.
    setup::WriteNewResultsFile(Work() + "\\", "Ёжиков", "", Prog());
    StoreWorkDir(Work());
    TForm1& form = Start();
    // Valid: the header is completed and the shortcut made.
    EXPECT_EQ(form.Edit6.Text, Work());
    EXPECT_EQ(form.Button13.Caption, texts::kChange);
    EXPECT_EQ(form.StaticText4.Caption, "Ёжиков");
    EXPECT_EQ(form.StaticText4.Font.Color, ui::clWindowText);
    EXPECT_EQ(form.Label12.Caption, texts::kStatusValid);
    EXPECT_EQ(form.Label12.Font.Color, ui::clWindowText);
    EXPECT_EQ(form.Button14.Caption, texts::kDelete);
    EXPECT_EQ(form.Button26.Caption, texts::kDone);
    EXPECT_EQ(form.ActiveControl, &form.Button13);
    EXPECT_EQ(tree.Read("work/Results.vro").substr(0, 79), Record(setup::AnsiToOem("Ёжиков|10ZOLT1")));
    const auto link = plat::ReadShortcut(Work() + "\\Vireo.lnk");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, Prog() + "Vireo.exe");

    // Damaged: a file of two records.
    tree.Write("work/Results.vro", Record("A") + Record("B"));
    form.UpdateWorkDirStatus();
    EXPECT_EQ(form.Label12.Caption, texts::kStatusDamaged);
    EXPECT_EQ(form.Label12.Font.Color, ui::clRed);
    EXPECT_EQ(form.StaticText4.Font.Color, ui::clRed);
    EXPECT_EQ(form.Button14.Caption, texts::kDelete);
    EXPECT_EQ(form.Button26.Caption, texts::kExit);
    // Re-entering the page with a damaged file puts focus on Delete.
    form.PageControl1Change();
    EXPECT_EQ(form.ActiveControl, &form.Button14);

    // No results file.
    std::filesystem::remove(tree.Host("work/Results.vro"));
    form.UpdateWorkDirStatus();
    EXPECT_EQ(form.Label12.Caption, texts::kStatusNoResults);
    EXPECT_EQ(form.Label12.Font.Color, ui::clRed);
    EXPECT_EQ(form.Button14.Caption, texts::kCreate);
    EXPECT_EQ(form.Button26.Caption, texts::kExit);

    // The directory vanished.
    std::filesystem::remove_all(tree.Host("work"));
    form.UpdateWorkDirStatus();
    EXPECT_EQ(form.Label12.Caption, texts::kStatusNoDir);
    EXPECT_EQ(form.Edit6.Text, "");
    EXPECT_EQ(form.settings().workDir, "");
}

// Showing the window with a stored directory that lacks a results file creates one, owned by the
// current user name and carrying code ZOLT1. Leaving the page turns Done back into Exit.
TEST_F(SetupFormTest, ShowingTheWindowGivesTheStoredDirectoryAResultsFile) {
    StoreWorkDir(Work());
    TForm1& form = Start();
    EXPECT_EQ(form.Label12.Caption, texts::kStatusValid);
    EXPECT_EQ(form.Button26.Caption, texts::kDone);
    setup::ResultsHeader header;
    ASSERT_EQ(setup::ReadResultsHeader(Work(), header), setup::rsOk);
    EXPECT_EQ(header.ownerName, form.settings().userName);
    EXPECT_EQ(header.envCode, "ZOLT1");
    form.TabSheet3Exit();
    EXPECT_EQ(form.Button26.Caption, texts::kExit);
}

// F5 and Button13 both open the directory prompt. A cancelled prompt changes nothing. A path that
// cannot be created is offered for creation, then reported and not stored.
TEST_F(SetupFormTest, ChoosingADirectory) {
    tree.Write("file.txt", "x");
    TForm1& form = Start();
    ui.CancelDirectory();
    ui.Key(form, ui::vkF5);
    EXPECT_EQ(form.Edit6.Text, "");

    // A path below a regular file can never be created.
    const std::string impossible = tree / "file.txt\\sub";
    ui.ChooseDirectory(impossible);
    ui.Answer(ui::mrYes, "Создать его?");
    ui.Answer(ui::mrOk, "нельзя создать");
    ui.Click(form.Button13);
    EXPECT_EQ(ui.Boxes().back().text, "Каталог \"" + impossible + "\" нельзя создать.");
    EXPECT_EQ(form.settings().workDir, "");

    // The trailing backslash is dropped before the path is stored, and choosing a directory alone
    // does not create a results file.
    ui.ChooseDirectory(Work() + "\\");   // typed with a trailing backslash
    ui.Click(form.Button13);
    EXPECT_EQ(form.settings().workDir, Work());
    EXPECT_EQ(form.Label12.Caption, texts::kStatusNoResults);
    EXPECT_EQ(form.Button26.Caption, texts::kExit);
    EXPECT_FALSE(tree.Exists("work/Results.vro"));

    ui.CancelDirectory();
    ui.Click(form.Button13);
    // Four prompts were opened in total. The first starts at the first drive root, and once a
    // directory is set the prompt starts there.
    ASSERT_EQ(ui.Dialogs().size(), 4u);
    EXPECT_EQ(ui.Dialogs()[0].startDir, "C:\\");   // the first drive root
    EXPECT_EQ(ui.Dialogs()[3].startDir, Work());   // "Сменить" starts at the working directory
}

// Queues a directory answer, then clicks the button that opens the prompt.
TForm1& ChooseWorkDir(ui::Headless& ui, TForm1& form, const std::string& dir) {
    ui.ChooseDirectory(dir);
    ui.Click(form.Button13);
    return form;
}

// The owner dialog opens pre-filled with the user name. An empty field disables OK, and
// surrounding spaces are trimmed before the name is stored and written into the header.
TEST_F(SetupFormTest, CreatingTheResultsFileThroughTheDialog) {
    TForm1& form = ChooseWorkDir(ui, Start(), Work());
    // The handler runs when the owner dialog is shown modally.
    ui.OnModal<TForm4>([&](TForm4& d) {
        EXPECT_EQ(d.Edit1.Text, form.settings().userName);
        ui.Type(d.Edit1, "");
        EXPECT_FALSE(d.Button1.Enabled);
        ui.Type(d.Edit1, "  Ёлкин Пётр  ");
        EXPECT_TRUE(d.Button1.Enabled);
        ui.Click(d.Button1);
    });
    ui.Key(form, ui::vkF6);
    EXPECT_EQ(form.settings().lastOwnerName, "Ёлкин Пётр");
    EXPECT_EQ(tree.Read("work/Results.vro").substr(0, 79), Record(setup::AnsiToOem("Ёлкин Пётр|10ZOLT1")));
    EXPECT_EQ(form.StaticText4.Caption, "Ёлкин Пётр");
    EXPECT_EQ(form.Label12.Caption, texts::kStatusValid);
}

// The student's way: mouse clicks on the bottom panel's buttons and Tab
// presses never take the focus off the page, so the page's entry (which
// gives a directory without one a results file) does not run again.
TEST_F(SetupFormTest, ClicksOnTheBottomPanelAndTabKeepThePage) {
    // Closing the about window and tabbing cycles through Delete, the edit box and the choose
    // button. No results file appears, because the page's entry, which would create one, does not
    // run again.
    TForm1& form = ChooseWorkDir(ui, Start(), Work());
    ui.OnModal<TForm3>([&](TForm3& about) { ui.Click(about.Button1); });
    ui.Click(form.Button1);
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        ui.Key(form, ui::vkTab);
        visited.push_back(form.FocusedControl()->Name);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Button14", "Edit6", "Button13", "Button14"}));
    EXPECT_FALSE(tree.Exists("work/Results.vro"));
    EXPECT_EQ(form.Button14.Caption, texts::kCreate);

    ui.OnModal<TForm4>([&](TForm4& d) {
        ui.Type(d.Edit1, "Петров Иван");
        ui.Click(d.Button1);
    });
    // Creating through Delete/Create writes all three records. The second record holds the program
    // directory, converted to OEM.
    ui.Click(form.Button14);
    const std::string bytes = tree.Read("work/Results.vro");
    ASSERT_EQ(bytes.size(), 3u * 79);
    EXPECT_EQ(bytes.substr(0, 79), Record(setup::AnsiToOem("Петров Иван|10ZOLT1")));
    // Record 2: the program directory (natively its own short form), in code page 866.
    EXPECT_EQ(bytes.substr(79, 79), Record(setup::AnsiToOem(tree / "prog")));
}

// The about window, whether closed by its button or by Escape, leaves Done in place and returns
// focus to the control that held it.
TEST_F(SetupFormTest, DoneStaysAfterTheAboutWindow) {
    StoreWorkDir(Work());
    TForm1& form = Start();
    ASSERT_EQ(form.Button26.Caption, texts::kDone);
    const ui::TControl* focused = form.FocusedControl();
    ui.OnModal<TForm3>([&](TForm3& about) { ui.Click(about.Button1); });
    ui.Click(form.Button1);
    ui.OnModal<TForm3>([&](TForm3& about) { ui.Key(about, ui::vkEscape); });
    ui.Key(form, ui::vkF1);
    EXPECT_EQ(form.Button26.Caption, texts::kDone);
    EXPECT_EQ(form.FocusedControl(), focused);
}

// Cancelling the owner dialog writes nothing. A name of only spaces keeps OK enabled and becomes
// an empty owner, giving a header of just "|10ZOLT1".
TEST_F(SetupFormTest, OwnerDialogWithOnlySpacesOrCancel) {
    TForm1& form = ChooseWorkDir(ui, Start(), Work());
    ui.OnModal<TForm4>([&](TForm4& d) { ui.Click(d.Button2); });
    ui.Click(form.Button14);
    EXPECT_FALSE(tree.Exists("work/Results.vro"));
    EXPECT_EQ(form.Label12.Caption, texts::kStatusNoResults);

    ui.OnModal<TForm4>([&](TForm4& d) {
        ui.Type(d.Edit1, "   ");
        EXPECT_TRUE(d.Button1.Enabled);
        ui.Click(d.Button1);
    });
    ui.Click(form.Button14);
    EXPECT_EQ(tree.Read("work/Results.vro").substr(0, 79), Record("|10ZOLT1"));
    EXPECT_EQ(form.Label12.Caption, texts::kStatusValid);
    EXPECT_EQ(form.StaticText4.Caption, "");
}

// Answering No keeps the file. A locked file produces the failure box and the caption stays
// Delete. A file set to owner-read only is still deleted, after which the caption becomes Create.
TEST_F(SetupFormTest, DeletingTheResultsFile) {
    setup::WriteNewResultsFile(Work() + "\\", "A", "", Prog());
    StoreWorkDir(Work());
    TForm1& form = Start();

    ui.Answer(ui::mrNo, texts::kDeleteQuestion);
    ui.Key(form, ui::vkF6);
    EXPECT_TRUE(tree.Exists("work/Results.vro"));

    plat::posix::LockPath(Work() + "\\Results.vro");
    ui.Answer(ui::mrYes, texts::kDeleteQuestion);
    ui.Answer(ui::mrOk, "удалить не удалось");
    ui.Click(form.Button14);
    EXPECT_EQ(ui.Boxes().back().text, texts::kDeleteFailed);
    EXPECT_EQ(form.Button14.Caption, texts::kDelete);
    plat::posix::UnlockAllPaths();

    std::filesystem::permissions(tree.Host("work/Results.vro"), std::filesystem::perms::owner_read);
    ui.Answer(ui::mrYes, texts::kDeleteQuestion);
    ui.Click(form.Button14);
    EXPECT_FALSE(tree.Exists("work/Results.vro"));
    EXPECT_EQ(form.Button14.Caption, texts::kCreate);
}

TEST_F(SetupFormTest, FastRunDoesTheStartupWorkAndSavesNothing) {
    tree.Write("shared/kv.ini", "[Work Directory]\r\nLabel=Shared\r\n");
    // The fast run receives the shared folder as its second argument. It imports the shared
    // kv.ini, registers .pas, and ends minimized, without boxes and without writing ZOLT.ini.
    TForm1& form = Start({"-fast", tree / "shared" + "\\"});
    EXPECT_TRUE(form.Fast());
    EXPECT_TRUE(form.EndedAtStartup());
    EXPECT_EQ(form.WindowState, ui::TWindowState::wsMinimized);
    EXPECT_EQ(form.settings().sharedDir, tree / "shared");
    EXPECT_EQ(form.settings().lastOwnerName, "Shared");
    EXPECT_EQ(tree.Read("prog/KV.INI"), tree.Read("shared/kv.ini"));
    EXPECT_FALSE(tree.Exists("prog/ZOLT.ini"));
    EXPECT_TRUE(plat::RegReadString(plat::RegRoot::ClassesRoot, ".pas", ""));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(SetupFormTest, ClosingSavesTheSettings) {
    // An executable path pointing at a missing file is stored first. Closing with Escape replaces
    // it with the executable found beside the program.
    plat::IniWriteString(Prog() + "KV.INI", "EXE files", "ZOLT1", tree / "gone\\Vireo.exe");
    StoreWorkDir(Work());
    TForm1& form = Start();
    ui.Key(form, ui::vkEscape);
    EXPECT_EQ(plat::IniReadString(Prog() + "KV.INI", "EXE files", "ZOLT1", ""), Prog() + "Vireo.exe");
    EXPECT_EQ(plat::IniReadString(Prog() + "KV.INI", "Packages", "ZOLT1", ""), "1");
    EXPECT_EQ(plat::IniReadString(Prog() + "KV.INI", "Work Directory", "Path", "?"), Work());
    EXPECT_EQ(plat::IniReadString(Prog() + "ZOLT.ini", "Common", "WorkDir", ""), Work() + "\\");
}

// Button12 follows both the samples list and the working directory: it is hidden with no samples,
// disabled without a working directory, and F7 does nothing in either state.
TEST_F(SetupFormTest, SamplesButtonFollowsTheListAndTheWorkingDirectory) {
    // No SAMPLES: hidden, and F7 does nothing.
    {
        TForm1& form = Start();
        EXPECT_FALSE(form.Button12.Visible);
        ui.Key(form, ui::vkF7);
    }
    // SAMPLES with files but no working directory: visible, disabled.
    {
        ui::Headless session;
        tree.Write("prog/SAMPLES/ONE.PAS", "one");
        TForm1& form = Start();
        EXPECT_TRUE(form.Button12.Visible);
        EXPECT_FALSE(form.Button12.Enabled);
        EXPECT_EQ(form.Button12.Caption, texts::kSamplesButton);
        session.Key(form, ui::vkF7);
        EXPECT_TRUE(session.Boxes().empty());
    }
    // An empty SAMPLES with a working directory: the second status update of start-up hides it.
    {
        ui::Headless session;
        std::filesystem::remove(tree.Host("prog/SAMPLES/ONE.PAS"));
        StoreWorkDir(Work());
        TForm1& form = Start();
        // With SAMPLES empty and a directory stored, the button ends up hidden.
        EXPECT_FALSE(form.Button12.Visible);
    }
}

// F7 asks before overwriting. Cancel copies nothing, while Yes copies the files and shows the
// report in an information box.
TEST_F(SetupFormTest, SamplesAreCopiedOnF7WithTheReport) {
    tree.Write("prog/SAMPLES/SUB/ONE.PAS", "one");
    StoreWorkDir(Work());
    TForm1& form = Start();
    ui.Answer(ui::mrCancel, texts::kSamplesOverwriteQuestion);
    ui.Key(form, ui::vkF7);
    EXPECT_FALSE(tree.Exists("work/SAMPLES"));

    ui.Answer(ui::mrYes, texts::kSamplesOverwriteQuestion);
    ui.Answer(ui::mrOk, "SUB\\ONE.PAS");
    ui.Key(form, ui::vkF7);
    EXPECT_EQ(ui.Boxes().back().text, std::string(texts::kSamplesListHead) + "SUB\\ONE.PAS.");
    EXPECT_EQ(ui.Boxes().back().type, ui::TMsgDlgType::mtInformation);
    EXPECT_EQ(tree.Read("work/SAMPLES/SUB/ONE.PAS"), "one");
}

TEST_F(SetupFormTest, F1ShowsTheAboutWindow) {
    TForm1& form = Start();
    // Started programs are cleared after start-up, so only the about window's launches are
    // counted.
    plat::posix::ClearStartedPrograms();
    ui.OnModal<TForm3>([&](TForm3& about) {
        EXPECT_NE(about.Label2.Caption.find("Vireo"), std::string::npos);
        ui.Click(about.Button2);
        ui.Click(about.Button3);
        ui.Click(about.Button1);
    });
    ui.Key(form, ui::vkF1);
    ASSERT_FALSE(ui.FormsShown().empty());
    // The about window was shown modally. Each of its two address buttons started a different
    // mailto: link.
    EXPECT_TRUE(ui.FormsShown().back().modal);
    // Each address opens the mail program through a mailto: link.
    const auto started = plat::posix::StartedPrograms();
    ASSERT_EQ(started.size(), 2u);
    for (const auto& program : started) EXPECT_TRUE(program.file.starts_with("mailto:")) << program.file;
    EXPECT_NE(started[0].file, started[1].file);
}

}  // namespace

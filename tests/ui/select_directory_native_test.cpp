// The directory chooser's rules on top of the script: the question for a
// directory that does not exist, "No" keeping the chooser open, and the
// creation of the missing levels.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/files.h"
#include "platform/posix/drive_map.h"
#include "platform/ui/headless_gtest.h"
#include "platform/ui/select_dir_form.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;

class DirectoryChooser : public HeadlessTest {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ui_dirs_XXXXXX";
        host_ = mkdtemp(tmpl);
        plat::posix::MapDrive('C', host_);
        std::filesystem::create_directories(host_ + "/Work/beta");
        std::filesystem::create_directories(host_ + "/Work/Alpha");
        std::ofstream(host_ + "/Work/notes.txt") << "x";
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        plat::posix::UnmapAllDrives();
        std::filesystem::remove_all(host_);
    }
    std::string host_;
};

TEST_F(DirectoryChooser, ExistingDirectoryIsTakenWithoutQuestion) {
    ui.ChooseDirectory("C:\\Work");
    EXPECT_EQ(SelectDirectory("C:\\"), "C:\\Work");
    ASSERT_EQ(ui.Dialogs().size(), 1u);
    EXPECT_EQ(ui.Dialogs()[0].title, "Выбор каталога");
    EXPECT_EQ(ui.Dialogs()[0].startDir, "C:\\");
}

TEST_F(DirectoryChooser, NoKeepsTheChooserOpenAndYesTakesTheNameWithoutCreatingIt) {
    ui.ChooseDirectory("C:\\New");
    ui.Answer(mrNo, "Указанный каталог не существует. Создать его?");
    ui.ChooseDirectory("C:\\Other\\Deep");
    ui.Answer(mrYes, "Создать его?");
    EXPECT_EQ(SelectDirectory("C:\\Work"), "C:\\Other\\Deep");
    EXPECT_EQ(ui.Dialogs().size(), 1u);   // one chooser, typed into twice
    EXPECT_EQ(ui.Boxes().at(0).type, TMsgDlgType::mtConfirmation);
    EXPECT_FALSE(plat::DirectoryExists("C:\\Other"));
}

TEST_F(DirectoryChooser, CreatingMakesEveryMissingLevel) {
    ui.ChooseDirectory("C:\\Work\\a\\b\\");   // a typed trailing backslash is dropped
    ui.Answer(mrYes);
    EXPECT_EQ(SelectDirectory("C:\\", true), "C:\\Work\\a\\b");
    EXPECT_TRUE(plat::DirectoryExists("C:\\Work\\a\\b"));
    ui.ChooseDirectory("C:\\");   // a drive root keeps its own
    EXPECT_EQ(SelectDirectory("C:\\Work", true), "C:\\");
}

TEST_F(DirectoryChooser, CancelGivesNothingAndAnEmptyNameCannotBeCreated) {
    ui.CancelDirectory();
    EXPECT_EQ(SelectDirectory("C:\\", true), std::nullopt);
    ui.ChooseDirectory("");
    EXPECT_THROW(SelectDirectory("C:\\", true), std::runtime_error);
}

// The chooser the Win32 backend draws: the same rules through its own form.
TEST_F(DirectoryChooser, ChooserFormNavigatesAndChecksTheTypedName) {
    TDirectoryRequest request{kSelectDirCaption, "C:\\Work\\", [](const std::string& dir) {
        return plat::DirectoryExists(dir) ||
               MessageDlg(kCreateDirQuestion, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    }};
    TSelectDirForm form(request);
    EXPECT_EQ(form.Current(), "C:\\Work");
    EXPECT_EQ(form.DirList.Items, (std::vector<std::string>{"C:\\", "  Work", "    Alpha", "    beta"}));
    EXPECT_EQ(form.FileList.Items, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(form.DirList.ItemIndex, 1);

    form.DirList.ItemIndex = 3;
    form.DirList.OnDblClick();
    EXPECT_EQ(form.Current(), "C:\\Work\\beta");
    form.DirList.ItemIndex = 0;
    form.DirList.OnDblClick();
    EXPECT_EQ(form.Current(), "C:\\");

    ui.OnModal<TSelectDirForm>([&](TSelectDirForm& f) {
        ui.Type(f.DirEdit, "New");   // relative to the listed directory
        ui.Click(f.OkButton);
        EXPECT_EQ(f.ModalResult, mrNone);   // "No": the chooser stays
        ui.Type(f.DirEdit, "\\Work\\Alpha");
        ui.Click(f.OkButton);
    });
    ui.Answer(mrNo, "Создать его?");
    EXPECT_EQ(Application().ShowModal(form), mrOk);
    EXPECT_EQ(form.Directory(), "C:\\Work\\Alpha");
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, kCreateDirQuestion);
}

// "Сеть...": the shell's dialog connects a share; the chooser lists the new
// drive and opens it. A cancelled dialog changes nothing.
TEST_F(DirectoryChooser, NetworkButtonListsAndOpensTheConnectedDrive) {
    const std::string share = host_ + "/Share";
    std::filesystem::create_directories(share + "/Tasks");
    TDirectoryRequest request{kSelectDirCaption, "C:\\Work", [](const std::string&) { return true; }};
    TSelectDirForm form(request);
    form.Show();
    ui.CancelNetworkDrive();
    ui.Click(form.NetButton);
    EXPECT_EQ(form.Current(), "C:\\Work");
    ui.ConnectNetworkDrive([&] { plat::posix::MapDrive('N', share); });
    ui.Click(form.NetButton);
    EXPECT_EQ(form.DriveCombo.Items, (std::vector<std::string>{"C:", "N:", "Z:"}));
    EXPECT_EQ(form.Current(), "N:\\");
    EXPECT_EQ(form.DriveCombo.ItemIndex, 1);
    EXPECT_EQ(form.DirList.Items, (std::vector<std::string>{"N:\\", "  Tasks"}));
    ASSERT_EQ(ui.Dialogs().size(), 2u);
    EXPECT_EQ(ui.Dialogs()[1].kind, TShownDialog::NetworkDrive);
}

}  // namespace

/*
 * Tests the uninstall window and the loading of the log from the command-line arguments. Open
 * loads the log with LoadLogFromArguments and builds a TUninstallForm from it with no shortcut
 * roots, so only the installation tree is in play, then shows the form through the application.
 * Button1 answers yes and runs the removal, after which Label1 and Memo1 show the outcome and
 * Button3 closes the form. Other tests cover the removal of a file association and the error boxes
 * shown for a log that is refused.
 */
#include <gtest/gtest.h>

#include "platform/ui/headless_gtest.h"
#include "platform/posix/test_hooks.h"
#include "platform/registry.h"
#include "setup/environment_integration.h"
#include "tests/common/mapped_drives.h"
#include "uninstall/uninstall_form.h"
#include "uninstall/uninstall_program.h"

using namespace uninstall;

namespace {

const std::string kInstall = "C:\\ZOLT";
const std::string kLog = kInstall + "\\UNINST\\zolt.log";
// Four texts, each ended by "|": the title, the question, the message for a complete removal, and
// the heading over the files that stayed.
const std::string kHeader = "Удаление Vireo|Удалить систему Vireo?|Система Vireo полностью удалена.|Осталось:|";

class UninstallWindow : public test_support::MappedDrives {
protected:
    // Scripted failures and unused scripted answers become test failures before the drives are
    // unmapped.
    void TearDown() override {
        for (const std::string& f : ui.Failures()) ADD_FAILURE() << f;
        for (const std::string& u : ui.Unused()) ADD_FAILURE() << "Script entry never used: " << u;
        MappedDrives::TearDown();
    }

    TUninstallForm& Open(const std::vector<std::string>& args = {kLog}) {
        // "C:\\" is the directory that a relative log path is resolved against.
        auto loaded = LoadLogFromArguments(args, "C:\\");
        EXPECT_TRUE(loaded);
        auto& form = ui::Application().CreateForm<TUninstallForm>(std::move(loaded->log),
                                                                   InstallationPlaces{loaded->path, {}, {}});
        ui::Application().Dispatch([&] { form.Show(); });
        return form;
    }

    ui::Headless ui;
};

}  // namespace

TEST_F(UninstallWindow, AsksWithTheLogsTextsAndReportsCompleteRemoval) {
    Put(kInstall + "\\Vireo.exe");
    Put(kLog, kHeader + "\r\n" + kInstall + "\\Vireo.exe\r\n");
    TUninstallForm& f = Open();
    EXPECT_EQ(f.Caption, "Удаление Vireo");
    EXPECT_EQ(f.Label1.Caption, "Удалить систему Vireo?");
    EXPECT_EQ(f.Button1.Caption, "Да");
    EXPECT_EQ(f.Button2.Caption, "Нет");

    // The yes button runs the removal at once.
    ui.Click(f.Button1);
    EXPECT_EQ(f.Label1.Caption, "Система Vireo полностью удалена.");
    EXPECT_FALSE(f.Memo1.Visible);
    EXPECT_FALSE(f.Button1.Visible);
    EXPECT_TRUE(f.Button3.Visible);
    // The whole installation directory is gone, UNINST and the log included.
    EXPECT_FALSE(plat::DirectoryExists(kInstall));
    ui.Click(f.Button3);
    EXPECT_FALSE(f.Visible);
}

// The setup program associates pas with the installation's Vireo.exe; the
// association goes with the installation, and only then.
TEST_F(UninstallWindow, RemovesTheAssociationOnlyWhenItNamesThisInstallation) {
    using plat::RegRoot;
    const struct {
        std::string programDir;
        bool removed;
    } cases[] = {{kInstall + "\\", true}, {"C:\\zolt\\", true}, {"C:\\Other\\", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programDir);
        // Each case uses its own session for the clicks it scripts.
        ui::Headless session;
        Put(kInstall + "\\Vireo.exe");
        Put(kLog, kHeader + "\r\n" + kInstall + "\\Vireo.exe\r\n");
        setup::AssociateFileType("pas", c.programDir, "Vireo.exe", "Pascal program");
        // Another program's OpenWithProgids entry must survive every case.
        ASSERT_TRUE(plat::RegWriteString(RegRoot::ClassesRoot, ".pas\\OpenWithProgids", "Other.pas", ""));
        TUninstallForm& f = Open();
        const int notices = plat::posix::AssociationChangeNotices();
        session.Click(f.Button1);
        // Exactly one association-change notice is sent, and only when the association is removed.
        EXPECT_EQ(plat::posix::AssociationChangeNotices(), notices + (c.removed ? 1 : 0));
        EXPECT_EQ(plat::RegReadString(RegRoot::ClassesRoot, "pas\\Shell\\Open\\command", "").has_value(), !c.removed);
        EXPECT_EQ(plat::RegReadString(RegRoot::ClassesRoot, "pas\\DefaultIcon", "").has_value(), !c.removed);
        EXPECT_EQ(plat::RegReadString(RegRoot::ClassesRoot, ".pas", "").has_value(), !c.removed);
        EXPECT_TRUE(plat::RegReadString(RegRoot::ClassesRoot, ".pas\\OpenWithProgids", "Other.pas"));
        // Both keys are cleared so that the next case starts without an association.
        plat::RegDeleteTree(RegRoot::ClassesRoot, "pas");
        plat::RegDeleteTree(RegRoot::ClassesRoot, ".pas");
        // The form is closed before the next case opens a new one.
        session.Click(f.Button3);
    }
}

TEST_F(UninstallWindow, ListsTheFilesThatStayed) {
    Put(kInstall + "\\Vireo.exe");
    Put(kInstall + "\\KV4.pdf");
    Put(kLog, kHeader + "\r\n" + kInstall + "\\Vireo.exe\r\n" + kInstall + "\\KV4.pdf\r\n");
    // The locked file cannot be deleted, so it is the one listed under the heading.
    plat::posix::LockPath(kInstall + "\\KV4.pdf");
    TUninstallForm& f = Open();

    ui.Click(f.Button1);
    EXPECT_EQ(f.Label1.Caption, "Осталось:");
    EXPECT_TRUE(f.Memo1.Visible);
    EXPECT_EQ(f.Memo1.Lines, std::vector<std::string>{kInstall + "\\KV4.pdf"});
    EXPECT_FALSE(plat::FileExists(kInstall + "\\Vireo.exe"));
}

TEST_F(UninstallWindow, NoRemovesNothing) {
    Put(kInstall + "\\Vireo.exe");
    Put(kLog, kHeader + "\r\n" + kInstall + "\\Vireo.exe\r\n");
    TUninstallForm& f = Open();

    // Escape acts as no: the form closes and the files and the log stay.
    ui.Key(f, ui::vkEscape);
    EXPECT_FALSE(f.Visible);
    EXPECT_TRUE(plat::FileExists(kInstall + "\\Vireo.exe"));
    EXPECT_TRUE(plat::FileExists(kLog));
}

TEST_F(UninstallWindow, TheLogPathMayArriveInPiecesWithSlashesOrRelative) {
    const std::string log = "C:\\Program Files\\My ZOLT\\UNINST\\zolt.log";
    Put(log, kHeader + "\r\n");
    // Pieces of a path split at its spaces are joined again with single spaces; the base directory
    // is not used for an absolute path.
    auto pieces = LoadLogFromArguments({"C:\\Program", "Files\\My", "ZOLT\\UNINST\\zolt.log"}, "D:\\");
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->path, log);
    // Forward slashes are read as backslashes.
    auto slashes = LoadLogFromArguments({"C:/Program Files/My ZOLT/UNINST/zolt.log"}, "D:\\");
    ASSERT_TRUE(slashes);
    EXPECT_EQ(slashes->path, log);
    // A bare file name is resolved against the given directory.
    auto relative = LoadLogFromArguments({"zolt.log"}, "C:\\Program Files\\My ZOLT\\UNINST");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->path, log);
    EXPECT_EQ(relative->log.texts.title, "Удаление Vireo");
}

TEST_F(UninstallWindow, RefusesWithAMessageAndRemovesNothing) {
    Put(kInstall + "\\Vireo.exe");
    // A header with only one text.
    Put("C:\\notes.txt", "Vireo|\r\n" + kInstall + "\\Vireo.exe\r\n");
    // The third line climbs out with "..", so the log is refused and nothing is removed.
    Put("C:\\bad.log", kHeader + "\r\n" + kInstall + "\\Vireo.exe\r\nC:\\ZOLT\\..\\Windows\\win.ini\r\n");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "Не указан файл журнала удаления."},
        {{"C:\\missing.log"}, "Файл журнала удаления не найден:\r\nC:\\missing.log"},
        {{"..\\bad.log"}, "Неверный путь к файлу журнала удаления:\r\n..\\bad.log"},
        {{"C:\\notes.txt"}, "нет четырёх текстов заголовка"},
        {{"C:\\bad.log"}, "строка 3 не является полным путём файла:\r\nC:\\ZOLT\\..\\Windows\\win.ini\r\nНичего не удалено."},
    };
    for (const auto& c : cases) {
        // Each scripted answer names the message, or part of it, that the refusal must show in an
        // error box.
        ui.Answer(ui::mrOk, c.message);
        // With C:\ZOLT as the base, "..\\bad.log" would reach an existing file, yet a relative
        // path that climbs is still refused.
        EXPECT_FALSE(LoadLogFromArguments(c.args, "C:\\ZOLT"));
        EXPECT_EQ(ui.Boxes().back().type, ui::TMsgDlgType::mtError);
    }
    // No refusal removed anything.
    EXPECT_TRUE(plat::FileExists(kInstall + "\\Vireo.exe"));
}

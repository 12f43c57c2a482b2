/*
 * Runs the installer's copying window end to end on a simulated Windows file system, registry and
 * shell. A headless UI answers message boxes with scripted results. Each test builds a package
 * archive, lets Prepare gather the session as the main window would, and then shows the copying
 * window through Install; the window's run ends the application. The tests then inspect installed
 * files, shortcuts, the uninstall log, registry values, started programs, shown boxes and the
 * session outcome. Fault hooks for locked paths, short writes, elevation and user grants are reset
 * in TearDown, so no test inherits another's faults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "installer/components.h"
#include "installer/directory_tree.h"
#include "installer/forms/inst_f3.h"
#include "installer/placement.h"
#include "installer/registration.h"
#include "installer/version_line.h"
#include "platform/access_rights.h"
#include "platform/registry.h"
#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "platform/shell.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_gtest.h"
#include "tests/common/archive_builder.h"
#include "tests/common/mapped_drives.h"

using namespace installer;
using test_support::PackageMember;

namespace {

// Fixed locations that the simulated shell and the tests agree on. kSetupExe is the content of the
// installer itself: SetUp writes it, and the tests expect it back in the installed setup copy.
const std::string kInstall = "C:\\Program Files\\ZOLT";
const std::string kSystem = "C:\\Windows\\System32";
const std::string kPrograms = "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
const std::string kGroup = kPrograms + "\\Vireo";
const std::string kDesktop = "C:\\Users\\User\\Desktop";
const std::string kArchive = "D:\\Dist\\setup.dat";
const std::string kSetupExe = "MZ the installer itself";

// Expected message texts. kReadError is the whole box text for every refused package: a damaged
// member, a non-archive, an unwritable log or a staging directory that cannot be made.
const std::string kSuccess = "Установка системы Vireo успешно завершена.";
const std::string kGroupSentence =
    "Ярлыки системы Vireo помещены в группу \"Vireo\" раздела \"Программы\" меню \"Пуск\".";
const std::string kNotice = "Сейчас будет запущена программа настройки ZOLT Setup.";
const std::string kTroubleEnd =
    "Из-за указанных проблем система Vireo может работать не вполне корректно.\r\n"
    "Рекомендуется перезагрузить компьютер и повторно выполнить установку системы Vireo.";
const std::string kReadError = "Ошибка при чтении данных. Вероятно, испорчен файл setup.dat.\r\nПродолжение установки невозможно.";

// The package the profile's shortcuts expect, plus a sample.
std::vector<PackageMember> FullPackage() {
    return {
        {"Vireo.exe", "MZ environment"},
        {"readme.txt", "read me"},
        {"SAMPLES\\a.pas", "begin end."},
        {"SYSTEM\\tavrunex.exe", "MZ uninstaller"},
        {"KV4.pdf", test_support::Noise(3000, 12345)},
    };
}

// A missing file reads as "<missing>", so a comparison with expected content fails visibly.
std::string Read(const std::string& path) { return plat::ReadWholeFile(path).value_or("<missing>"); }

// Builds the expected uninstall log, in which every line, the header included, ends with CRLF.
std::string LogOf(const std::vector<std::string>& lines) {
    std::string log;
    for (const std::string& line : lines) log += line + "\r\n";
    return log;
}

// Log header: four fields, each closed by '|', written as the log's first line.
const std::string kHeader =
    "Удаление Vireo|Удалить систему Vireo и связанные с ней компоненты?|Система Vireo полностью удалена.|"
    "Система Vireo удалена, за исключением следующих файлов:|";

// Fixture over mapped drives. ui_ collects the boxes and failures of the headless UI, and session_
// is the state the copying window works on, including its outcome.
class CopyingPhase : public test_support::MappedDrives {
protected:
    void SetUp() override {
        MappedDrives::SetUp();
        // The installer runs from D:\Dist, so the setup.exe there is what gets copied into the
        // installation, and the setup.ini beside it is read as the script.
        ASSERT_TRUE(plat::CreateDirectoryPath("D:\\Dist"));
        ASSERT_TRUE(plat::WriteWholeFile("D:\\Dist\\setup.exe", kSetupExe));
        // Clears the started-program records so each test counts only its own starts.
        plat::posix::ClearStartedPrograms();
    }

    void TearDown() override {
        // Every failure the headless UI recorded is reported against the test.
        for (const std::string& f : ui_.Failures()) ADD_FAILURE() << f;
        // Every global fault hook and the unattended flag are undone before the drives are torn
        // down, so one test's faults cannot reach the next.
        plat::posix::ResetFileFaults();
        plat::posix::ResetElevation();
        plat::posix::ForgetUsersGrants();
        plat::posix::UnlockAllPaths();
        ui::Application().Unattended = false;
        MappedDrives::TearDown();
    }

    // What the main window has done by the time the copying window opens:
    // the target made, the script read, the exclusion list built.
    InstallerSession& Prepare(const std::string& script = "") {
        if (!script.empty()) {
            EXPECT_TRUE(plat::WriteWholeFile("D:\\Dist\\setup.ini", script));
        }
        // GatherSession reads the profile and script from the installer's location. The target and
        // exclusion list are then set as the main window sets them after its dialogs.
        session_ = GatherSession("D:\\Dist\\setup.exe");
        session_.installDir = kInstall;
        EXPECT_TRUE(plat::CreateDirectoryPath(kInstall));
        // Script [ExcludeDir] entries enter the exclusion list here, which the first-level
        // exclusion test relies on.
        session_.exclusionList = BuildExclusionList(session_.profile.Components, {}, session_.script.ExcludeDirs);
        return session_;
    }

    // Shows the copying window as the main window does; the phase runs to
    // its end, which ends the application.
    TInstF3& Install(ui::Headless& ui) {
        // The tests read session_.outcome afterwards, so the window's result lands in this
        // fixture's session.
        TInstF3& w = ui::Application().CreateForm<TInstF3>(session_);
        // The handler adds nothing; the copying runs from the window's activation, which the first
        // test calls a second time through FormActivate.
        ui.OnModal<TInstF3>([](TInstF3&) {});
        w.ShowModal();
        EXPECT_TRUE(ui::Application().Terminated());
        // A scripted answer left unused means a box the test expected was never shown.
        for (const std::string& u : ui.Unused()) ADD_FAILURE() << "Script entry never used: " << u;
        return w;
    }

    // One whole installation in a fresh application: prepare, answer, run.
    TInstF3& InstallFresh(ui::Headless& ui, const std::string& script = "") {
        Prepare(script);
        return Install(ui);
    }

    ui::Headless ui_;
    InstallerSession session_;
};

TEST_F(CopyingPhase, GoodPackageIsInstalledLinkedLoggedAndSetupStarted) {
    test_support::BuildPackage(kArchive, FullPackage());
    ui_.Answer(ui::mrOk, kSuccess);
    TInstF3& w = InstallFresh(ui_);

    for (const auto& [path, content] : std::vector<std::pair<std::string, std::string>>{
             {kInstall + "\\Vireo.exe", "MZ environment"},
             {kInstall + "\\readme.txt", "read me"},
             {kInstall + "\\SAMPLES\\a.pas", "begin end."},
             {kInstall + "\\ZOLTSetup.exe", kSetupExe},
             {kSystem + "\\tavrunex.exe", "MZ uninstaller"},
         })
        EXPECT_EQ(Read(path), content) << path;
    // Extracted files keep the member's stored DOS time.
    EXPECT_EQ(plat::GetFileDosTime(kInstall + "\\Vireo.exe"), test_support::kMemberTime);
    EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\TEMP"));
    EXPECT_FALSE(plat::FileExists(kInstall + "\\SYSTEM\\tavrunex.exe"));
    EXPECT_TRUE(plat::DirectoryExists("C:\\ZOLTWork"));

    struct Link {
        std::string path, target, arguments, workingDir;
    };
    // Both uninstall shortcuts pass the quoted log path to the uninstaller.
    const std::string logArgument = "\"" + kInstall + "\\UNINST\\zolt.log\"";
    const Link links[] = {
        {kInstall + "\\UNINST\\ZOLTUninstall.lnk", kSystem + "\\tavrunex.exe", logArgument, kSystem},
        {kGroup + "\\Удаление Vireo.lnk", kSystem + "\\tavrunex.exe", logArgument, kSystem},
        {kGroup + "\\Настройка Vireo.lnk", kInstall + "\\ZOLTSetup.exe", "", kInstall},
        {kGroup + "\\Vireo.lnk", kInstall + "\\Vireo.exe", "", kInstall},
        {kGroup + "\\Информация о Vireo.lnk", kInstall + "\\readme.txt", "", kInstall},
        {kDesktop + "\\Vireo.lnk", kInstall + "\\Vireo.exe", "", kInstall},
        {kGroup + "\\PDF-версия задачника Korvel.lnk", kInstall + "\\KV4.pdf", "", kInstall},
    };
    std::vector<std::string> log = {kHeader, kInstall + "\\Vireo.exe", kInstall + "\\readme.txt",
                                    kInstall + "\\SAMPLES\\a.pas", kInstall + "\\KV4.pdf", kInstall + "\\ZOLTSetup.exe"};
    for (const Link& l : links) {
        const auto read = plat::ReadShortcut(l.path);
        ASSERT_TRUE(read) << l.path;
        EXPECT_EQ(read->target, l.target) << l.path;
        EXPECT_EQ(read->arguments, l.arguments) << l.path;
        EXPECT_EQ(read->workingDir, l.workingDir) << l.path;
        log.push_back(l.path);
    }
    EXPECT_EQ(Read(kInstall + "\\UNINST\\zolt.log"), LogOf(log));

    ASSERT_EQ(ui_.Boxes().size(), 1u);
    EXPECT_EQ(ui_.Boxes()[0].type, ui::TMsgDlgType::mtInformation);
    // A single information box holds the success line, the group sentence and the notice that the
    // setup program will start.
    EXPECT_EQ(ui_.Boxes()[0].text, kSuccess + "\r\n" + kGroupSentence + "\r\n" + kNotice);
    const auto started = plat::posix::StartedPrograms();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, kInstall + "\\ZOLTSetup.exe");
    EXPECT_EQ(started[0].params, "");
    EXPECT_EQ(started[0].dir, kInstall);

    EXPECT_EQ(session_.outcome, InstallOutcome::Installed);

    // 135 is 100 for the copying plus 5 for each of the 7 shortcuts, matching 100 + 5 * made in
    // the script-switch test.
    EXPECT_EQ(w.ProgressBar1.Max, 135);
    EXPECT_EQ(w.ProgressBar1.Position, 135);
    EXPECT_EQ(w.Label1.Caption, "Установка Vireo");
    EXPECT_FALSE(w.Visible);
    // Activated again (after a box, say), the window does not start over.
    w.FormActivate();
    EXPECT_EQ(ui_.Boxes().size(), 1u);
    // Closing is refused even after the phase has ended.
    bool canClose = true;
    w.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
}

TEST_F(CopyingPhase, ScriptParamsReachTheSetupProgram) {
    test_support::BuildPackage(kArchive, FullPackage());
    ui_.Answer(ui::mrOk, kSuccess);
    // Blanks around Params are trimmed. %StartDir% becomes the installer's directory D:\Dist, and
    // %InstallDir% becomes the target, inserted without quotes.
    InstallFresh(ui_, "[Setup]\r\nParams= /f \"%StartDir%\\x.ini\" %InstallDir% \r\n");
    const auto started = plat::posix::StartedPrograms();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].params, "/f \"D:\\Dist\\x.ini\" " + kInstall);
}

TEST_F(CopyingPhase, ProtectedFilesAtTheTopAreNeverReplaced) {
    // Protection applies only at the top level and is checked by name regardless of case. The
    // RESULTS.VRO under SAMPLES is therefore replaced, while the top-level one is kept.
    test_support::BuildPackage(kArchive, {{"RESULTS.VRO", "package results"},
                                                {"KV.INI", "package settings"},
                                                {"SAMPLES\\RESULTS.VRO", "package sample results"}});
    Prepare();
    ASSERT_TRUE(plat::WriteWholeFile(kInstall + "\\Results.vro", "user results"));
    ASSERT_TRUE(plat::CreateDirectoryPath(kInstall + "\\SAMPLES"));
    ASSERT_TRUE(plat::WriteWholeFile(kInstall + "\\SAMPLES\\RESULTS.VRO", "old sample results"));
    ui_.Answer(ui::mrOk, kSuccess);
    Install(ui_);

    EXPECT_EQ(Read(kInstall + "\\RESULTS.VRO"), "user results");
    // KV.INI is replaced from the package even though users are later granted rights to it, so
    // only the results file is kept.
    EXPECT_EQ(Read(kInstall + "\\KV.INI"), "package settings");
    EXPECT_EQ(Read(kInstall + "\\SAMPLES\\RESULTS.VRO"), "package sample results");
    // Students may change their files, kept or new, and nothing else.
    EXPECT_TRUE(plat::posix::UsersMayModify(kInstall + "\\Results.vro"));
    EXPECT_TRUE(plat::posix::UsersMayModify(kInstall + "\\KV.INI"));
    EXPECT_FALSE(plat::posix::UsersMayModify(kInstall + "\\SAMPLES\\RESULTS.VRO"));
    EXPECT_FALSE(plat::posix::UsersMayModify(kInstall + "\\ZOLTSetup.exe"));
    const std::string log = Read(kInstall + "\\UNINST\\zolt.log");
    // The kept file is recorded under the name the package gives it.
    EXPECT_NE(log.find(kInstall + "\\RESULTS.VRO\r\n"), std::string::npos);
    EXPECT_NE(log.find(kInstall + "\\KV.INI\r\n"), std::string::npos);
    EXPECT_NE(log.find(kInstall + "\\SAMPLES\\RESULTS.VRO\r\n"), std::string::npos);
}

TEST_F(CopyingPhase, SystemFileReplacesOnlyAnOlderOneAndIsNeverLogged) {
    const uint32_t installedTime = test_support::kMemberTime;
    // In the DOS time layout the hour field starts at bit 11, so 1 << 11 moves the stamp by one
    // hour.
    const uint32_t hourBefore = installedTime - (1u << 11), hourAfter = installedTime + (1u << 11);
    struct Case {
        const char* name;
        uint32_t memberTime;
        bool replaced;
    };
    // Only a strictly newer member replaces the installed system file; an equal stamp keeps the
    // old one.
    const Case cases[] = {{"older", hourBefore, false}, {"equal", installedTime, false}, {"newer", hourAfter, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Headless ui;
        test_support::BuildPackage(kArchive, {{"Vireo.exe", "MZ"}, {"SYSTEM\\tavrunex.exe", "new", c.memberTime}});
        // The iterations share the drives, so the installed system file and its stamp are
        // rewritten in each round.
        ASSERT_TRUE(plat::CreateDirectoryPath(kSystem));
        ASSERT_TRUE(plat::WriteWholeFile(kSystem + "\\tavrunex.exe", "installed"));
        ASSERT_TRUE(plat::SetFileDosTime(kSystem + "\\tavrunex.exe", installedTime));
        ui.Answer(ui::mrOk, kSuccess);
        InstallFresh(ui);
        EXPECT_EQ(Read(kSystem + "\\tavrunex.exe"), c.replaced ? "new" : "installed");
        EXPECT_EQ(Read(kInstall + "\\UNINST\\zolt.log").find("tavrunex.exe"), std::string::npos);
        EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\TEMP"));
        EXPECT_TRUE(ui.Failures().empty());
        // Deleting the log keeps the next iteration from merging with this one's entries.
        plat::DeleteFile(kInstall + "\\UNINST\\zolt.log");
    }
}

TEST_F(CopyingPhase, ExcludedDirectoryIsComparedAtItsFirstLevelOnly) {
    const std::vector<PackageMember> package = {
        {"Vireo.exe", "MZ"}, {"SAMPLES\\a.pas", "a"}, {"SAMPLES\\A\\b.pas", "b"}, {"DOC\\SAMPLES\\c.txt", "c"}};
    struct Case {
        const char* excludeDir;
        bool samplesInstalled;
    };
    // Only each member's first directory is compared with the list. "Samples" therefore excludes
    // both SAMPLES members, "SAMPLES\A" matches nothing, and DOC\SAMPLES is never excluded.
    for (const Case c : {Case{"Samples", false}, Case{"SAMPLES\\A", true}}) {
        SCOPED_TRACE(c.excludeDir);
        ui::Headless ui;
        test_support::BuildPackage(kArchive, package);
        ui.Answer(ui::mrOk, kSuccess);
        InstallFresh(ui, std::string("[ExcludeDir]\r\n1=") + c.excludeDir + "\r\n");
        EXPECT_EQ(plat::FileExists(kInstall + "\\SAMPLES\\a.pas"), c.samplesInstalled);
        EXPECT_EQ(plat::FileExists(kInstall + "\\SAMPLES\\A\\b.pas"), c.samplesInstalled);
        EXPECT_TRUE(plat::FileExists(kInstall + "\\DOC\\SAMPLES\\c.txt"));
        // Excluded members are left out of the log as well.
        EXPECT_EQ(Read(kInstall + "\\UNINST\\zolt.log").find("\\SAMPLES\\A\\b.pas") != std::string::npos,
                  c.samplesInstalled);
        EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\TEMP"));
        EXPECT_TRUE(ui.Failures().empty());
        for (const char* f : {"\\SAMPLES\\a.pas", "\\SAMPLES\\A\\b.pas", "\\UNINST\\zolt.log"})
            plat::DeleteFile(kInstall + f);
    }
}

TEST_F(CopyingPhase, LockedFileIsRetriedThenListedAndTheSetupIsNotStarted) {
    test_support::BuildPackage(kArchive, FullPackage());
    Prepare();
    ASSERT_TRUE(plat::WriteWholeFile(kInstall + "\\Vireo.exe", "running"));
    // The locked path makes every write to it fail until TearDown unlocks all paths.
    plat::posix::LockPath(kInstall + "\\Vireo.exe");
    ASSERT_TRUE(plat::RemoveDir(kDesktop));   // the desktop shortcut fails too
    const std::string warning =
        "Ошибка при обновлении файла \"" + kInstall + "\\Vireo.exe\". Возможно, прежняя версия файла используется "
        "в одном из работающих приложений. Закройте все приложения, кроме программы установки Vireo, "
        "и повторите попытку обновления, нажав кнопку \"Повтор\".\r\nПри повторном возникновении ошибки "
        "нажмите кнопку \"Далее\".";
    // Answers are used in box order: Retry once, which fails again, then Ignore (the Далее
    // button), and then the closing report, matched by its ending.
    ui_.Answer(ui::mrRetry, warning);
    ui_.Answer(ui::mrIgnore, warning);
    ui_.Answer(ui::mrOk, "завершена.");
    Install(ui_);

    ASSERT_EQ(ui_.Boxes().size(), 3u);
    const ui::TMessageBox& box = ui_.Boxes()[0];
    EXPECT_EQ(box.type, ui::TMsgDlgType::mtWarning);
    ASSERT_EQ(box.buttons.size(), 2u);
    EXPECT_EQ(box.buttons[0].caption, "Повтор");
    EXPECT_EQ(box.buttons[1].caption, "Далее");
    // The failed desktop shortcut is listed without its .lnk extension. The group sentence still
    // appears because the group was made.
    EXPECT_EQ(ui_.Boxes()[2].text, "Установка системы Vireo завершена.\r\n" + kGroupSentence + "\r\n" +
                                       "Не удалось обновить следующие файлы: \r\n\"" + kInstall + "\\Vireo.exe\".\r\n" +
                                       "Не удалось создать следующие ярлыки: \r\n\"" + kDesktop + "\\Vireo\".\r\n" +
                                       kTroubleEnd);
    EXPECT_EQ(Read(kInstall + "\\Vireo.exe"), "running");
    EXPECT_TRUE(plat::FileExists(kInstall + "\\readme.txt"));   // the installation went on
    // A file that was not updated is left out of the log.
    EXPECT_EQ(Read(kInstall + "\\UNINST\\zolt.log").find(kInstall + "\\Vireo.exe\r\n"), std::string::npos);
    EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\TEMP"));
    // Any listed problem stops the setup program from being started.
    EXPECT_TRUE(plat::posix::StartedPrograms().empty());
}

TEST_F(CopyingPhase, UnattendedInstallationTakesTheDefaultAnswersAndShowsNothing) {
    test_support::BuildPackage(kArchive, FullPackage());
    Prepare();
    ASSERT_TRUE(plat::WriteWholeFile(kInstall + "\\Vireo.exe", "running"));
    plat::posix::LockPath(kInstall + "\\Vireo.exe");
    // With Unattended set, no box is shown at all, the final report included, yet the problems
    // still mark the outcome.
    ui::Application().Unattended = true;
    Install(ui_);

    // Retry would wait for ever: the locked file is passed over as with "Далее".
    EXPECT_TRUE(ui_.Boxes().empty());
    EXPECT_EQ(Read(kInstall + "\\Vireo.exe"), "running");
    EXPECT_TRUE(plat::FileExists(kInstall + "\\readme.txt"));
    EXPECT_EQ(session_.outcome, InstallOutcome::InstalledWithProblems);
}

TEST_F(CopyingPhase, RegistrationAndShortcutsGoWhereTheRightsReach) {
    struct Case {
        bool elevated;
        plat::RegRoot root, other;
        std::string programs, desktop;
    };
    // Without elevation, the per-user registry root and folders are used; elevated, the machine
    // root, the all-users Start Menu and the public desktop are used. The other root must stay
    // empty.
    const Case cases[] = {
        {false, plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine, kPrograms, kDesktop},
        {true, plat::RegRoot::LocalMachine, plat::RegRoot::CurrentUser,
         "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs", "C:\\Users\\Public\\Desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevated ? "elevated" : "not elevated");
        ui::Headless ui;
        plat::posix::SetProcessElevated(c.elevated);
        test_support::BuildPackage(kArchive, FullPackage());
        ui.Answer(ui::mrOk, kSuccess);
        Prepare();
        Install(ui);

        const std::string log = Read(kInstall + "\\UNINST\\zolt.log");
        for (const std::string& link : {c.programs + "\\Vireo\\Vireo.lnk", c.desktop + "\\Vireo.lnk"}) {
            EXPECT_TRUE(plat::ReadShortcut(link)) << link;
            EXPECT_NE(log.find(link + "\r\n"), std::string::npos) << link;
        }
        const auto value = [&](const char* name) { return plat::RegReadString(c.root, kUninstallKey, name); };
        EXPECT_EQ(value("DisplayName"), "Vireo & Korvel Mini");
        EXPECT_EQ(value("Publisher"), "ZOLT");
        EXPECT_EQ(value("InstallLocation"), kInstall);
        EXPECT_EQ(value("DisplayIcon"), kInstall + "\\Vireo.exe");
        // DisplayVersion is the archive file's own DOS date, formatted by FormatDosDate.
        EXPECT_EQ(value("DisplayVersion"), FormatDosDate(*plat::GetFileDosTime(kArchive)));
        EXPECT_EQ(value(kUninstallStringValue),
                  "\"" + kSystem + "\\tavrunex.exe\" \"" + kInstall + "\\UNINST\\zolt.log\"");
        EXPECT_EQ(plat::RegReadDword(c.root, kUninstallKey, "NoModify"), 1u);
        EXPECT_EQ(plat::RegReadDword(c.root, kUninstallKey, "NoRepair"), 1u);
        // Vireo.exe, readme.txt, a.pas, KV4.pdf, the setup copy and the links: a few KB.
        const auto size = plat::RegReadDword(c.root, kUninstallKey, "EstimatedSize");
        ASSERT_TRUE(size);
        EXPECT_GE(*size, 3u);
        EXPECT_LE(*size, 6u);
        EXPECT_FALSE(plat::RegReadString(c.other, kUninstallKey, kUninstallStringValue));
        EXPECT_TRUE(ui.Failures().empty());
        // Deleting the key means the next iteration, whose other root is this one, checks that
        // root truly stays empty.
        ASSERT_TRUE(plat::RegDeleteTree(c.root, kUninstallKey));
    }
}

TEST_F(CopyingPhase, RegistrationThatFailsIsReportedAndNothingIsStarted) {
    test_support::BuildPackage(kArchive, FullPackage());
    Prepare();
    // Locking the simulated registry's backing file makes the uninstall registration fail.
    ASSERT_TRUE(plat::WriteWholeFile(plat::posix::RegistryFile(), ""));
    plat::posix::LockPath(plat::posix::RegistryFile());
    ui_.Answer(ui::mrOk, "завершена.");
    Install(ui_);

    ASSERT_EQ(ui_.Boxes().size(), 1u);
    // The registration failure adds its sentence and removes the notice, even though all files and
    // shortcuts succeeded.
    EXPECT_EQ(ui_.Boxes()[0].text, "Установка системы Vireo завершена.\r\n" + kGroupSentence + "\r\n" +
                                       "Не удалось зарегистрировать систему в списке установленных программ Windows.\r\n" +
                                       kTroubleEnd);
    EXPECT_TRUE(plat::posix::StartedPrograms().empty());
    EXPECT_EQ(session_.outcome, InstallOutcome::InstalledWithProblems);
}

TEST_F(CopyingPhase, ScriptSwitchesShapeShortcutsMessageAndStart) {
    struct Case {
        std::string script;
        std::optional<std::string> message;
        bool group, desktopLink, started;
    };
    const std::string withGroup = kSuccess + "\r\n" + kGroupSentence;
    const std::string startMenuOff = kSuccess + "\r\n" + kNotice;
    // Each case turns off one switch: the Start Menu group, the desktop shortcut, the start of the
    // setup program, or the final box.
    const Case cases[] = {
        {"[Links]\r\nStartMenu=0", startMenuOff, false, true, true},
        {"[Links]\r\nDesktop=0", withGroup + "\r\n" + kNotice, true, false, true},
        {"[Setup]\r\nRun=0", withGroup, true, true, false},
        {"[Main]\r\nFinalMessage=0", std::nullopt, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ui::Headless ui;
        plat::posix::ClearStartedPrograms();
        test_support::BuildPackage(kArchive, FullPackage());
        // With FinalMessage=0 no answer is queued, so any box that is shown counts as unexpected.
        if (c.message) ui.Answer(ui::mrOk, *c.message);
        TInstF3& w = InstallFresh(ui, c.script + "\r\n");
        if (c.message) {
            ASSERT_EQ(ui.Boxes().size(), 1u);
            EXPECT_EQ(ui.Boxes()[0].text, *c.message);
        } else {
            EXPECT_TRUE(ui.Boxes().empty());
        }
        EXPECT_EQ(plat::DirectoryExists(kGroup), c.group);
        EXPECT_EQ(plat::FileExists(kGroup + "\\Vireo.lnk"), c.group);
        EXPECT_EQ(plat::FileExists(kDesktop + "\\Vireo.lnk"), c.desktopLink);
        EXPECT_TRUE(plat::FileExists(kInstall + "\\UNINST\\ZOLTUninstall.lnk"));
        EXPECT_EQ(plat::posix::StartedPrograms().size(), c.started ? 1u : 0u);
        // Skipped entries move the progress bar no further.
        const int made = c.group ? (c.desktopLink ? 7 : 6) : 2;
        EXPECT_EQ(w.ProgressBar1.Position, 100 + 5 * made);
        EXPECT_TRUE(ui.Failures().empty());
        // Shortcuts, group, log and uninstall link are removed so the next case starts with none
        // of them.
        for (const std::string& dir : {kGroup, kInstall, kDesktop})
            for (const plat::DirEntry& e : plat::ListDirectory(dir))
                if (e.name.ends_with(".lnk")) plat::DeleteFile(dir + "\\" + e.name);
        plat::RemoveDir(kGroup);
        plat::DeleteFile(kInstall + "\\UNINST\\zolt.log");
        plat::DeleteFile(kInstall + "\\UNINST\\ZOLTUninstall.lnk");
    }
}

TEST_F(CopyingPhase, SecondInstallationMergesTheLogWithoutDuplicates) {
    test_support::BuildPackage(kArchive, FullPackage());
    {
        ui::Headless ui;
        ui.Answer(ui::mrOk, kSuccess);
        InstallFresh(ui);
    }
    const std::string first = Read(kInstall + "\\UNINST\\zolt.log");
    // The log is rewritten with a foreign header and an extra entry, then made read-only. The
    // second run must keep both, write despite the read-only attribute, and append only the lines
    // that are not already present.
    const std::string oldHeader = "Old|header|of|before|";
    ASSERT_TRUE(plat::WriteWholeFile(kInstall + "\\UNINST\\zolt.log",
                                     oldHeader + first.substr(first.find("\r\n")) + "C:\\OLD\\FILE.TXT\r\n"));
    ASSERT_TRUE(plat::SetAttributes(kInstall + "\\UNINST\\zolt.log", plat::faReadOnly));
    // vireo.EXE differs from the logged Vireo.exe only in case, so it is not logged again; only
    // new.txt is added.
    test_support::BuildPackage(kArchive, {{"vireo.EXE", "MZ v2"}, {"new.txt", "new"}});
    ui::Headless ui;
    ui.Answer(ui::mrOk, kSuccess);
    InstallFresh(ui);
    EXPECT_EQ(Read(kInstall + "\\UNINST\\zolt.log"),
              oldHeader + first.substr(first.find("\r\n")) + "C:\\OLD\\FILE.TXT\r\n" + kInstall + "\\new.txt\r\n");
    EXPECT_EQ(Read(kInstall + "\\Vireo.exe"), "MZ v2");
}

TEST_F(CopyingPhase, GroupThatCannotBeCreatedIsReportedInsteadOfItsShortcuts) {
    test_support::BuildPackage(kArchive, FullPackage());
    Prepare();
    // A file at the group's path makes the group directory impossible to create.
    ASSERT_TRUE(plat::WriteWholeFile(kGroup, "a file where the group should be"));
    ui_.Answer(ui::mrOk, "завершена.");
    Install(ui_);
    ASSERT_EQ(ui_.Boxes().size(), 1u);
    // Only the group failure is reported: its shortcuts are not listed separately, and no group
    // sentence appears.
    EXPECT_EQ(ui_.Boxes()[0].text, "Установка системы Vireo завершена.\r\n"
                                   "Не удалось создать программную группу \"Vireo\".\r\n" + kTroubleEnd);
    EXPECT_TRUE(plat::FileExists(kDesktop + "\\Vireo.lnk"));
    EXPECT_TRUE(plat::FileExists(kInstall + "\\UNINST\\ZOLTUninstall.lnk"));
    EXPECT_TRUE(plat::posix::StartedPrograms().empty());
}

TEST_F(CopyingPhase, PackageEndingInADirectoryEntryStillCompletes) {
    // The directory entry comes last, so completion must follow a final member that creates no
    // file.
    test_support::BuildPackage(kArchive, {{"Vireo.exe", "MZ"}, {"ZZEMPTY\\", ""}});
    ui_.Answer(ui::mrOk, kSuccess);
    InstallFresh(ui_);
    EXPECT_TRUE(plat::FileExists(kInstall + "\\Vireo.exe"));
    EXPECT_TRUE(plat::FileExists(kInstall + "\\UNINST\\zolt.log"));
    // Nothing after the completion may bring the staging directory back.
    EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\TEMP"));
}

// Stored names that climb out of the staging directory, or name a drive, a
// root or a device: whatever the package says, nothing outside the
// installation directory (and the system directory for SYSTEM\ members) is
// touched.
TEST_F(CopyingPhase, HostileMemberNamesTouchNothingOutside) {
    struct Case {
        const char* placeholder;
        const char* stored;
        std::optional<std::string> placedAt;   // nullopt: the package is refused as unreadable
    };
    const Case cases[] = {
        {"XX\\victim.txt", "../victim.txt", kInstall + "\\victim.txt"},
        {"XX\\victim.txt", "..\\victim.txt", kInstall + "\\victim.txt"},
        {"SYSTEM\\XX\\XX\\victim.txt", "SYSTEM/../../victim.txt", kSystem + "\\victim.txt"},
        {"XX\\victim.txt", "C:/victim.txt", kInstall + "\\victim.txt"},
        {"Xvictim.txt", "/victim.txt", kInstall + "\\victim.txt"},
        {"XXvictim.txt", "C:victim.txt", kInstall + "\\victim.txt"},
        {"XXX\\victim.txt", "CON/victim.txt", std::nullopt},
        {"XXXXXXXX", "COM1.txt", std::nullopt},
    };
    // Decoys one level above the installation, at the drive root and in the Windows directory;
    // each must still read "precious".
    const std::string outside[] = {"C:\\Program Files\\victim.txt", "C:\\victim.txt", "C:\\Windows\\victim.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ui::Headless ui;
        for (const std::string& path : outside) Put(path, "precious");
        test_support::BuildPackage(kArchive, {{c.placeholder, "from the package"}, {"Vireo.exe", "MZ"}});
        test_support::RenameMember(kArchive, c.placeholder, c.stored);
        ui.Answer(ui::mrOk, c.placedAt ? kSuccess : kReadError);
        InstallFresh(ui);
        for (const std::string& path : outside) EXPECT_EQ(Read(path), "precious") << path;
        // A refused package leaves no installation directory behind.
        if (c.placedAt) EXPECT_EQ(Read(*c.placedAt), "from the package");
        else EXPECT_FALSE(plat::DirectoryExists(kInstall));
        EXPECT_EQ(Read(kInstall + "\\UNINST\\zolt.log").find("C:\\victim.txt"), std::string::npos);
        EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\TEMP"));
        EXPECT_TRUE(ui.Failures().empty());
        plat::posix::ClearStartedPrograms();
        if (c.placedAt) plat::DeleteFile(*c.placedAt);
        // The target is removed so each case starts fresh.
        DeleteDirectoryTree(kInstall);
    }
}

// The shell could not tell the Programs folder: no shortcut lies in it.
TEST_F(CopyingPhase, UnknownProgramsFolderSkipsNoShortcutOutsideIt) {
    // A file in place of the Start Menu folder keeps the Programs folder from being resolved,
    // which leaves programsFolder empty.
    Put("C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu", "not a folder");
    test_support::BuildPackage(kArchive, FullPackage());
    ui_.Answer(ui::mrOk, "завершена.");
    InstallFresh(ui_, "[Links]\r\nStartMenu=0\r\n");
    ASSERT_EQ(session_.dirs.programsFolder, "");
    EXPECT_TRUE(plat::FileExists(kDesktop + "\\Vireo.lnk"));
    EXPECT_TRUE(plat::FileExists(kInstall + "\\UNINST\\ZOLTUninstall.lnk"));
}

// Nor is a group made for it in the root of the current drive.
TEST_F(CopyingPhase, UnknownProgramsFolderHoldsNoGroup) {
    Put("C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu", "not a folder");
    test_support::BuildPackage(kArchive, FullPackage());
    ASSERT_TRUE(plat::SetCurrentDir("C:\\"));
    // The expected answer is the group failure sentence, so the group is reported as not created.
    ui_.Answer(ui::mrOk, "Не удалось создать программную группу \"Vireo\".");
    InstallFresh(ui_);
    EXPECT_FALSE(plat::DirectoryExists("C:\\Vireo"));
    EXPECT_TRUE(plat::FileExists(kDesktop + "\\Vireo.lnk"));
    EXPECT_TRUE(plat::posix::StartedPrograms().empty());
}

// A damaged package, or one the installation cannot record, leaves only the
// user's own files and what existed before.
TEST_F(CopyingPhase, ReadErrorRemovesWhatWasInstalled) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    // Four ways to fail: a damaged last member, bytes that are not an archive, a directory where
    // the log file goes, and a file where the staging directory goes.
    const Case cases[] = {
        {"last member damaged", [] { test_support::DamageLastMember(kArchive); }},
        {"not an archive", [] { ASSERT_TRUE(plat::WriteWholeFile(kArchive, "PK not really")); }},
        {"log cannot be written",
         [] { ASSERT_TRUE(plat::CreateDirectoryPath(kInstall + "\\UNINST\\zolt.log")); }},
        {"staging directory cannot be made", [] { ASSERT_TRUE(plat::WriteWholeFile(kInstall + "\\TEMP", "")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Headless ui;
        plat::posix::ClearStartedPrograms();
        test_support::BuildPackage(
            kArchive, {{"Vireo.exe", "MZ"},
                       {"DOC\\EN\\deep\\er\\still\\guide.txt", "nested"},
                       {"RESULTS.VRO", "package results"},
                       {"SYSTEM\\tavrunex.exe", "MZ uninstaller"},
                       {"KV4.pdf", test_support::Noise(4000, 12345)}});
        Prepare();
        // A user results file that existed before must survive the cleanup untouched.
        ASSERT_TRUE(plat::WriteWholeFile(kInstall + "\\RESULTS.VRO", "user results"));
        c.spoil();
        ui.Answer(ui::mrOk, kReadError);
        Install(ui);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].type, ui::TMsgDlgType::mtError);

        std::vector<std::string> left;
        for (const plat::DirEntry& e : plat::ListDirectory(kInstall)) left.push_back(e.name);
        // A planted blocker (the TEMP file or the UNINST directory) remains beside RESULTS.VRO,
        // giving 2 entries; otherwise RESULTS.VRO is the only entry left.
        const bool blocked = plat::FileExists(kInstall + "\\TEMP") || plat::DirectoryExists(kInstall + "\\UNINST");
        EXPECT_EQ(left.size(), blocked ? 2u : 1u) << ::testing::PrintToString(left);
        EXPECT_EQ(Read(kInstall + "\\RESULTS.VRO"), "user results");
        // Nothing placed outside the installation remains: no work directory, shortcuts, started
        // program or registration.
        EXPECT_FALSE(plat::DirectoryExists("C:\\ZOLTWork"));
        EXPECT_TRUE(plat::ListDirectory(kGroup).empty());
        EXPECT_FALSE(plat::FileExists(kDesktop + "\\Vireo.lnk"));
        EXPECT_TRUE(plat::posix::StartedPrograms().empty());
        EXPECT_TRUE(ui.Failures().empty());
        EXPECT_EQ(session_.outcome, InstallOutcome::Failed);
        EXPECT_FALSE(plat::RegReadString(plat::RegRoot::CurrentUser, kUninstallKey, kUninstallStringValue));
        // The blockers are removed so the next case's preparation is not affected.
        plat::DeleteFile(kInstall + "\\TEMP");
        plat::RemoveDir(kInstall + "\\UNINST\\zolt.log");
        plat::RemoveDir(kInstall + "\\UNINST");
        plat::RemoveDir(kGroup);
    }
}

// A file that cannot be written stops the installation as a damaged package
// does, but the message names the true cause.
TEST_F(CopyingPhase, AFileThatCannotBeWrittenIsToldAsSuch) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string message;
    };
    // ShortWriteAt(2) makes a write fall short, which is reported as a full disk on the target's
    // drive. A locked staging path for KV4.pdf makes access fail.
    const Case cases[] = {
        {"full disk", [] { plat::posix::ShortWriteAt(2); },
         "Недостаточно места на диске C:.\r\nПродолжение установки невозможно."},
        {"no access", [] { plat::posix::LockPath(kInstall + "\\TEMP\\KV4.pdf"); },
         "Нет доступа к файлу \"" + kInstall + "\\TEMP\\KV4.pdf\".\r\nПродолжение установки невозможно."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Headless ui;
        test_support::BuildPackage(kArchive, {{"KV4.pdf", test_support::Noise(40000, 7)}, {"Vireo.exe", "MZ"}});
        Prepare();
        // Faults are cleared after Prepare so its writes succeed, and cleared again after the run
        // so the next case starts clean.
        plat::posix::ResetFileFaults();
        c.fault();
        ui.Answer(ui::mrOk, c.message);
        Install(ui);
        plat::posix::ResetFileFaults();
        plat::posix::UnlockAllPaths();
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].type, ui::TMsgDlgType::mtError);
        // The fresh target is removed completely.
        EXPECT_FALSE(plat::DirectoryExists(kInstall));
        EXPECT_FALSE(plat::DirectoryExists("C:\\ZOLTWork"));
        EXPECT_TRUE(ui.Failures().empty());
    }
}

TEST_F(CopyingPhase, ReadErrorOnAFreshTargetLeavesNoDirectory) {
    // The nested SAMPLES\A directory is made before the damaged last member fails. All of it, the
    // target included, is removed, while the parent Program Files directory remains.
    test_support::BuildPackage(kArchive, {{"SAMPLES\\A\\a.pas", "a"}, {"KV4.pdf", test_support::Noise(4000, 12345)}});
    test_support::DamageLastMember(kArchive);
    ui_.Answer(ui::mrOk, kReadError);
    InstallFresh(ui_);
    EXPECT_FALSE(plat::DirectoryExists(kInstall));
    EXPECT_TRUE(plat::DirectoryExists("C:\\Program Files"));
    EXPECT_FALSE(plat::DirectoryExists("C:\\ZOLTWork"));
}

}  // namespace

namespace {

// Sets a 16- or 32-bit field at `at` of every record with `signature`.
void PatchRecords(const std::string& archive, uint32_t signature, size_t at, uint32_t value, int width) {
    // The signature is matched as its four bytes, least significant first, as ZIP stores it, and
    // the field value is written the same way.
    std::string bytes = *plat::ReadWholeFile(archive);
    const std::string sig = {char(signature), char(signature >> 8), char(signature >> 16), char(signature >> 24)};
    for (size_t pos = bytes.find(sig); pos != std::string::npos; pos = bytes.find(sig, pos + 1))
        for (int i = 0; i < width; ++i) bytes[pos + at + size_t(i)] = char(value >> (8 * i));
    ASSERT_TRUE(plat::WriteWholeFile(archive, bytes));
}

// Standard ZIP signatures of the local header, the central directory entry and the end of central
// directory record.
constexpr uint32_t kLocalSignature = 0x04034B50, kCentralSignature = 0x02014B50, kEndSignature = 0x06054B50;

// The engine's own notice and busy cursor reach the user.
TEST_F(CopyingPhase, EngineNoticesAndBusyCursorReachTheUser) {
    test_support::BuildPackage(kArchive, FullPackage());
    // Offset 8 of a local header and offset 10 of a central entry hold the compression method.
    // Method 12 is bzip2, which the engine reports in its own box before the read error.
    PatchRecords(kArchive, kLocalSignature, 8, 12, 2);  // bzip2
    PatchRecords(kArchive, kCentralSignature, 10, 12, 2);
    ui_.Answer(ui::mrOk, "Unknown Compression Method");
    ui_.Answer(ui::mrOk, kReadError);
    InstallFresh(ui_);
    ASSERT_EQ(ui_.Boxes().size(), 2u);
    EXPECT_EQ(ui_.Boxes()[0].title, "Zip Error");
    // The failing run showed no busy cursor.
    EXPECT_TRUE(ui_.BusyCursor().empty());

    // A directory that cannot be found is rebuilt under the busy cursor.
    ui::Headless ui;
    test_support::BuildPackage(kArchive, FullPackage());
    // Wrong central size and offset in the end record make the engine search for the directory,
    // which it does between turning the busy cursor on and off.
    PatchRecords(kArchive, kEndSignature, 12, 7, 4);   // central size
    PatchRecords(kArchive, kEndSignature, 16, 9, 4);   // central offset
    ui.Answer(ui::mrOk, kSuccess);
    InstallFresh(ui);
    EXPECT_EQ(ui.BusyCursor(), (std::vector<bool>{true, false}));
}

// A package whose end record announces more members than its directory
// holds is not complete after the last one found.
TEST_F(CopyingPhase, PackageMissingDirectoryEntriesIsNotInstalled) {
    test_support::BuildPackage(kArchive, FullPackage());
    // Offsets 8 and 10 of the end record hold the member counts, on this disk and in total. 200
    // exceeds the five members the directory holds.
    PatchRecords(kArchive, kEndSignature, 8, 200, 2);
    PatchRecords(kArchive, kEndSignature, 10, 200, 2);
    ui_.Answer(ui::mrOk, kReadError);
    InstallFresh(ui_);
    // No UNINST directory means the log was never made, so the package was refused before
    // completion.
    EXPECT_FALSE(plat::DirectoryExists(kInstall + "\\UNINST"));
    EXPECT_TRUE(plat::posix::StartedPrograms().empty());
}

}  // namespace

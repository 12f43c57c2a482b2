// A whole copying phase with each file-system operation made to fail (or
// each write to come up short), one at a time. Whatever is hit, the
// installation ends in one of its two reports: the completion message, which
// names every file it could not place, or the read error, after which only
// what could not be deleted stays behind. Nothing crashes, hangs or reports
// success over a missing or damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "installer/components.h"
#include "installer/forms/inst_f3.h"
#include "installer/placement.h"
#include "platform/files.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/test_hooks.h"
#include "platform/ui/application.h"
#include "platform/ui/headless.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"

using namespace installer;

namespace {

const std::string kInstall = "C:\\Program Files\\ZOLT";
const std::string kSystem = "C:\\Windows\\System32";
const std::string kArchive = "D:\\Dist\\setup.dat";
const std::string kSetupExe = "MZ the installer itself";
const std::string kCompletion = "Установка системы Vireo";
const std::string kReadError =
    "Ошибка при чтении данных. Вероятно, испорчен файл setup.dat.\r\nПродолжение установки невозможно.";
const std::string kDiskFull = "Недостаточно места на диске C:.\r\nПродолжение установки невозможно.";
const std::string kUserResults = "user results";

// The messages that end an installation and undo it: the package cannot be
// read, or a file cannot be written.
bool Stops(const std::string& box) { return box.ends_with("\r\nПродолжение установки невозможно."); }

// Where each member of the package must end up, and with what.
const std::vector<std::pair<std::string, std::string>>& Placed() {
    static const std::vector<std::pair<std::string, std::string>> placed = {
        {kInstall + "\\Vireo.exe", "MZ environment"},
        {kInstall + "\\readme.txt", "read me"},
        {kInstall + "\\SAMPLES\\a.pas", "begin end."},
        {kInstall + "\\DOC\\deep\\guide.txt", "nested"},
        {kSystem + "\\tavrunex.exe", "MZ uninstaller"},
        {kInstall + "\\KV4.pdf", test_support::Noise(40000, 777)},
    };
    return placed;
}

// Drives C: and D: on fresh host folders, with the distribution laid out
// and the target holding a user's results file the package must not touch.
class FreshMachine {
public:
    FreshMachine() {
        EXPECT_TRUE(plat::CreateDirectoryPath("D:\\Dist"));
        EXPECT_TRUE(plat::WriteWholeFile("D:\\Dist\\setup.exe", kSetupExe));
        test_support::BuildPackage(kArchive, {{"Vireo.exe", "MZ environment"},
                                                    {"readme.txt", "read me"},
                                                    {"SAMPLES\\a.pas", "begin end."},
                                                    {"DOC\\deep\\guide.txt", "nested"},
                                                    {"RESULTS.VRO", "package results"},
                                                    {"SYSTEM\\tavrunex.exe", "MZ uninstaller"},
                                                    {"KV4.pdf", test_support::Noise(40000, 777)}});
        plat::posix::ClearStartedPrograms();
        session_ = GatherSession("D:\\Dist\\setup.exe");
        session_.installDir = kInstall;
        EXPECT_TRUE(plat::CreateDirectoryPath(kInstall));
        EXPECT_TRUE(plat::WriteWholeFile(kInstall + "\\RESULTS.VRO", kUserResults));
        session_.exclusionList = BuildExclusionList(session_.profile.Components, {}, session_.script.ExcludeDirs);
    }
    ~FreshMachine() {
        plat::posix::ResetFileFaults();
        plat::posix::UnlockAllPaths();
    }
    FreshMachine(const FreshMachine&) = delete;
    FreshMachine& operator=(const FreshMachine&) = delete;
    InstallerSession& Session() { return session_; }
    // Regular files below a folder of drive C:, as Windows paths.
    std::vector<std::string> FilesBelow(const std::string& dir) const {
        std::vector<std::string> files;
        const auto hostDir = plat::posix::HostPathOf(dir);
        if (!hostDir || !std::filesystem::exists(*hostDir)) return files;
        const std::filesystem::path host = *hostDir;
        for (const auto& e : std::filesystem::recursive_directory_iterator(host)) {
            if (!e.is_regular_file()) continue;
            std::string rel = std::filesystem::relative(e.path(), host).string();
            for (char& c : rel)
                if (c == '/') c = '\\';
            files.push_back(dir + "\\" + rel);
        }
        return files;
    }

private:
    test_support::ScratchDir drives_{test_support::Drives::Map};
    InstallerSession session_;
};

struct TInstallRun {
    std::vector<std::string> boxes;
    std::vector<std::string> failures;
    uint64_t operations = 0, writes = 0;
};

// Runs the copying window to its end with `fault` armed just before.
TInstallRun Install(FreshMachine& machine, const std::function<void()>& fault) {
    ui::Headless ui;
    for (int i = 0; i < 3; ++i) ui.Answer(ui::mrOk);
    plat::posix::ResetFileFaults();
    fault();
    TInstF3& w = ui::Application().CreateForm<TInstF3>(machine.Session());
    ui.OnModal<TInstF3>([](TInstF3&) {});
    w.ShowModal();
    TInstallRun run;
    run.operations = plat::posix::FileOpCount();
    run.writes = plat::posix::FileWriteCount();
    plat::posix::ResetFileFaults();
    EXPECT_TRUE(ui::Application().Terminated());
    for (const ui::TMessageBox& box : ui.Boxes()) run.boxes.push_back(box.text);
    run.failures = ui.Failures();
    return run;
}

void ExpectCompletionTellsTheTruth(const FreshMachine& machine, const std::string& message) {
    const std::string log = plat::ReadWholeFile(kInstall + "\\UNINST\\zolt.log").value_or("");
    const bool anyListed = message.find("Не удалось") != std::string::npos;
    for (const auto& [path, content] : Placed()) {
        if (message.find("\"" + path + "\"") != std::string::npos) continue;   // reported
        EXPECT_EQ(plat::ReadWholeFile(path), content) << path;
        if (path.starts_with(kInstall)) {
            EXPECT_NE(log.find(path + "\r\n"), std::string::npos) << path;
        }
    }
    EXPECT_EQ(plat::ReadWholeFile(kInstall + "\\RESULTS.VRO"), kUserResults);
    EXPECT_TRUE(machine.FilesBelow(kInstall + "\\TEMP").empty());
    // The setup program starts only after a clean installation.
    if (anyListed) {
        EXPECT_TRUE(plat::posix::StartedPrograms().empty());
    }
}

void ExpectReadErrorCleanedUp(const FreshMachine& machine) {
    EXPECT_EQ(plat::ReadWholeFile(kInstall + "\\RESULTS.VRO"), kUserResults);
    EXPECT_TRUE(plat::posix::StartedPrograms().empty());
    // One failed deletion may leave its file (and, when it was the staging
    // folder's listing, that folder); nothing else stays.
    std::vector<std::string> left;
    for (const std::string& f : machine.FilesBelow(kInstall))
        if (f != kInstall + "\\RESULTS.VRO" && !f.starts_with(kInstall + "\\TEMP\\")) left.push_back(f);
    for (const std::string& f : machine.FilesBelow(kSystem)) left.push_back(f);
    EXPECT_LE(left.size(), 1u) << ::testing::PrintToString(left);
}

void ExpectAllowed(FreshMachine& machine, const TInstallRun& run, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(run.failures.empty()) << ::testing::PrintToString(run.failures);
    ASSERT_EQ(run.boxes.size(), 1u) << ::testing::PrintToString(run.boxes);
    if (Stops(run.boxes[0]))
        ExpectReadErrorCleanedUp(machine);
    else if (run.boxes[0].starts_with(kCompletion))
        ExpectCompletionTellsTheTruth(machine, run.boxes[0]);
    else
        ADD_FAILURE() << run.boxes[0];
}

TEST(InstallationFaults, EveryFailingOperationAndShortWrite) {
    TInstallRun clean;
    {
        FreshMachine machine;
        clean = Install(machine, [] {});
        ASSERT_EQ(clean.boxes.size(), 1u);
        ASSERT_EQ(clean.boxes[0].find("Не удалось"), std::string::npos) << clean.boxes[0];
        ExpectAllowed(machine, clean, "clean");
        ASSERT_EQ(plat::posix::StartedPrograms().size(), 1u);
    }
    int readErrors = 0, listed = 0;
    for (uint64_t n = 1; n <= clean.operations; ++n) {
        FreshMachine machine;
        const TInstallRun run = Install(machine, [n] { plat::posix::FailFileOpAt(n); });
        ExpectAllowed(machine, run, "operation " + std::to_string(n));
        if (run.boxes.empty()) continue;
        readErrors += run.boxes[0] == kReadError;
        listed += run.boxes[0].find("Не удалось") != std::string::npos;
    }
    // The sweep reaches both reports.
    EXPECT_GT(readErrors, 0);
    EXPECT_GT(listed, 0);
    // A full disk is told as such, never as a damaged package.
    int diskFull = 0;
    for (uint64_t n = 1; n <= clean.writes; ++n) {
        FreshMachine machine;
        const TInstallRun run = Install(machine, [n] { plat::posix::ShortWriteAt(n); });
        ExpectAllowed(machine, run, "write " + std::to_string(n));
        if (run.boxes.empty() || !Stops(run.boxes[0])) continue;
        EXPECT_EQ(run.boxes[0], kDiskFull) << "write " << n;
        ++diskFull;
    }
    EXPECT_GT(diskFull, 0);
}

}  // namespace

// Every file-system operation of the setup program's start-up and close made
// to fail (or every write to come up short), one at a time: each run must
// end in one of the outcomes the program has for it, never in a crash, a
// hang or an error box at close.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ini.h"
#include "platform/posix/test_hooks.h"
#include "platform/ui/headless.h"
#include "setup/forms/about_form.h"
#include "setup/forms/owner_dialog.h"
#include "setup/forms/setup_form.h"
#include "setup/results_file.h"
#include "setup/texts.h"
#include "tests/common/scratch_dir.h"

namespace {

namespace texts = setup::texts;
using test_support::ScratchDir;

// A program directory with everything start-up reads, a stored working
// directory with its results file, samples and a shared settings folder.
void LayOut(const ScratchDir& tree) {
    tree.Write("prog/Vireo.exe", "exe");
    tree.Write("prog/loadzolt.dat", "marker");
    tree.Write("prog/SAMPLES/a.pas", "begin end.");
    tree.Write("shared/kv.ini", "[Work Directory]\r\nLabel=Shared\r\n");
    tree.MakeDir("work");
    plat::IniWriteString(tree / "prog" + "\\KV.INI", "Work Directory", "Path", tree / "work");
    setup::WriteNewResultsFile(tree / "work" + "\\", "Ivanov", "", tree / "prog" + "\\");
}

struct TRun {
    bool endedAtStartup = false;
    std::vector<std::string> boxes;
    std::vector<std::string> failures;
    bool settingsWritten = false;
    uint64_t operations = 0, writes = 0;
};

// Starts the program, closes its window with Esc when it is shown, and
// returns what happened; `fault` arms the fault after the layout is made.
TRun StartAndClose(const std::function<void()>& fault) {
    ScratchDir drives{test_support::Drives::Map};
    ScratchDir tree;
    LayOut(tree);
    ui::Headless ui;
    for (int i = 0; i < 3; ++i) ui.Answer(ui::mrOk);
    plat::posix::ResetFileFaults();
    fault();
    TRun run;
    auto& app = ui::Application();
    setup::TForm1& form = app.CreateForm<setup::TForm1>(
        setup::StartupInfo{tree / "prog" + "\\ZOLTSetup.exe", {tree / "shared"}});
    form.AboutForm = &app.CreateForm<setup::TForm3>();
    form.OwnerDialog = &app.CreateForm<setup::TForm4>();
    run.endedAtStartup = form.EndedAtStartup();
    if (!run.endedAtStartup) {
        form.Show();
        ui.Key(form, ui::vkEscape);
    }
    run.operations = plat::posix::FileOpCount();
    run.writes = plat::posix::FileWriteCount();
    plat::posix::ResetFileFaults();
    for (const ui::TMessageBox& box : ui.Boxes()) run.boxes.push_back(box.text);
    run.failures = ui.Failures();
    run.settingsWritten = tree.Exists("prog/ZOLT.ini");
    return run;
}

// Start-up either ends with its error boxes and writes no settings, or the
// window is shown and closes silently, its settings saved as far as the
// fault let them be.
void ExpectAllowed(const TRun& run, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(run.failures.empty()) << ::testing::PrintToString(run.failures);
    if (!run.endedAtStartup) {
        EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
        return;
    }
    EXPECT_FALSE(run.settingsWritten);
    ASSERT_FALSE(run.boxes.empty());
    const std::string& last = run.boxes.back();
    const bool known = last == texts::kNoEnvironmentExe || last == texts::kNoMarker ||
                       last.starts_with(texts::kStartupErrorHead);
    EXPECT_TRUE(known) << last;
    // Only a failure reading KV.INI has a message of its own before the report.
    EXPECT_LE(run.boxes.size(), 2u);
    if (run.boxes.size() == 2) {
        EXPECT_EQ(run.boxes[0], texts::kKvIniFailure);
        EXPECT_TRUE(last.starts_with(texts::kStartupErrorHead));
    }
}

TEST(SetupFaults, EveryFailingOperationOrShortWriteOfStartupAndClose) {
    const TRun clean = StartAndClose([] {});
    ASSERT_FALSE(clean.endedAtStartup);
    ASSERT_TRUE(clean.boxes.empty());
    ASSERT_TRUE(clean.settingsWritten);
    ASSERT_GT(clean.writes, 0u);
    int endedAtStartup = 0;
    for (uint64_t n = 1; n <= clean.operations; ++n) {
        const TRun run = StartAndClose([n] { plat::posix::FailFileOpAt(n); });
        ExpectAllowed(run, "operation " + std::to_string(n));
        endedAtStartup += run.endedAtStartup;
    }
    // Some faults must hit start-up for the sweep to mean anything.
    EXPECT_GT(endedAtStartup, 0);
    for (uint64_t n = 1; n <= clean.writes; ++n)
        ExpectAllowed(StartAndClose([n] { plat::posix::ShortWriteAt(n); }), "write " + std::to_string(n));
}

}  // namespace

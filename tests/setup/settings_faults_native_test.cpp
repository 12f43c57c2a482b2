#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/ini.h"
#include "platform/posix/test_hooks.h"
#include "setup/failure.h"
#include "setup/settings.h"
#include "tests/common/scratch_dir.h"

namespace {

// A KV.INI that exists but cannot be read must stop start-up, never be taken
// for a first run with empty settings.
TEST(LoadSettingsFaults, UnreadableKvIniRaisesInsteadOfLosingSettings) {
    test_support::ScratchDir tree;
    tree.Write("prog/KV.INI", "[Work Directory]\r\nLabel=Ivanov\r\n");
    setup::Settings settings;
    settings.programDir = tree / "prog" + "\\";

    plat::posix::ResetFileFaults();
    setup::LoadSettings(settings);
    const uint64_t operations = plat::posix::FileOpCount();

    int raised = 0;
    for (uint64_t n = 1; n <= operations; ++n) {
        plat::posix::ResetFileFaults();
        plat::posix::FailFileOpAt(n);
        setup::Settings attempt = settings;
        try {
            setup::LoadSettings(attempt);
        } catch (const setup::EIniFileError&) {
            ++raised;
        }
    }
    plat::posix::ResetFileFaults();
    EXPECT_GE(raised, 1);
}

// Whichever operation of SaveSettings fails and whichever write is cut short
// (a full disk), no file is left cut off: the task book's own keys in KV.INI
// and in the shared copy,
// the environment's in ZOLT.ini and the records after the results header all
// survive, the header is the old one or the new one, and no new file is left
// beside an old one. The keys are written one by one, so some may be new.
TEST(SaveSettingsFaults, AFailedWriteLosesNothingOfWhatWasThere) {
    test_support::ScratchDir tree;
    const std::string kvIni = "; the task book's\r\n[Tasks]\r\nDone=12\r\nLevel=3\r\n[Work Directory]\r\nPath=\r\n";
    const std::string zoltIni = "[Common]\r\nWorkDir=\r\nFont=Courier\r\n";
    std::string results;
    for (const char* text : {"Petrov", "C:\\PROG", "check", "task 1 solved", "task 2 solved"})
        results += static_cast<char>(setup::kRecordTextSize) +
                   (text + std::string(setup::kRecordTextSize, ' ')).substr(0, setup::kRecordTextSize);
    tree.MakeDir("work");
    const auto layOut = [&] {
        tree.Write("prog/KV.INI", kvIni);
        tree.Write("prog/ZOLT.ini", zoltIni);
        tree.Write("prog/Results.vro", results);
        tree.Write("shared/kv.ini", kvIni);
    };
    setup::Settings settings;
    settings.programDir = tree / "prog" + "\\";
    settings.workDir = tree / "work";
    settings.sharedDir = tree / "shared";
    settings.lastOwnerName = "Ivanov";
    settings.userName = "student";
    settings.heldCode = {"ZOLT", 1};

    layOut();
    plat::posix::ResetFileFaults();
    setup::SaveSettings(settings);
    const uint64_t operations = plat::posix::FileOpCount(), writes = plat::posix::FileWriteCount();
    const std::string newResults = tree.Read("prog/Results.vro");
    ASSERT_NE(newResults, results);

    const auto sweep = [&](const char* kind, uint64_t count, void (*inject)(uint64_t)) {
        for (uint64_t n = 1; n <= count; ++n) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
            layOut();
            plat::posix::ResetFileFaults();
            inject(n);
            setup::SaveSettings(settings);
            plat::posix::ResetFileFaults();
            for (const char* file : {"prog/KV.INI", "shared/kv.ini"}) {
                const std::string kv = tree.Read(file);
                for (const char* line : {"; the task book's\r\n[Tasks]\r\nDone=12\r\nLevel=3\r\n", "[Work Directory]\r\n"})
                    EXPECT_NE(kv.find(line), std::string::npos) << file << ": " << kv;
            }
            EXPECT_NE(tree.Read("prog/ZOLT.ini").find("Font=Courier\r\n"), std::string::npos);
            const std::string now = tree.Read("prog/Results.vro");
            EXPECT_TRUE(now == results || now == newResults) << now;
            for (const char* dir : {"prog", "shared"})
                for (const auto& entry : std::filesystem::directory_iterator(tree.Host(dir)))
                    EXPECT_NE(entry.path().extension(), ".~new") << "left behind: " << entry.path();
        }
    };
    sweep("failed operation", operations, plat::posix::FailFileOpAt);
    sweep("short write", writes, plat::posix::ShortWriteAt);
}

}  // namespace

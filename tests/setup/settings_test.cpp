/*
 * Tests how LoadSettings, SaveSettings, ImportSharedSettings and ReadHeldEnvCode read and write
 * the program directory's KV.INI, ZOLT.ini and Results.vro header, and the shared kv.ini. Each
 * test starts from an empty prog directory, with settings naming it, marking the environment
 * present and carrying the user name "student". Tests generally save and then read individual keys
 * back, or write keys by hand and then load.
 */
#include "setup/settings.h"

#include <gtest/gtest.h>

#include "platform/ini.h"
#include "tests/common/scratch_dir.h"

namespace {

using setup::Settings;
using test_support::ScratchDir;

// The fixture owns both the scratch tree and the Settings object that the calls read and update.
class SettingsTest : public ::testing::Test {
protected:
    ScratchDir tree;
    Settings settings;
    void SetUp() override {
        tree.MakeDir("prog");
        settings.programDir = tree / "prog" + "\\";
        settings.envPresent = true;
        settings.userName = "student";
    }
    // Reads one KV.INI key with "<missing>" as the default, so an absent key can be told apart
    // from a key whose value is empty.
    std::string Kv(const char* section, const char* key) const {
        return plat::IniReadString(tree / "prog\\KV.INI", section, key, "<missing>");
    }
};

// With no KV.INI present, loading leaves the work directory, the last owner and the executable
// path empty, while the user name stays non-empty and at most 25 long.
TEST_F(SettingsTest, FirstRunReadsEmptyValuesAndCloseCreatesKvIni) {
    tree.Write("prog/Vireo.exe", "exe");
    setup::LoadSettings(settings);
    EXPECT_EQ(settings.workDir, "");
    EXPECT_EQ(settings.lastOwnerName, "");
    EXPECT_EQ(settings.exePath, "");
    EXPECT_FALSE(settings.userName.empty());
    EXPECT_LE(settings.userName.size(), 25u);

    // Once an executable path is set, saving writes it under EXE files, writes Packages as "1",
    // and writes both Work Directory keys even when they are empty.
    settings.exePath = settings.programDir + "Vireo.exe";
    setup::SaveSettings(settings);
    EXPECT_EQ(Kv("EXE files", "ZOLT1"), settings.exePath);
    EXPECT_EQ(Kv("Packages", "ZOLT1"), "1");
    EXPECT_EQ(Kv("Work Directory", "Path"), "");
    EXPECT_EQ(Kv("Work Directory", "Label"), "");
}

// With no executable path, the EXE files key is absent and Packages is written as "0".
TEST_F(SettingsTest, WithoutExecutableOnlyPackagesZeroIsWritten) {
    setup::SaveSettings(settings);
    EXPECT_EQ(Kv("EXE files", "ZOLT1"), "<missing>");
    EXPECT_EQ(Kv("Packages", "ZOLT1"), "0");
}

// A stored owner label longer than 25 is cut to its first 25 on load and saved back in that cut
// form.
TEST_F(SettingsTest, StoredValuesRoundTripAndStaleOnesAreDropped) {
    tree.MakeDir("work");
    tree.Write("prog/Vireo.exe", "exe");
    const std::string longName = "Константинопольский Александр";  // 29 characters
    plat::IniWriteString(tree / "prog\\KV.INI", "Work Directory", "Path", tree / "work");
    plat::IniWriteString(tree / "prog\\KV.INI", "Work Directory", "Label", longName);
    plat::IniWriteString(tree / "prog\\KV.INI", "EXE files", "ZOLT1", settings.programDir + "Vireo.exe");
    setup::LoadSettings(settings);
    EXPECT_EQ(settings.workDir, tree / "work");
    EXPECT_EQ(settings.lastOwnerName, longName.substr(0, 25));
    EXPECT_EQ(settings.exePath, settings.programDir + "Vireo.exe");

    setup::SaveSettings(settings);
    EXPECT_EQ(Kv("Work Directory", "Label"), longName.substr(0, 25));

    // Once the stored directory and executable no longer exist, loading clears both values to
    // empty instead of keeping them.
    std::filesystem::remove(tree.Host("work"));
    std::filesystem::remove(tree.Host("prog/Vireo.exe"));
    setup::LoadSettings(settings);
    EXPECT_EQ(settings.workDir, "");
    EXPECT_EQ(settings.exePath, "");
}

// WorkDir in ZOLT.ini gets exactly one trailing backslash: "D:\Work" becomes "D:\Work\", "C:\" is
// unchanged and an empty value stays empty. UserName is written on every save.
TEST_F(SettingsTest, ZoltIniHoldsWorkDirWithOneTrailingBackslash) {
    const std::pair<std::string, std::string> cases[] = {
        {"D:\\Work", "D:\\Work\\"}, {"C:\\", "C:\\"}, {"", ""}};
    for (const auto& [workDir, written] : cases) {
        settings.workDir = workDir;
        setup::SaveSettings(settings);
        EXPECT_EQ(plat::IniReadString(tree / "prog\\ZOLT.ini", "Common", "WorkDir", "?"), written);
        EXPECT_EQ(plat::IniReadString(tree / "prog\\ZOLT.ini", "Common", "UserName", "?"), "student");
    }
}

// Importing does nothing while the shared folder has no kv.ini, and saving then writes a
// byte-for-byte copy of KV.INI there. After the shared file changes, importing replaces the local
// one, so loading sees its Label.
TEST_F(SettingsTest, SharedCopyIsImportedWhenPresentAndWrittenAtClose) {
    tree.MakeDir("shared");
    settings.sharedDir = tree / "shared";
    tree.Write("prog/KV.INI", "[Work Directory]\r\nLabel=local\r\n");

    setup::ImportSharedSettings(settings);  // nothing to import yet
    EXPECT_EQ(Kv("Work Directory", "Label"), "local");
    setup::SaveSettings(settings);
    EXPECT_EQ(tree.Read("shared/kv.ini"), tree.Read("prog/KV.INI"));

    tree.Write("shared/kv.ini", "[Work Directory]\r\nLabel=shared\r\n");
    setup::ImportSharedSettings(settings);
    setup::LoadSettings(settings);
    EXPECT_EQ(settings.lastOwnerName, "shared");
}

// The results header is one record: a length byte of 78, then "Owner|12" followed by the
// environment code, padded to 79 bytes. "OLD7" is read as prefix OLD with number 7.
TEST_F(SettingsTest, CloseUpdatesProgramDirectoryResultsHeader) {
    // Three further 79-byte records after the header.
    const std::string rest(3 * 79, ' ');
    std::string header = std::string(1, static_cast<char>(78)) + "Owner|12OLD7";
    header.resize(79, ' ');
    tree.Write("prog/Results.vro", header + rest);
    settings.heldCode = setup::ReadHeldEnvCode(settings.programDir);
    EXPECT_EQ(settings.heldCode.prefix, "OLD");
    EXPECT_EQ(settings.heldCode.number, 7);
    settings.heldCode = {"ZOLT", 1};
    setup::SaveSettings(settings);
    // The substring skips the length byte and covers "Owner|12" plus the five characters of the
    // new code.
    EXPECT_EQ(tree.Read("prog/Results.vro").substr(1, 13), "Owner|12ZOLT1");

    // A file created during the run (no code held from start-up) keeps its own code.
    settings.heldCode = {};
    setup::SaveSettings(settings);
    EXPECT_EQ(tree.Read("prog/Results.vro").substr(1, 13), "Owner|12ZOLT1");
}

// A directory standing at the KV.INI path makes that write fail, yet saving throws nothing and
// still goes on to write ZOLT.ini.
TEST_F(SettingsTest, FailuresAtCloseAreSilentAndLaterFilesStillWritten) {
    // KV.INI cannot be written (a directory stands in its place); ZOLT.ini still is.
    tree.MakeDir("prog/KV.INI");
    settings.workDir = "D:\\Work";
    EXPECT_NO_THROW(setup::SaveSettings(settings));
    EXPECT_EQ(plat::IniReadString(tree / "prog\\ZOLT.ini", "Common", "WorkDir", "?"), "D:\\Work\\");
}

}  // namespace

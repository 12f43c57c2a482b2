// What the native services record or take from tests instead of a real
// shell, registry and module.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/posix/command_line.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/test_hooks.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "tests/common/scratch_dir.h"

namespace plat::posix {
namespace {

class NativeServicesTest : public ::testing::Test {
protected:
    // The hooks keep their state across tests, so each test's recorded programs, drive info,
    // resources and locks are cleared after it.
    void TearDown() override {
        ClearStartedPrograms();
        ClearDriveInfo();
        ClearModuleResources();
        UnlockAllPaths();
    }
    test_support::ScratchDir dir_{test_support::Drives::Map};
};

TEST_F(NativeServicesTest, StartedProgramsAreRecordedNotRun) {
    ASSERT_TRUE(WriteWholeFile(dir_ / "ZOLTSetup.exe", "MZ"));
    // Nothing runs; each call is only recorded.
    EXPECT_TRUE(StartProgram(dir_ / "ZOLTSetup.exe", "-fast", dir_.Path()));
    EXPECT_FALSE(StartProgram(dir_ / "missing.exe", "", ""));
    const auto started = StartedPrograms();
    // The call for the missing program returned false yet was still recorded, so there are two
    // entries.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].file, dir_ / "ZOLTSetup.exe");
    EXPECT_EQ(started[0].params, "-fast");
    EXPECT_EQ(started[0].dir, dir_.Path());
}

TEST_F(NativeServicesTest, RegistryWritesFailWhenItsFileCannotBeWritten) {
    ASSERT_TRUE(RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\X", "v", "1"));
    // With the registry file locked, the write fails and the stored value stays.
    LockPath(RegistryFile());
    EXPECT_FALSE(RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\X", "v", "2"));
    // Leading and trailing backslashes and another case still find the key.
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, "\\SOFTWARE\\X\\", "V"), "1");
    UnmapDrive('C');
    // Once drive C is unmapped, both writing and reading fail.
    EXPECT_FALSE(RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\X", "v", "3"));
    EXPECT_FALSE(RegReadString(RegRoot::LocalMachine, "SOFTWARE\\X", "v"));
}

TEST_F(NativeServicesTest, ShellFoldersAreEmptyWithoutADriveC) {
    UnmapDrive('C');
    // Without drive C the shell folders come back empty.
    EXPECT_EQ(ProgramsFolder(), "");
    EXPECT_EQ(DesktopFolder(), "");
}

TEST_F(NativeServicesTest, DrivesAndResourcesComeFromTheTest) {
    // Drive A is not mapped yet, so it has no root and no label.
    EXPECT_EQ(GetDriveType("a:\\"), DriveType::NoRootDir);
    EXPECT_FALSE(VolumeLabel("A:\\"));
    MapDrive('A', *HostDirOfDrive('D'));
    // The drive letter is accepted in lower case.
    SetDriveInfo('a', DriveType::Removable, "DISK002");
    EXPECT_EQ(GetDriveType("a:\\"), DriveType::Removable);
    EXPECT_EQ(VolumeLabel("A:\\"), "DISK002");
    // Drive C has no drive info set, and it reads as fixed with an empty label.
    EXPECT_EQ(GetDriveType("C:\\"), DriveType::Fixed);
    EXPECT_EQ(VolumeLabel("C:\\"), "");
    UnmapDrive('A');

    // The data holds an embedded NUL, so its length of 3 is given.
    RegisterModuleResource("S_StringTable", "S_Stream", std::string("\x01\x00z", 3));
    // Both names match in any case.
    const auto res = FindModuleResource("s_stringtable", "S_STREAM");
    ASSERT_TRUE(res);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(res->data), res->size), std::string("\x01\x00z", 3));
}

TEST_F(NativeServicesTest, CommandLineArgumentsArriveInCp1251) {
    const char* argv[] = {"/usr/bin/setup", "-FAST", "/tmp/\xD0\x9E\xD0\xB1\xD1\x89\xD0\xB8\xD0\xB5"};  // UTF-8
    // argv[0] is dropped and the remaining arguments are converted.
    SetCommandLine(3, argv);
    EXPECT_EQ(CommandLineArgs(), (std::vector<std::string>{"-FAST", "/tmp/Общие"}));
    // Zero arguments and a null argv give an empty list.
    SetCommandLine(0, nullptr);
    EXPECT_TRUE(CommandLineArgs().empty());
}

TEST_F(NativeServicesTest, TheUserNameComesFromTheEnvironment) {
    // The value is copied into keep because setenv may invalidate the pointer getenv returned; it
    // is put back afterwards so later tests see the environment unchanged.
    const char* saved = std::getenv("USER");
    const std::string keep = saved ? saved : "";
    setenv("USER", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", 1);  // UTF-8
    EXPECT_EQ(UserName(), "Иван");
    if (saved)
        setenv("USER", keep.c_str(), 1);
    else
        unsetenv("USER");
}

}  // namespace
}  // namespace plat::posix

/*
 * These tests check the install profile that MakeInstallProfile derives from the system
 * directories, the fixed capacities of its arrays, and how PackageFilesFor names the package files
 * after the executable's path.
 */
#include <gtest/gtest.h>

#include "build_settings.h"
#include "installer/package.h"
#include "installer/profile.h"

using namespace installer;

namespace {

// The expected values below show the roles of the last four paths: program files, the system
// directory, the programs menu and the desktop.
const SystemDirs kDirs{"D:\\Dist", "C:\\Program Files", "C:\\WINDOWS\\system32", "C:\\Menu\\Programs",
                       "C:\\Desk"};

}  // namespace

// %InstallDir% stays unexpanded in the shortcut fields and is expanded later. The table has seven
// entries: 0 and 1 share the system-directory target and the arguments, 5 goes to the desktop, and
// the others go under the Vireo menu folder.
TEST(Profile, DirectoryDependentValuesAndShortcutTable) {
    const InstallProfile p = MakeInstallProfile(kDirs);
    EXPECT_EQ(p.PreviousMarker, "C:\\Program Files\\ZOLT\\UNINST.ZOLT");
    EXPECT_EQ(p.StatusPrefix, "Установка Vireo");
    EXPECT_EQ(p.PackagePassword, ZOLT_PACKAGE_PASSWORD);
    ASSERT_EQ(p.Shortcuts.size(), 7u);
    const ShortcutEntry& uninstall = p.Shortcuts[0];
    EXPECT_EQ(uninstall.Target, "C:\\WINDOWS\\system32\\tavrunex.exe");
    EXPECT_EQ(uninstall.Arguments, "\"%InstallDir%\\UNINST\\zolt.log\"");
    EXPECT_EQ(uninstall.WorkingDir, "C:\\WINDOWS\\system32");
    EXPECT_EQ(uninstall.Folder, "%InstallDir%\\UNINST");
    EXPECT_EQ(uninstall.Name, "ZOLTUninstall");
    const char* folders[] = {"%InstallDir%\\UNINST", "C:\\Menu\\Programs\\Vireo", "C:\\Menu\\Programs\\Vireo",
                             "C:\\Menu\\Programs\\Vireo", "C:\\Menu\\Programs\\Vireo", "C:\\Desk",
                             "C:\\Menu\\Programs\\Vireo"};
    const char* names[] = {"ZOLTUninstall", "Удаление Vireo", "Настройка Vireo", "Vireo",
                           "Информация о Vireo", "Vireo", "PDF-версия задачника Korvel"};
    const char* targets[] = {"C:\\WINDOWS\\system32\\tavrunex.exe", "C:\\WINDOWS\\system32\\tavrunex.exe",
                             "%InstallDir%\\ZOLTSetup.exe", "%InstallDir%\\Vireo.exe", "%InstallDir%\\readme.txt",
                             "%InstallDir%\\Vireo.exe", "%InstallDir%\\KV4.pdf"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(p.Shortcuts[i].Folder, folders[i]) << i;
        EXPECT_EQ(p.Shortcuts[i].Name, names[i]) << i;
        EXPECT_EQ(p.Shortcuts[i].Target, targets[i]) << i;
    }
    EXPECT_EQ(p.Shortcuts[1].Arguments, uninstall.Arguments);
    EXPECT_TRUE(p.Components.Items.empty());
}

// ExtraDirs starts with one entry, and Add accepts 100 more up to 101. The next Add returns false
// and leaves the size unchanged. The Shortcuts and ProtectedFiles capacities are fixed at 51 and
// 101.
TEST(Profile, ArraysRefuseEntriesBeyondTheirCapacity) {
    InstallProfile p = MakeInstallProfile(kDirs);
    ASSERT_EQ(p.ExtraDirs.size(), 1u);
    for (int i = 1; i < 101; ++i) EXPECT_TRUE(p.ExtraDirs.Add(std::to_string(i)));
    EXPECT_FALSE(p.ExtraDirs.Add("one too many"));
    EXPECT_EQ(p.ExtraDirs.size(), 101u);
    EXPECT_EQ(decltype(p.Shortcuts)::capacity, 51u);
    EXPECT_EQ(decltype(p.ProtectedFiles)::capacity, 101u);
}

// The start directory is the executable's directory without its trailing backslash, so a root
// gives "D:". The last extension is replaced by .dat or .ini, or they are appended when there is
// none, and a dot in a folder name is ignored. readme.txt is always looked for in the start
// directory.
TEST(PackageFiles, NamedAfterTheExecutable) {
    struct Case {
        const char* exe;
        const char* startDir;
        const char* archive;
        const char* archivePath;
        const char* script;
        const char* readme;
    };
    const Case cases[] = {
        {"D:\\Dist\\setup.exe", "D:\\Dist", "setup.dat", "D:\\Dist\\setup.dat", "D:\\Dist\\setup.ini",
         "D:\\Dist\\readme.txt"},
        {"D:\\setup.exe", "D:", "setup.dat", "D:\\setup.dat", "D:\\setup.ini", "D:\\readme.txt"},
        {"C:\\a.b\\Install", "C:\\a.b", "Install.dat", "C:\\a.b\\Install.dat", "C:\\a.b\\Install.ini",
         "C:\\a.b\\readme.txt"},
        {"C:\\x\\my.setup.EXE", "C:\\x", "my.setup.dat", "C:\\x\\my.setup.dat", "C:\\x\\my.setup.ini",
         "C:\\x\\readme.txt"},
    };
    for (const Case& c : cases) {
        const PackageFiles f = PackageFilesFor(c.exe);
        EXPECT_EQ(f.startDir, c.startDir) << c.exe;
        EXPECT_EQ(f.archiveName, c.archive) << c.exe;
        EXPECT_EQ(f.archivePath, c.archivePath) << c.exe;
        EXPECT_EQ(f.scriptPath, c.script) << c.exe;
        EXPECT_EQ(f.readmePath, c.readme) << c.exe;
    }
}

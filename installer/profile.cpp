/*
 * Builds the fixed product profile. Names and texts come from texts.h. Paths keep the %InstallDir%
 * macro wherever the installation directory is not yet known. The shortcut table is derived from
 * the system directories.
 */
#include "installer/profile.h"

#include "build_settings.h"
#include "installer/texts.h"

namespace installer {

namespace {

// Mixed case works because macro replacement ignores ASCII case.
constexpr const char* kInstallDirMacro = "%InstallDir%";

BoundedList<ShortcutEntry, 51> ProductShortcuts(const SystemDirs& dirs, const std::string& logFileName) {
    const std::string install = kInstallDirMacro;
    // The uninstall program is looked for in the system directory, and every uninstall shortcut
    // passes it the quoted log path inside UNINST.
    const std::string uninstaller = dirs.systemDir + "\\tavrunex.exe";
    const std::string logArgument = "\"" + install + "\\UNINST\\" + logFileName + "\"";
    const std::string group = dirs.programsFolder + "\\Vireo";
    // Registration reads row 0 as the uninstall command, so the UNINST shortcut must stay first.
    return {
        {uninstaller, logArgument, dirs.systemDir, install + "\\UNINST", "ZOLTUninstall"},
        {uninstaller, logArgument, dirs.systemDir, group, texts::kShortcutUninstall},
        {install + "\\ZOLTSetup.exe", "", install, group, texts::kShortcutSetup},
        {install + "\\Vireo.exe", "", install, group, "Vireo"},
        {install + "\\readme.txt", "", install, group, texts::kShortcutReadme},
        {install + "\\Vireo.exe", "", install, dirs.desktopFolder, "Vireo"},
        {install + "\\KV4.pdf", "", install, group, texts::kShortcutTaskBook},
    };
}

}  // namespace

InstallProfile MakeInstallProfile(const SystemDirs& dirs) {
    InstallProfile p;
    p.ProductName = texts::kProductName;
    p.ProductKind = texts::kProductKind;
    p.ProductKindGenitive = texts::kProductKindGenitive;
    p.StatusPrefix = texts::kStatusPrefix + p.ProductName;
    p.AppTitle = texts::kAppTitle;
    p.WindowCaption = texts::kWindowCaption;
    p.TitleLine = texts::kTitleLine;
    p.SubtitleLine = texts::kSubtitleLine;
    p.CreditLines = {texts::kCreditLine1, texts::kCreditLine2};
    p.DirectoryPrompt = texts::kDirectoryPrompt;
    p.DefaultDirSuffix = "\\ZOLT";
    p.GroupSuffix = "\\Vireo";
    p.LogFileName = "zolt.log";
    p.SetupCopyName = "ZOLTSetup.exe";
    p.FinalProgram = std::string(kInstallDirMacro) + "\\ZOLTSetup.exe";
    p.FinalWorkingDir = kInstallDirMacro;
    p.FinalNotice = texts::kFinalNotice;
    p.PreviousMarker = dirs.programFilesDir + "\\ZOLT\\UNINST.ZOLT";
    p.PackagePassword = ZOLT_PACKAGE_PASSWORD;
    // Upper case, because placement compares these with each file's upper-cased relative name.
    p.ProtectedFiles = {"RESULTS.VRO", "KV.INI", "VRO.INI", "ZOLT.INI"};
    // Placement adds further directories here as it creates them, compared without regard to case.
    p.ExtraDirs = {"C:\\ZOLTWork"};
    p.UninstallTexts = {texts::kUninstallTitle, texts::kUninstallQuestion, texts::kUninstallDone,
                        texts::kUninstallPartial};
    p.Shortcuts = ProductShortcuts(dirs, p.LogFileName);
    return p;
}

}  // namespace installer

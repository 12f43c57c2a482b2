/*
 * Writes the product's uninstall entry under kUninstallKey, in the machine or user hive. The first
 * shortcut row supplies the uninstall command. The package archive's date supplies the version.
 * The installed files' total size supplies the estimated size.
 */
#include "installer/registration.h"

#include "installer/macros.h"
#include "installer/texts.h"
#include "installer/version_line.h"
#include "platform/files.h"

namespace installer {

namespace {

constexpr std::size_t kUninstallShortcutRow = 0;   // "ZOLTUninstall" in UNINST
constexpr const char* kIconProgram = "%InstallDir%\\Vireo.exe";

// Kilobytes, as the list of programs shows the size.
uint32_t EstimatedSizeKb(const std::vector<std::string>& files) {
    uint64_t bytes = 0;
    for (const std::string& path : files) {
        plat::FileHandle file = plat::FileHandle::Open(path, plat::FileHandle::Mode::Read);
        if (file.Valid() && file.Size() > 0) bytes += static_cast<uint64_t>(file.Size());
    }
    // Rounded up to whole kilobytes: 1 byte gives 1 and 2049 bytes give 3. Files that cannot be
    // opened or are empty add nothing.
    return static_cast<uint32_t>((bytes + 1023) / 1024);
}

}  // namespace

plat::RegRoot RegistrationRoot(bool elevated) {
    return elevated ? plat::RegRoot::LocalMachine : plat::RegRoot::CurrentUser;
}

std::string UninstallCommand(const InstallProfile& p) {
    const ShortcutEntry& e = p.Shortcuts[kUninstallShortcutRow];
    return "\"" + e.Target + "\" " + e.Arguments;
}

bool RegisterInstallation(const InstallerSession& s, const std::vector<std::string>& installed) {
    const InstallProfile& p = s.profile;
    // Without an uninstall program nothing is written, and this still counts as success.
    if (p.Shortcuts.size() <= kUninstallShortcutRow || !plat::FileExists(p.Shortcuts[kUninstallShortcutRow].Target))
        return true;
    const plat::RegRoot root = RegistrationRoot(s.elevated);
    const auto text = [&](const char* name, const std::string& value) {
        return plat::RegWriteString(root, kUninstallKey, name, value);
    };
    const auto number = [&](const char* name, uint32_t value) {
        return plat::RegWriteDword(root, kUninstallKey, name, value);
    };
    const std::string icon = ExpandInstallDir(kIconProgram, s.installDir);
    const auto packageTime = plat::GetFileDosTime(s.package.archivePath);
    // The files after the log's header line.
    const std::vector<std::string> files(installed.empty() ? installed.end() : installed.begin() + 1, installed.end());
    // An empty installed list yields no files rather than stepping past its end. The chain of
    // writes stops at the first one that fails, leaving the remaining values unwritten.
    bool ok = text("DisplayName", texts::kDisplayName) && text("Publisher", texts::kPublisher) &&
              text("InstallLocation", s.installDir) && text(kUninstallStringValue, UninstallCommand(p)) &&
              number("EstimatedSize", EstimatedSizeKb(files)) && number("NoModify", 1) && number("NoRepair", 1);
    // Optional values are written only when their source exists: the icon program on disk, and the
    // archive's file time.
    if (ok && plat::FileExists(icon)) ok = text("DisplayIcon", icon);
    if (ok && packageTime) ok = text("DisplayVersion", FormatDosDate(*packageTime));
    return ok;
}

}  // namespace installer

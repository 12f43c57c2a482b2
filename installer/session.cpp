/*
 * Builds the one InstallerSession at start. It detects rights, locates the package and the Program
 * Files directory, and loads the script against that directory so its macro can expand. It then
 * applies silent settings over the script, and finally picks all-users or per-user folders by
 * rights and derives the profile from them.
 */
#include "installer/session.h"

#include "installer/program_files.h"
#include "platform/elevation.h"
#include "platform/shell.h"

namespace installer {

namespace {

void MakeSilent(InstallScript& script) {
    script.AutoRun = true;
    script.FinalMessage = false;
    script.SelectDialog = false;
    script.Run = false;
}

}  // namespace

InstallerSession GatherSession(const std::string& exePath, const InstallerOptions& options) {
    InstallerSession s;
    s.options = options;
    s.elevated = plat::ProcessIsElevated();
    s.package = PackageFilesFor(exePath);
    s.dirs.startDir = s.package.startDir;
    s.dirs.programFilesDir = FindProgramFilesDir();
    s.script = LoadInstallScript(s.package.scriptPath, s.dirs.programFilesDir);
    // Done after loading so the silent switch wins over the script's keys.
    if (options.silent) MakeSilent(s.script);
    s.dirs.systemDir = plat::SystemDirectory();
    s.dirs.programsFolder = s.elevated ? plat::CommonProgramsFolder() : plat::ProgramsFolder();
    s.dirs.desktopFolder = s.elevated ? plat::CommonDesktopFolder() : plat::DesktopFolder();
    s.profile = MakeInstallProfile(s.dirs);
    return s;
}

}  // namespace installer

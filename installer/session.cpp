#include "installer/session.h"

#include "installer/program_files.h"
#include "platform/shell.h"

namespace installer {

InstallerSession GatherSession(const std::string& exePath) {
    InstallerSession s;
    s.package = PackageFilesFor(exePath);
    s.dirs.startDir = s.package.startDir;
    s.dirs.programFilesDir = FindProgramFilesDir();
    s.script = LoadInstallScript(s.package.scriptPath, s.dirs.programFilesDir);
    s.dirs.systemDir = plat::SystemDirectory();
    s.dirs.programsFolder = plat::ProgramsFolder();
    s.dirs.desktopFolder = plat::DesktopFolder();
    s.profile = MakeInstallProfile(s.dirs);
    return s;
}

}  // namespace installer

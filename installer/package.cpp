/*
 * Derives every package path from the installer's own executable path. The archive, script, readme
 * and license all sit in its directory. The archive and the script take its name with another
 * extension.
 */
#include "installer/package.h"

#include "platform/path.h"

namespace installer {

std::string ChangeFileExt(const std::string& name, const std::string& ext) {
    const std::string oldExt = plat::ExtractFileExt(name);
    // "setup.exe" with ".dat" gives "setup.dat".
    return name.substr(0, name.size() - oldExt.size()) + ext;
}

PackageFiles PackageFilesFor(const std::string& exePath) {
    PackageFiles f;
    f.exePath = exePath;
    f.startDir = plat::ExcludeTrailingBackslash(plat::ExtractFileDir(exePath));
    f.archiveName = ChangeFileExt(plat::ExtractFileName(exePath), ".dat");
    f.archivePath = f.startDir + "\\" + f.archiveName;
    f.scriptPath = ChangeFileExt(exePath, ".ini");
    f.readmePath = f.startDir + "\\readme.txt";
    f.licensePath = f.startDir + "\\license.txt";
    return f;
}

}  // namespace installer

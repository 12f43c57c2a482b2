/*
 * Links the setup program to its environment. It picks the environment's executable from a fixed
 * list of candidates, seeds that executable's directory with the marker file and a results file,
 * writes a file-type association under the classes root, and places a shortcut in a working
 * directory. UpdateEnvironmentStatus does nothing until settings.exePath is filled in.
 */
#include "setup/environment_integration.h"

#include <array>
#include <vector>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "setup/environment.h"
#include "setup/results_file.h"

namespace setup {
namespace {

// A readable file shorter than kRecordSize counts as holding no record, so it gets replaced.
bool HoldsARecord(const std::string& path) {
    plat::FileHandle file = plat::FileHandle::Open(path, plat::FileHandle::Mode::Read);
    // A file we cannot even open is left alone: it is not ours to replace.
    return !file.Valid() || file.Size() >= static_cast<int64_t>(kRecordSize);
}

}  // namespace

std::string FindEnvironmentExe(const std::string& programDir) {
    // Order is priority: the two paths under programDir come first, and programDir must end with a
    // backslash.
    const std::array<std::string, 8> candidates = {
        programDir + kEnvExeName,
        programDir + kEnvKey + "\\" + kEnvExeName,
        "C:\\Program files\\ZOLT\\Vireo.exe",
        "D:\\Program files\\ZOLT\\Vireo.exe",
        "C:\\Vireo\\Vireo.exe",
        "D:\\Vireo\\Vireo.exe",
        "C:\\Program files\\Vireo\\Vireo.exe",
        "D:\\Program files\\Vireo\\Vireo.exe",
    };
    for (const std::string& path : candidates)
        if (plat::FileExists(path)) return path;
    return {};
}

void UpdateEnvironmentStatus(const Settings& settings) {
    if (settings.exePath.empty()) return;
    const std::string envDir = plat::IncludeTrailingBackslash(plat::ExtractFileDir(settings.exePath));
    if (!plat::FileExists(envDir + kMarkerFile))
        plat::CopyFile(settings.programDir + kMarkerFile, envDir + kMarkerFile, true);

    const std::string results = ResultsFilePath(envDir);
    // The existence check comes first, so a missing file is rewritten and never mistaken for an
    // unopenable one.
    if (!plat::FileExists(results) || !HoldsARecord(results))
        WriteNewResultsFile(envDir, settings.userName, kDefaultHeaderTail, settings.programDir);
}

std::string OpenCommand(const std::string& exe) { return "\"" + exe + "\" \"%1\""; }

void AssociateFileType(const std::string& ext, const std::string& dir, const std::string& exeName,
                       const std::string& description) {
    const std::string exe = dir + exeName;
    // Keys are relative to the classes root, and the empty name sets each key's default value. For
    // exe "C:\V\Vireo.exe" the command becomes "\"C:\V\Vireo.exe\" \"%1\"".
    const std::vector<std::pair<std::string, std::string>> values = {
        {"." + ext, ext},
        {ext, description},
        {ext + "\\DefaultIcon", exe + ",1"},
        {ext + "\\Shell", "Open"},
        {ext + "\\Shell\\Open", "Open"},
        {ext + "\\Shell\\Open\\command", OpenCommand(exe)},
    };
    // Values written before a failure stay written, and the shell is not notified.
    for (const auto& [key, value] : values)
        if (!plat::RegWriteString(plat::RegRoot::ClassesRoot, key, "", value)) return;
    plat::NotifyAssociationsChanged();
}

void CreateWorkDirShortcut(const std::string& workDir, const std::string& programDir) {
    if (workDir.empty() || !plat::DirectoryExists(workDir)) return;
    plat::CreateShortcut(programDir + kEnvExeName, "", "",
                         plat::IncludeTrailingBackslash(workDir) + kShortcutName);
}

}  // namespace setup

#include "installer/placement.h"

#include <algorithm>
#include <vector>

#include "installer/copying_messages.h"
#include "installer/macros.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/ui/dialogs.h"
#include "zip/archive/member_path.h"

namespace installer {

namespace {

constexpr const char* kSystemPrefix = "SYSTEM\\";
constexpr std::size_t kSystemPrefixLength = 7;
constexpr std::size_t kMaxSystemRest = 200;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

template <class List>
bool ContainsText(const List& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// True for a relative name that the engine's own cleaning leaves as it is:
// no drive, no root, no "..", no device. Only such a name stays inside the
// installation directory, or the system directory for SYSTEM\ files.
bool IsCleanRelativeName(const std::string& name) {
    const auto slash = name.rfind('\\');
    const std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    return zip::RelativeDirectory(dir) == dir && zip::IsPlainWindowsDirectory(dir) && zip::IsPlainWindowsName(file);
}

// The first level of the name's directory part, as the exclusion list holds it.
std::string TopDirectory(const std::string& name) {
    const std::string dir = plat::ExtractFileDir(name);
    return plat::TrimBlanks(plat::AsciiUpper(dir.substr(0, dir.find('\\'))));
}

// A staged system file is installed only when it is newer than the one there.
bool SystemFileIsNewer(const std::string& staged, const std::string& installed) {
    if (!plat::FileExists(installed)) return true;
    const auto stagedTime = plat::GetFileDosTime(staged);
    const auto installedTime = plat::GetFileDosTime(installed);
    return !stagedTime || !installedTime || *stagedTime > *installedTime;
}

// Creates the file's directory with its missing parents. Each level made is
// remembered, outermost first, so that undoing the installation can remove
// them all again.
void EnsureDirectoryOf(InstallerSession& s, const std::string& path) {
    std::vector<std::string> missing;
    for (std::string dir = plat::ExtractFileDir(path); !dir.empty() && !plat::DirectoryExists(dir);
         dir = plat::ExtractFileDir(dir))
        missing.insert(missing.begin(), dir);
    if (missing.empty() || !plat::CreateDirectoryPath(missing.back())) return;
    auto& extra = s.profile.ExtraDirs;
    for (const std::string& dir : missing) {
        const std::string upper = plat::AsciiUpper(dir);
        if (std::none_of(extra.begin(), extra.end(), [&](const std::string& d) { return plat::AsciiUpper(d) == upper; }))
            extra.Add(upper);
    }
}

// Deletes the installed file, asking the user to retry while it is in use;
// false when the user gives up.
bool RemoveOldVersion(const InstallProfile& p, const std::string& path) {
    plat::MakeWritable(path);
    while (!plat::DeleteFile(path))
        if (ui::MessageDlg(messages::FileInUse(p, path), ui::TMsgDlgType::mtWarning, ui::mbRetryIgnore) !=
            ui::mrRetry)
            return false;
    return true;
}

void ListFailure(std::string& list, const std::string& path) { list += "\"" + path + "\", "; }

// false when the file was not installed.
bool PlaceOrdinary(InstallerSession& s, CopyingState& state, const std::string& staged, const std::string& dest) {
    const bool removed = !plat::FileExists(dest) || RemoveOldVersion(s.profile, dest);
    if (removed && plat::RenameFile(staged, dest)) return true;
    ListFailure(state.failures.updates, dest);
    plat::DeleteFile(staged);
    return false;
}

bool PlaceProtected(CopyingState& state, const std::string& staged, const std::string& dest) {
    if (plat::FileExists(dest)) {
        plat::DeleteFile(staged);
        state.keptUserFiles.push_back(dest);
        return true;
    }
    if (plat::RenameFile(staged, dest)) return true;
    ListFailure(state.failures.creations, dest);
    plat::DeleteFile(staged);
    return false;
}

}  // namespace

std::string StagingDir(const InstallerSession& s) { return s.installDir + "\\TEMP"; }

void PlaceFile(InstallerSession& s, CopyingState& state, const std::string& name) {
    if (!IsCleanRelativeName(name)) return ListFailure(state.failures.creations, name);
    if (ContainsText(s.exclusionList, TopDirectory(name))) return;
    const std::string upperName = plat::AsciiUpper(name);
    const bool systemFile = StartsWith(upperName, kSystemPrefix);
    const std::string staged = StagingDir(s) + "\\" + name;
    std::string dest = s.installDir + "\\" + name;
    if (systemFile) {
        dest = s.dirs.systemDir + "\\" + name.substr(kSystemPrefixLength, kMaxSystemRest);
        if (!SystemFileIsNewer(staged, dest)) return;
    }
    EnsureDirectoryOf(s, dest);
    const bool placed = ContainsText(s.profile.ProtectedFiles, upperName) ? PlaceProtected(state, staged, dest)
                                                                          : PlaceOrdinary(s, state, staged, dest);
    // System files stay when the product is removed.
    if (placed && !systemFile) state.uninstallList.push_back(dest);
}

}  // namespace installer

#include "installer/copying_phase.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "installer/completion.h"
#include "installer/copying_messages.h"
#include "installer/directory_tree.h"
#include "installer/forms/inst_f3.h"
#include "installer/macros.h"
#include "installer/placement.h"
#include "installer/texts.h"
#include "installer/uninstall_log.h"
#include "platform/files.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace installer {

namespace {

// Thrown once the installation is complete: no later member, a directory
// entry say, may create anything in the staging directory that is gone.
struct UnpackingFinished : std::exception {};

void ExpandProfileMacros(InstallerSession& s) {
    InstallProfile& p = s.profile;
    const auto expand = [&](std::string& text) { text = ExpandInstallDir(text, s.installDir); };
    expand(p.FinalProgram);
    expand(p.FinalWorkingDir);
    p.FinalParams = ResolveFinalParams(s.script.Params, p.FinalParams, s.installDir, s.dirs.startDir);
    for (std::string& dir : p.ExtraDirs) expand(dir);
    for (ShortcutEntry& e : p.Shortcuts)
        for (std::string* field : {&e.Target, &e.Arguments, &e.WorkingDir, &e.Folder}) expand(*field);
}

void CreateExtraDirs(const InstallProfile& p) {
    for (const std::string& dir : p.ExtraDirs)
        if (!plat::DirectoryExists(dir)) plat::CreateDirectoryPath(dir);
}

// false when the log's or the staging directory cannot be had.
bool CreateWorkDirs(const InstallerSession& s) {
    for (const std::string& dir : {s.installDir + "\\UNINST", StagingDir(s)}) {
        if (!plat::DirectoryExists(dir)) plat::CreateDir(dir);
        if (!plat::DirectoryExists(dir)) return false;
    }
    return true;
}

// A failed copy is noticed at completion, when the copy is not there to place.
void StageSetupCopy(const InstallerSession& s) {
    if (s.profile.SetupCopyName.empty()) return;
    const std::string copy = StagingDir(s) + "\\" + s.profile.SetupCopyName;
    if (!plat::CopyFile(s.package.exePath, copy, false)) return;
    plat::MakeWritable(copy);
}

// Directory entries are never reported as unpacked, so the package is
// complete with its last file, whatever directory entries follow it; a
// package whose directory lost entries is never complete.
bool IsLastFile(const zip::TZipExtractor& engine, int index) {
    if (engine.UnreadEntries() > 0) return false;
    for (int later = index + 1; later < engine.Count(); ++later)
        if (!engine.EntryName(later).empty()) return false;
    return true;
}

// The name the engine wrote the member under, relative to the staging
// directory: the engine has already dropped drives, roots and "..".
std::optional<std::string> StagedName(const InstallerSession& s, const std::string& writtenPath) {
    const std::string prefix = StagingDir(s) + "\\";
    if (writtenPath.size() <= prefix.size() || writtenPath.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return writtenPath.substr(prefix.size());
}

// Every directory the installation made, each after those inside it: a
// path inside another is always the longer text.
void RemoveCreatedDirectories(const InstallerSession& s) {
    std::vector<std::string> dirs(s.profile.ExtraDirs.begin(), s.profile.ExtraDirs.end());
    dirs.push_back(s.installDir + "\\UNINST");
    dirs.push_back(s.installDir);
    std::stable_sort(dirs.begin(), dirs.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& dir : dirs) plat::RemoveDir(dir);
}

void RemoveInstalledFiles(CopyingState& state) {
    const auto& kept = state.keptUserFiles;
    for (std::size_t i = 1; i < state.uninstallList.size(); ++i) {
        const std::string& path = state.uninstallList[i];
        if (std::find(kept.begin(), kept.end(), path) == kept.end()) plat::DeleteFile(path);
    }
    state.uninstallList.clear();
}

}  // namespace

void RunCopyingPhase(TInstF3& w) {
    ui::Application().ProcessMessages();
    // What fails to be written from here on is the reason the installation stops.
    plat::ClearWriteFailure();
    InstallerSession& s = w.session;
    ExpandProfileMacros(s);
    w.ZipExtractor1.Password = s.profile.PackagePassword;
    w.ZipExtractor1.SetDestDir(StagingDir(s));
    w.ProgressBar1.Position = 0;
    w.ProgressBar1.Max = 100 + kProgressPerShortcut * static_cast<int>(s.profile.Shortcuts.size());
    w.state = CopyingState{};
    CreateExtraDirs(s.profile);
    if (!CreateWorkDirs(s)) return TakeReadErrorPath(w);
    StageSetupCopy(s);
    w.state.uninstallList.push_back(UninstallHeaderLine(s.profile));
    try {
        w.ZipExtractor1.SetZipName(s.package.archivePath);
        w.ZipExtractor1.UnZip();
    } catch (const UnpackingFinished&) {
    } catch (const std::exception&) {
        // Whatever stopped the unpacking, the package could not be installed.
    }
    if (!w.state.completed) TakeReadErrorPath(w);
}

void AbandonUnpacking() { throw std::runtime_error("member not unpacked"); }

void PlaceUnpackedMember(TInstF3& w, int index, const std::string& writtenPath) {
    w.Label1.Caption = w.session.profile.StatusPrefix + texts::kCopyingStatus;
    // The stored name may climb out with ".." or name a drive; only the
    // engine's cleaned one says where the file really is.
    const auto name = StagedName(w.session, writtenPath);
    if (!name) AbandonUnpacking();
    PlaceFile(w.session, w.state, *name);
    if (!IsLastFile(w.ZipExtractor1, index)) return;
    CompleteInstallation(w);
    throw UnpackingFinished{};
}

void TakeReadErrorPath(TInstF3& w) {
    InstallerSession& s = w.session;
    // A full disk or a file the installer may not write is no damaged package.
    const auto writeFailure = plat::LastWriteFailure();
    ui::MessageDlg(writeFailure ? messages::WriteError(*writeFailure) : messages::ReadError(s.package.archiveName),
                   ui::TMsgDlgType::mtError, ui::mbOK);
    RemoveInstalledFiles(w.state);
    DeleteDirectoryTree(StagingDir(s));
    // Only empty directories go: a previous log keeps its directory, and
    // what the user had keeps the installation directory.
    RemoveCreatedDirectories(s);
    ui::Application().Terminate();
}

}  // namespace installer

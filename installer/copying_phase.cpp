#include "installer/copying_phase.h"

#include <algorithm>
#include <exception>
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

// Nested directories made by the installation go one level per pass.
constexpr int kDirectoryRemovalPasses = 4;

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
// complete with its last file, whatever directory entries follow it.
bool IsLastFile(const zip::TZipExtractor& engine, int index) {
    for (int later = index + 1; later < engine.Count(); ++later)
        if (!engine.EntryName(later).empty()) return false;
    return true;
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
    } catch (const std::exception&) {
        // Whatever stopped the unpacking, the package could not be installed.
    }
    if (!w.state.completed) TakeReadErrorPath(w);
}

void AbandonUnpacking() { throw std::runtime_error("member not unpacked"); }

void PlaceUnpackedMember(TInstF3& w, int index) {
    w.Label1.Caption = w.session.profile.StatusPrefix + texts::kCopyingStatus;
    PlaceFile(w.session, w.state, w.ZipExtractor1.EntryFullName(index));
    if (IsLastFile(w.ZipExtractor1, index)) CompleteInstallation(w);
}

void TakeReadErrorPath(TInstF3& w) {
    InstallerSession& s = w.session;
    ui::MessageDlg(messages::ReadError(s.package.archiveName), ui::TMsgDlgType::mtError, ui::mbOK);
    RemoveInstalledFiles(w.state);
    DeleteDirectoryTree(StagingDir(s));
    // The log's directory is made by this phase; only a previous log keeps it.
    plat::RemoveDir(s.installDir + "\\UNINST");
    plat::RemoveDir(s.installDir);
    for (int pass = 0; pass < kDirectoryRemovalPasses; ++pass)
        for (const std::string& dir : s.profile.ExtraDirs) plat::RemoveDir(dir);
    // Once the subdirectories made by placing files are gone, it may be empty.
    plat::RemoveDir(s.installDir);
    ui::Application().Terminate();
}

}  // namespace installer

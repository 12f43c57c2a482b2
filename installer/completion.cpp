#include "installer/completion.h"

#include "installer/copying_messages.h"
#include "installer/directory_tree.h"
#include "platform/ascii.h"
#include "platform/exceptions.h"
#include "installer/forms/inst_f3.h"
#include "installer/placement.h"
#include "installer/registration.h"
#include "installer/texts.h"
#include "installer/uninstall_log.h"
#include "installer/user_rights.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/shell.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace installer {

namespace {

// The group exists afterwards, or the failure text says it does not.
// Without a Programs folder there is no place for the group: the suffix
// alone would make it in the current drive's root.
void CreateProgramGroup(const InstallerSession& s, messages::FailureLists& failures) {
    const std::string group = s.dirs.programsFolder + s.profile.GroupSuffix;
    if (s.dirs.programsFolder.empty() || (!plat::DirectoryExists(group) && !plat::CreateDir(group)))
        failures.group = messages::GroupFailure(messages::GroupName(s.profile));
}

// A folder the shell could not tell (an empty value) holds nothing: every
// text would contain it.
bool SameFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && plat::AsciiUpper(path) == plat::AsciiUpper(folder);
}

bool InsideFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && plat::AsciiUpper(path).find(plat::AsciiUpper(folder)) != std::string::npos;
}

bool Skipped(const InstallerSession& s, const ShortcutEntry& e) {
    const bool onDesktop = SameFolder(e.Folder, s.dirs.desktopFolder);
    const bool inStartMenu = InsideFolder(e.Folder, s.dirs.programsFolder);
    return (onDesktop && !s.script.Desktop) || (inStartMenu && !s.script.StartMenu);
}

void CreateShortcuts(TInstF3& w) {
    const InstallerSession& s = w.session;
    for (const ShortcutEntry& e : s.profile.Shortcuts) {
        if (Skipped(s, e)) continue;
        // A shortcut to a file the package did not bring is simply not made.
        if (plat::FileExists(e.Target)) {
            const std::string link = e.Folder + "\\" + e.Name;
            if (plat::DirectoryExists(e.Folder) && plat::CreateShortcut(e.Target, e.Arguments, e.WorkingDir, link + ".lnk"))
                w.state.uninstallList.push_back(link + ".lnk");
            else
                w.state.failures.shortcuts += "\"" + link + "\", ";
        }
        w.ProgressBar1.Position += kProgressPerShortcut;
        ui::Application().ProcessMessages();
    }
}

void WriteLog(const InstallerSession& s, const CopyingState& state) {
    const std::string log = s.installDir + "\\UNINST\\" + s.profile.LogFileName;
    if (!WriteUninstallLog(log, state.uninstallList)) throw EInOutError("Cannot write the uninstall log " + log);
}

bool FinalProgramReady(const InstallerSession& s) {
    return s.script.Run && !s.profile.FinalProgram.empty() && plat::FileExists(s.profile.FinalProgram);
}

}  // namespace

void CompleteInstallation(TInstF3& w) {
    InstallerSession& s = w.session;
    const InstallProfile& p = s.profile;
    if (!p.SetupCopyName.empty()) PlaceFile(s, w.state, p.SetupCopyName);
    DeleteDirectoryTree(StagingDir(s));
    OpenUserFilesToUsers(s, w.state.failures);
    w.Label1.Caption = p.StatusPrefix + texts::kShortcutsStatus;
    if (s.script.StartMenu) CreateProgramGroup(s, w.state.failures);
    CreateShortcuts(w);
    WriteLog(s, w.state);
    if (!RegisterInstallation(s, w.state.uninstallList)) w.state.failures.registration = texts::kRegistrationFailure;
    w.state.uninstallList.clear();
    w.state.completed = true;

    w.Label1.Caption = p.StatusPrefix;
    w.Hide();
    const messages::FailureLists& failures = w.state.failures;
    const bool problems = failures.Any();
    s.outcome = problems ? InstallOutcome::InstalledWithProblems : InstallOutcome::Installed;
    const bool finalReady = FinalProgramReady(s);
    const messages::CompletionFacts facts{!p.Shortcuts.empty() && s.script.StartMenu, finalReady};
    if (problems || s.script.FinalMessage)
        ui::MessageDlg(messages::CompletionReport(p, failures, facts), ui::TMsgDlgType::mtInformation, ui::mbOK);
    // After a problem the user should act on the message before setting up.
    if (!problems && finalReady) plat::StartProgram(p.FinalProgram, p.FinalParams, p.FinalWorkingDir);
    ui::Application().Terminate();
}

}  // namespace installer

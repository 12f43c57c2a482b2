/*
 * Turns the command line into a checked uninstall log and runs the uninstall window on it.
 * RunUninstaller drops a relaunch marker and asks for administrator rights. LoadLogFromArguments
 * then rebuilds the path, makes it absolute, reads the file and parses it. Each failure shows one
 * error box and ends with exit code 1 before any window opens. The log's path and the shell's
 * Programs and desktop folders, the user's before all users', become the InstallationPlaces the
 * form works from.
 */
#include "uninstall/uninstall_program.h"

#include <algorithm>

#include "installer/command_line.h"
#include "installer/elevation.h"
#include "platform/elevation.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/ui/ui.h"
#include "uninstall/texts.h"
#include "uninstall/uninstall_form.h"

namespace uninstall {

namespace {

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string joined;
    // Pieces are joined with single blanks, so "C:\Program" and "Files\ZOLT\x.log" become
    // "C:\Program Files\ZOLT\x.log".
    for (const std::string& a : args) joined += (joined.empty() ? "" : " ") + a;
    return joined;
}

// With backslashes only, as the log's own paths are compared with it.
std::string AbsoluteLogPath(std::string path, const std::string& currentDir) {
    std::replace(path.begin(), path.end(), '/', '\\');
    // "UNINST\zolt.log" in "C:\Apps" becomes "C:\Apps\UNINST\zolt.log"; "D:x.log" and "\x.log"
    // come back unchanged.
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    const bool rooted = !path.empty() && path[0] == '\\';
    if (hasDrive || rooted || currentDir.empty()) return path;
    return plat::IncludeTrailingBackslash(currentDir) + path;
}

std::string RefusalMessage(const LogRefusal& refusal, const std::string& logPath) {
    switch (refusal.reason) {
        case LogRefusal::Reason::NoHeader:
            return std::string(texts::kNoHeader) + logPath + texts::kNothingRemoved;
        case LogRefusal::Reason::NotAFullFilePath:
            return texts::kBadLinePrefix + std::to_string(refusal.line) + texts::kBadLineSuffix + refusal.text +
                   texts::kNothingRemoved;
    }
    // A reason that the switch does not list yields an empty message.
    return {};
}

// Returns std::nullopt, so each check in LoadLogFromArguments can show its box and give an empty
// result in one statement.
std::nullopt_t Refuse(const std::string& message) {
    ui::MessageDlg(message, ui::TMsgDlgType::mtError, ui::mbOK);
    return std::nullopt;
}

}  // namespace

std::optional<LoadedLog> LoadLogFromArguments(const std::vector<std::string>& args, const std::string& currentDir) {
    const std::string given = JoinArguments(args);
    if (given.empty()) return Refuse(texts::kNoLogArgument);
    const std::string path = AbsoluteLogPath(given, currentDir);
    // This message shows the text as it was given, not the absolute form built from it.
    if (!IsFullFilePath(path)) return Refuse(texts::kBadLogPath + given);
    if (!plat::FileExists(path)) return Refuse(texts::kLogNotFound + path);
    const auto bytes = plat::ReadWholeFile(path);
    if (!bytes) return Refuse(texts::kLogUnreadable + path);

    LogReading reading = ReadUninstallLog(*bytes);
    // A refusal shows the reader's reason; otherwise the variant holds the parsed log, which is
    // moved out.
    if (const auto* refusal = std::get_if<LogRefusal>(&reading)) return Refuse(RefusalMessage(*refusal, path));
    return LoadedLog{path, std::move(std::get<UninstallLog>(reading))};
}

int RunUninstaller() {
    std::vector<std::string> args = plat::CommandLineArgs();
    const bool relaunched = !args.empty() && installer::IsRelaunchMarker(args.front());
    // The marker is removed before the remaining arguments are joined into the log path.
    if (relaunched) args.erase(args.begin());
    // An installation made with rights (Program Files, the machine's list of
    // programs) is removed with them; "Apps and features" starts us without.
    if (const auto exitCode = installer::ElevateProcessIfNeeded(
            {relaunched, plat::RawCommandLineTail(), texts::kAdministratorRightsNeeded, 1}))
        return *exitCode;
    // Reached only when elevation returned no exit code; a returned code ends this process with
    // that code.
    auto loaded = LoadLogFromArguments(args, plat::GetCurrentDir());
    if (!loaded) return 1;
    ui::Application().Title = loaded->log.texts.title;
    InstallationPlaces places{loaded->path,
                              {plat::ProgramsFolder(), plat::CommonProgramsFolder()},
                              {plat::DesktopFolder(), plat::CommonDesktopFolder()}};
    // The form takes over the log and places. Run returns when the window closes, and the result
    // is 0 whatever the removal left.
    ui::Application().CreateForm<TUninstallForm>(std::move(loaded->log), std::move(places));
    ui::Application().Run();
    return 0;
}

}  // namespace uninstall

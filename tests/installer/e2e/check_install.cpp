// Checks an installation from inside the Wine prefix, after the installer
// has ended, and plays the other program that holds a file open.
//
//   check_install installed <content dir> <members file> <installer exe> [<install dir>]
//       every member in place with its bytes, the setup copy, no staging
//       directory, the uninstall log byte for byte, every shortcut read back
//       (in all users' folders: Wine runs the installer elevated)
//   check_install limited <program> [arguments...]
//       runs the program with the limited token of this administrator, as
//       UAC starts programs; checks that it started a copy of itself (the
//       relaunch for rights) and ended; exits with the program's exit code
//   check_install clean
//       nothing of the installation is left
//   check_install hold <file> <seconds>
//       creates the file and keeps it open without sharing write or delete
//   check_install unchanged <file> <content>
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/shell.h"

namespace {

// Default install location. For "installed" with five arguments, main replaces it with the fifth
// argument before any check reads it, so ExpectedLinks and CheckInstalled both use the chosen
// directory.
std::string installDir = "C:\\Program Files\\ZOLT";
// The first line the uninstall log must hold: four texts, each ended by '|'. CheckInstalled adds
// CRLF after it.
const std::string kHeader =
    "Удаление Vireo|Удалить систему Vireo и связанные с ней компоненты?|Система Vireo полностью удалена.|"
    "Система Vireo удалена, за исключением следующих файлов:|";

// Count of failed checks. Checks go on after a failure so one run reports them all; main and
// RunLimited turn a nonzero count into a failing exit code.
int failures = 0;

void Fail(const std::string& what) {
    std::printf("CHECK FAILED: %s\n", what.c_str());
    ++failures;
}

// A missing or unreadable file reads as a fixed marker instead of failing, so comparisons need no
// error path, and two absent files compare equal.
std::string Read(const std::string& path) { return plat::ReadWholeFile(path).value_or("<unreadable>"); }

// Splits on CR and LF alike and drops empty pieces, so CRLF endings, blank lines and a missing
// final newline all give the same list: "a\r\n\r\nb" yields {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One shortcut: where the .lnk file lies, and the target, arguments and start folder ReadShortcut
// must report for it.
struct Link {
    std::string path, target, arguments, workingDir;
};

// The expected log lists the shortcuts in this order, so the order here must match the order of
// the entries in zolt.log.
std::vector<Link> ExpectedLinks() {
    const std::string sys = plat::SystemDirectory(), group = plat::CommonProgramsFolder() + "\\Vireo";
    // Both uninstall shortcuts run the uninstaller from the system directory, start there, and
    // pass the log path in quotes as their only argument.
    const std::string uninstaller = sys + "\\tavrunex.exe", log = "\"" + installDir + "\\UNINST\\zolt.log\"";
    return {
        {installDir + "\\UNINST\\ZOLTUninstall.lnk", uninstaller, log, sys},
        {group + "\\Удаление Vireo.lnk", uninstaller, log, sys},
        {group + "\\Настройка Vireo.lnk", installDir + "\\ZOLTSetup.exe", "", installDir},
        {group + "\\Vireo.lnk", installDir + "\\Vireo.exe", "", installDir},
        {group + "\\Информация о Vireo.lnk", installDir + "\\readme.txt", "", installDir},
        {plat::CommonDesktopFolder() + "\\Vireo.lnk", installDir + "\\Vireo.exe", "", installDir},
        {group + "\\PDF-версия задачника Korvel.lnk", installDir + "\\KV4.pdf", "", installDir},
    };
}

// Builds the expected log while checking: the header, then each non-system member in members-file
// order, then the setup copy, then each shortcut found, every line ended by CRLF. It compares the
// whole text with zolt.log at the end.
void CheckInstalled(const std::string& contentDir, const std::string& membersFile, const std::string& installer) {
    std::string log = kHeader + "\r\n";
    for (const std::string& name : Lines(Read(membersFile))) {
        // Members starting with "SYSTEM\\" go to the system directory without that seven-character
        // prefix and are not logged, so "SYSTEM\\tavrunex.exe" lands as <system>\tavrunex.exe.
        const bool system = name.rfind("SYSTEM\\", 0) == 0;
        const std::string placed = system ? plat::SystemDirectory() + "\\" + name.substr(7) : installDir + "\\" + name;
        if (Read(placed) != Read(contentDir + "\\" + name)) Fail(placed + " differs from the package");
        if (!system) log += placed + "\r\n";
    }
    if (Read(installDir + "\\ZOLTSetup.exe") != Read(installer)) Fail("ZOLTSetup.exe is not the installer");
    log += installDir + "\\ZOLTSetup.exe\r\n";
    // The staging folder must be gone, and the working folder must exist.
    if (plat::DirectoryExists(installDir + "\\TEMP")) Fail("TEMP is left");
    if (!plat::DirectoryExists("C:\\ZOLTWork")) Fail("no working directory");
    for (const Link& l : ExpectedLinks()) {
        const auto read = plat::ReadShortcut(l.path);
        // A missing shortcut is reported and not added to the expected log, so the log comparison
        // below still checks the other entries.
        if (!read) {
            Fail("no shortcut " + l.path);
            continue;
        }
        if (read->target != l.target) Fail(l.path + ": target " + read->target);
        if (read->arguments != l.arguments) Fail(l.path + ": arguments " + read->arguments);
        if (read->workingDir != l.workingDir) Fail(l.path + ": working directory " + read->workingDir);
        log += l.path + "\r\n";
    }
    // On a mismatch the actual log is printed in full, so the difference can be seen.
    if (Read(installDir + "\\UNINST\\zolt.log") != log) Fail("zolt.log:\n" + Read(installDir + "\\UNINST\\zolt.log"));
}

// Looks in both the current user's and the all-users folders, so leftovers in either place fail.
void CheckClean() {
    for (const std::string& programs : {plat::ProgramsFolder(), plat::CommonProgramsFolder()})
        if (plat::DirectoryExists(programs + "\\Vireo")) Fail("the program group is left");
    for (const std::string& desktop : {plat::DesktopFolder(), plat::CommonDesktopFolder()})
        if (plat::FileExists(desktop + "\\Vireo.lnk")) Fail("the desktop shortcut is left");
    for (const std::string& dir : {installDir, std::string("C:\\ZOLTWork")})
        if (plat::DirectoryExists(dir)) Fail(dir + " is left");
}

// Whether a process that `parent` started is running now.
bool HasChild(DWORD parent) {
    // Reads one snapshot of all processes. If the snapshot cannot be taken, the result is "no
    // child".
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    // Stops at the first entry whose parent ID is `parent`.
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = entry.th32ParentProcessID == parent;
    CloseHandle(snapshot);
    return found;
}

// Starts the command under the token linked to this process's token, which for an elevated
// administrator is the limited one. It polls for a child until the command ends, then returns the
// command's exit code.
int RunLimited(const std::vector<std::string>& commandLine) {
    HANDLE token = nullptr;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    HANDLE primary = nullptr;
    // TokenLinkedToken yields an impersonation token; DuplicateTokenEx turns it into the primary
    // token that CreateProcessAsUserW needs.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ||
        !GetTokenInformation(token, TokenLinkedToken, &linked, sizeof linked, &size) ||
        !DuplicateTokenEx(linked.LinkedToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary, &primary)) {
        Fail("no limited token");
        return 1;
    }
    std::string line;
    // Joins the arguments with single spaces as given, so any quoting must already be in the
    // arguments.
    for (const std::string& part : commandLine) line += (line.empty() ? "" : " ") + part;
    // Each byte becomes one wide character, so the line is taken as plain ASCII.
    std::wstring wide(line.begin(), line.end());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessAsUserW(primary, nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        Fail("cannot start " + line);
        return 1;
    }
    bool relaunched = false;
    while (WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) relaunched = relaunched || HasChild(pi.dwProcessId);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    if (!relaunched) Fail("the program did not start a copy of itself");
    std::printf("the program ended with exit code %lu\n", code);
    // If any check failed, returns 100 instead of the program's own code.
    return failures ? 100 : static_cast<int>(code);
}

// Creates the parent folders and the file, then keeps it open with ReadDenyWrite for the given
// seconds. The handle closes when `held` goes out of scope at return.
void Hold(const std::string& path, int seconds) {
    const std::string dir = path.substr(0, path.rfind('\\'));
    if (!plat::CreateDirectoryPath(dir) || !plat::WriteWholeFile(path, "held open")) return Fail("cannot make " + path);
    plat::FileHandle held = plat::FileHandle::Open(path, plat::FileHandle::Mode::ReadDenyWrite);
    if (!held.Valid()) return Fail("cannot open " + path);
    Sleep(static_cast<DWORD>(seconds) * 1000);
}

}  // namespace

// "limited" takes every later argument and returns its own code, skipping the summary. Any other
// word or argument count prints usage and exits with 2.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "limited") return RunLimited({args.begin() + 1, args.end()});
    if (args.size() == 5 && args[0] == "installed") installDir = args[4];
    if (args.size() >= 4 && args.size() <= 5 && args[0] == "installed") CheckInstalled(args[1], args[2], args[3]);
    else if (args.size() == 1 && args[0] == "clean") CheckClean();
    else if (args.size() == 3 && args[0] == "hold") Hold(args[1], std::stoi(args[2]));
    else if (args.size() == 3 && args[0] == "unchanged") {
        if (Read(args[1]) != args[2]) Fail(args[1] + " changed");
    } else {
        std::fprintf(stderr, "usage: see the source\n");
        return 2;
    }
    // Exits with 1 if any check failed, 0 otherwise.
    if (!failures) std::printf("checks passed\n");
    return failures ? 1 : 0;
}

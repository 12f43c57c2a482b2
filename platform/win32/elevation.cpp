/*
 * Tells whether the process runs elevated, restarts the same executable through the shell's
 * elevation prompt and waits for that copy to end, and recovers the raw argument text that follows
 * the program name on the command line.
 */
#include "platform/elevation.h"

#include "platform/win32/win.h"
#include <shellapi.h>

#include "platform/system.h"
#include "platform/win32/wide.h"

namespace plat {

using win32::Narrow;
using win32::Wide;

// A token that cannot be opened or queried counts as not elevated.
bool ProcessIsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool ok = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) != FALSE;
    CloseHandle(token);
    return ok && elevation.TokenIsElevated != 0;
}

RelaunchResult RelaunchElevated(const std::string& parameters) {
    const std::wstring exe = Wide(ModuleFileName()), params = Wide(parameters);
    wchar_t dir[MAX_PATH * 2];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH * 2, dir);
    // GetCurrentDirectoryW returns the needed size when the buffer is too small, so only a count
    // below the buffer size is a real path; otherwise no directory is passed and the shell picks
    // one.
    const std::wstring currentDir = n > 0 && n < MAX_PATH * 2 ? std::wstring(dir, n) : std::wstring();
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof sei;
    // NOCLOSEPROCESS asks for hProcess, without which there is nothing to wait on or read an exit
    // code from.
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    sei.lpVerb = L"runas";
    sei.lpFile = exe.c_str();
    sei.lpParameters = params.c_str();
    sei.lpDirectory = currentDir.empty() ? nullptr : currentDir.c_str();
    sei.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&sei))
        return {GetLastError() == ERROR_CANCELLED ? RelaunchResult::Kind::Declined : RelaunchResult::Kind::Failed};
    if (!sei.hProcess) return {RelaunchResult::Kind::Failed};
    // A deployment script waits for this process: it ends with the copy's code.
    WaitForSingleObject(sei.hProcess, INFINITE);
    DWORD code = 0;
    const bool known = GetExitCodeProcess(sei.hProcess, &code) != FALSE;
    CloseHandle(sei.hProcess);
    if (!known) return {RelaunchResult::Kind::Failed};
    return {RelaunchResult::Kind::Finished, static_cast<int>(code)};
}

// Quotes and escapes in the arguments stay as typed; for `"C:\a b\x.exe"  /s "y"` the result is
// `/s "y"`.
std::string RawCommandLineTail() {
    const wchar_t* p = GetCommandLineW();
    // The program name as the system reads it: quoted, or up to a blank.
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return Narrow(p);
}

}  // namespace plat

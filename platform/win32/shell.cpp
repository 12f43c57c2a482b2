#include "platform/shell.h"

#include "platform/win32/win.h"
// Windows headers come first: the shell's headers need their types.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/win32/wide.h"

namespace plat {
namespace {

using win32::Narrow;
using win32::Wide;

std::string SpecialFolder(int csidl) {
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl))) return {};
    wchar_t path[MAX_PATH];
    const bool ok = SHGetPathFromIDListW(pidl, path) != FALSE;
    CoTaskMemFree(pidl);
    return ok ? Narrow(path) : std::string();
}

// A shell link object with its file interface; both released on scope exit.
class ShellLink {
public:
    ShellLink() {
        // Initialised on every use and never undone: callers may be on any thread.
        CoInitialize(nullptr);
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link_))))
            link_ = nullptr;
        else if (FAILED(link_->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_))))
            file_ = nullptr;
    }
    ~ShellLink() {
        if (file_) file_->Release();
        if (link_) link_->Release();
    }
    ShellLink(const ShellLink&) = delete;
    ShellLink& operator=(const ShellLink&) = delete;

    bool Ready() const { return link_ && file_; }
    IShellLinkW* Link() const { return link_; }
    IPersistFile* File() const { return file_; }

private:
    IShellLinkW* link_ = nullptr;
    IPersistFile* file_ = nullptr;
};

}  // namespace

std::string ProgramsFolder() { return SpecialFolder(CSIDL_PROGRAMS); }
std::string DesktopFolder() { return SpecialFolder(CSIDL_DESKTOPDIRECTORY); }
std::string CommonProgramsFolder() { return SpecialFolder(CSIDL_COMMON_PROGRAMS); }
std::string CommonDesktopFolder() { return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY); }

void NotifyAssociationsChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

// The folder this 32-bit program's system files really land in. Under WOW64
// that is SysWOW64, not the System32 GetSystemDirectory names: writes to
// System32 are redirected there, but a shortcut naming System32 is opened by
// the 64-bit shell, which finds nothing at that path. On 32-bit Windows the
// WOW64 call fails and System32 is right.
std::string SystemDirectory() {
    wchar_t buf[MAX_PATH];
    UINT n = GetSystemWow64DirectoryW(buf, MAX_PATH);
    if (n == 0) n = GetSystemDirectoryW(buf, MAX_PATH);
    return n > 0 && n < MAX_PATH ? Narrow(std::wstring(buf, n)) : std::string();
}

bool CreateShortcut(const std::string& target, const std::string& arguments, const std::string& workingDir,
                    const std::string& linkPath) {
    ShellLink sl;
    return sl.Ready() && SUCCEEDED(sl.Link()->SetPath(Wide(target).c_str())) &&
           SUCCEEDED(sl.Link()->SetArguments(Wide(arguments).c_str())) &&
           SUCCEEDED(sl.Link()->SetWorkingDirectory(Wide(workingDir).c_str())) &&
           SUCCEEDED(sl.File()->Save(Wide(linkPath.substr(0, 199)).c_str(), TRUE));
}

std::optional<ShortcutInfo> ReadShortcut(const std::string& linkPath) {
    ShellLink sl;
    if (!sl.Ready() || FAILED(sl.File()->Load(Wide(linkPath).c_str(), STGM_READ))) return std::nullopt;
    wchar_t target[MAX_PATH] = {}, args[INFOTIPSIZE] = {}, dir[MAX_PATH] = {};
    if (FAILED(sl.Link()->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) ||
        FAILED(sl.Link()->GetArguments(args, INFOTIPSIZE)) || FAILED(sl.Link()->GetWorkingDirectory(dir, MAX_PATH)))
        return std::nullopt;
    return ShortcutInfo{Narrow(target), Narrow(args), Narrow(dir)};
}

bool StartProgram(const std::string& file, const std::string& params, const std::string& dir) {
    const std::wstring wfile = Wide(file), wparams = Wide(params), wdir = Wide(dir);
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_NOCLOSEPROCESS;
    sei.lpFile = wfile.c_str();
    sei.lpParameters = wparams.c_str();
    sei.lpDirectory = wdir.c_str();
    sei.nShow = SW_SHOWNORMAL;
    const bool ok = ShellExecuteExW(&sei) != FALSE;
    // Nobody waits for the program; the handle is not needed.
    if (ok && sei.hProcess) CloseHandle(sei.hProcess);
    return ok;
}

}  // namespace plat

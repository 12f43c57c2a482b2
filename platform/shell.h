// Shell services: special folders, shortcuts, starting programs.
#pragma once
#include <optional>
#include <string>

namespace plat {

// Paths without a trailing backslash; "" when the shell cannot tell.
std::string ProgramsFolder();   // Start menu\Programs of the current user
std::string DesktopFolder();
std::string CommonProgramsFolder();   // all users' Start menu\Programs
std::string CommonDesktopFolder();    // all users' desktop
// Where this 32-bit program's system files land: SysWOW64 on 64-bit Windows.
std::string SystemDirectory();

// Creates a shell link; the folder of `linkPath` must exist. Paths of more
// than 199 characters are cut to their first 199.
bool CreateShortcut(const std::string& target, const std::string& arguments,
                    const std::string& workingDir, const std::string& linkPath);

struct ShortcutInfo {
    std::string target, arguments, workingDir;
};
// Reads a link back (tests, uninstall).
std::optional<ShortcutInfo> ReadShortcut(const std::string& linkPath);

// Tells the shell that file associations changed, so that icons and "Open
// with" follow without a new logon.
void NotifyAssociationsChanged();

// Starts a file with its default action; the result is not waited for.
bool StartProgram(const std::string& file, const std::string& params, const std::string& dir);

}  // namespace plat

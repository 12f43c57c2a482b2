// Checks an installation from inside the Wine prefix, after the installer
// has ended, and plays the other program that holds a file open.
//
//   check_install installed <content dir> <members file> <installer exe>
//       every member in place with its bytes, the setup copy, no staging
//       directory, the uninstall log byte for byte, every shortcut read back
//   check_install clean
//       nothing of the installation is left
//   check_install hold <file> <seconds>
//       creates the file and keeps it open without sharing write or delete
//   check_install unchanged <file> <content>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/shell.h"

namespace {

const std::string kInstall = "C:\\Program Files\\ZOLT";
const std::string kHeader =
    "Удаление Vireo|Удалить систему Vireo и связанные с ней компоненты?|Система Vireo полностью удалена.|"
    "Система Vireo удалена, за исключением следующих файлов:|";

int failures = 0;

void Fail(const std::string& what) {
    std::printf("CHECK FAILED: %s\n", what.c_str());
    ++failures;
}

std::string Read(const std::string& path) { return plat::ReadWholeFile(path).value_or("<unreadable>"); }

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

struct Link {
    std::string path, target, arguments, workingDir;
};

std::vector<Link> ExpectedLinks() {
    const std::string sys = plat::SystemDirectory(), group = plat::ProgramsFolder() + "\\Vireo";
    const std::string uninstaller = sys + "\\tavrunex.exe", log = "\"" + kInstall + "\\UNINST\\zolt.log\"";
    return {
        {kInstall + "\\UNINST\\ZOLTUninstall.lnk", uninstaller, log, sys},
        {group + "\\Удаление Vireo.lnk", uninstaller, log, sys},
        {group + "\\Настройка Vireo.lnk", kInstall + "\\ZOLTSetup.exe", "", kInstall},
        {group + "\\Vireo.lnk", kInstall + "\\Vireo.exe", "", kInstall},
        {group + "\\Информация о Vireo.lnk", kInstall + "\\readme.txt", "", kInstall},
        {plat::DesktopFolder() + "\\Vireo.lnk", kInstall + "\\Vireo.exe", "", kInstall},
        {group + "\\PDF-версия задачника Korvel.lnk", kInstall + "\\KV4.pdf", "", kInstall},
    };
}

void CheckInstalled(const std::string& contentDir, const std::string& membersFile, const std::string& installer) {
    std::string log = kHeader + "\r\n";
    for (const std::string& name : Lines(Read(membersFile))) {
        const bool system = name.rfind("SYSTEM\\", 0) == 0;
        const std::string placed = system ? plat::SystemDirectory() + "\\" + name.substr(7) : kInstall + "\\" + name;
        if (Read(placed) != Read(contentDir + "\\" + name)) Fail(placed + " differs from the package");
        if (!system) log += placed + "\r\n";
    }
    if (Read(kInstall + "\\ZOLTSetup.exe") != Read(installer)) Fail("ZOLTSetup.exe is not the installer");
    log += kInstall + "\\ZOLTSetup.exe\r\n";
    if (plat::DirectoryExists(kInstall + "\\TEMP")) Fail("TEMP is left");
    if (!plat::DirectoryExists("C:\\ZOLTWork")) Fail("no working directory");
    for (const Link& l : ExpectedLinks()) {
        const auto read = plat::ReadShortcut(l.path);
        if (!read) {
            Fail("no shortcut " + l.path);
            continue;
        }
        if (read->target != l.target) Fail(l.path + ": target " + read->target);
        if (read->arguments != l.arguments) Fail(l.path + ": arguments " + read->arguments);
        if (read->workingDir != l.workingDir) Fail(l.path + ": working directory " + read->workingDir);
        log += l.path + "\r\n";
    }
    if (Read(kInstall + "\\UNINST\\zolt.log") != log) Fail("zolt.log:\n" + Read(kInstall + "\\UNINST\\zolt.log"));
}

void CheckClean() {
    for (const std::string& dir : {kInstall, std::string("C:\\ZOLTWork"), plat::ProgramsFolder() + "\\Vireo"})
        if (plat::DirectoryExists(dir)) Fail(dir + " is left");
    if (plat::FileExists(plat::DesktopFolder() + "\\Vireo.lnk")) Fail("the desktop shortcut is left");
}

void Hold(const std::string& path, int seconds) {
    const std::string dir = path.substr(0, path.rfind('\\'));
    if (!plat::CreateDirectoryPath(dir) || !plat::WriteWholeFile(path, "held open")) return Fail("cannot make " + path);
    plat::FileHandle held = plat::FileHandle::Open(path, plat::FileHandle::Mode::ReadDenyWrite);
    if (!held.Valid()) return Fail("cannot open " + path);
    Sleep(static_cast<DWORD>(seconds) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "installed") CheckInstalled(args[1], args[2], args[3]);
    else if (args.size() == 1 && args[0] == "clean") CheckClean();
    else if (args.size() == 3 && args[0] == "hold") Hold(args[1], std::stoi(args[2]));
    else if (args.size() == 3 && args[0] == "unchanged") {
        if (Read(args[1]) != args[2]) Fail(args[1] + " changed");
    } else {
        std::fprintf(stderr, "usage: see the source\n");
        return 2;
    }
    if (!failures) std::printf("checks passed\n");
    return failures ? 1 : 0;
}

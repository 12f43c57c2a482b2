// The installation profile: the product's names, texts, directories,
// protected files and shortcuts, filled once from the directories the
// installer found and read-only afterwards (the copying phase expands macros
// in place).
#pragma once
#include <array>
#include <string>

#include "installer/bounded_list.h"

namespace installer {

// Directories of the running system that the profile's values depend on.
// None carries a trailing backslash.
struct SystemDirs {
    std::string startDir;          // directory of the running executable
    std::string programFilesDir;
    std::string systemDir;
    std::string programsFolder;    // Start menu\Programs of the user
    std::string desktopFolder;
};

struct ShortcutEntry {
    std::string Target;
    std::string Arguments;
    std::string WorkingDir;
    std::string Folder;   // where the link file is created
    std::string Name;     // link file name without ".lnk"
};

struct ComponentEntry {
    std::string Caption;
    std::string Directory;   // top-level directory of the archive
};

// The optional components the user may clear before copying.
struct ComponentTable {
    std::string Caption;
    std::string Explanation;
    int ListHeight = 0;
    BoundedList<ComponentEntry, 21> Items;
};

struct InstallProfile {
    std::string ProductName;
    std::string ProductKind;
    std::string ProductKindGenitive;
    std::string StatusPrefix;
    std::string AppTitle;
    std::string WindowCaption;
    std::string TitleLine;      // '&&' shows as one '&' in a label
    std::string SubtitleLine;
    std::array<std::string, 2> CreditLines;
    std::string DirectoryPrompt;
    std::string DefaultDirSuffix;
    std::string GroupSuffix;
    std::string LogFileName;
    std::string SetupCopyName;
    std::string FinalProgram;
    std::string FinalParams;
    std::string FinalWorkingDir;
    std::string FinalNotice;
    std::string PreviousMarker;
    std::string PackagePassword;
    BoundedList<std::string, 101> ProtectedFiles;
    BoundedList<std::string, 101> ExtraDirs;
    std::array<std::string, 4> UninstallTexts;
    BoundedList<ShortcutEntry, 51> Shortcuts;
    ComponentTable Components;
};

// The product's profile for the given system directories.
InstallProfile MakeInstallProfile(const SystemDirs& dirs);

}  // namespace installer

#include "setup/settings.h"

#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "platform/system.h"
#include "setup/environment.h"
#include "setup/failure.h"

namespace setup {
namespace {

constexpr char kExeSection[] = "EXE files";
constexpr char kPackagesSection[] = "Packages";
constexpr char kWorkSection[] = "Work Directory";
constexpr char kPathKey[] = "Path";
constexpr char kLabelKey[] = "Label";
constexpr char kCommonSection[] = "Common";

std::string SharedKvIniPath(const Settings& settings) {
    return settings.sharedDir + "\\kv.ini";
}

// Copies one settings file over another whole or not at all: a copy that
// fails half-way (a full disk) must not cost the task book's keys.
void CopySettingsFile(const std::string& from, const std::string& to) {
    if (const auto bytes = plat::ReadWholeFile(from)) plat::WriteFileAtomically(to, *bytes);
}

// Writes each key in order and stops at the first failure, as one group.
struct IniWrite {
    const char* section;
    const char* key;
    std::string value;
};

bool WriteAll(const std::string& file, const std::vector<IniWrite>& writes) {
    for (const IniWrite& w : writes)
        if (!plat::IniWriteString(file, w.section, w.key, w.value)) return false;
    return true;
}

void SaveKvIni(const Settings& settings) {
    std::vector<IniWrite> writes;
    if (!settings.exePath.empty()) writes.push_back({kExeSection, kEnvKey, settings.exePath});
    if (settings.envPresent) writes.push_back({kPackagesSection, kEnvKey, settings.exePath.empty() ? "0" : "1"});
    writes.push_back({kWorkSection, kPathKey, settings.workDir});
    writes.push_back({kWorkSection, kLabelKey, settings.lastOwnerName});
    if (!WriteAll(KvIniPath(settings), writes)) return;
    // Nothing held (the file was missing or unreadable at start-up): writing
    // the empty code would replace a code the file may have gained since.
    if (settings.heldCode.number > 0) UpdateResultsHeader(settings.programDir, settings.heldCode.Text());
}

void SaveZoltIni(const Settings& settings) {
    const std::string workDir =
        settings.workDir.empty() ? std::string() : plat::IncludeTrailingBackslash(settings.workDir);
    WriteAll(ZoltIniPath(settings),
             {{kCommonSection, "WorkDir", workDir}, {kCommonSection, "UserName", settings.userName}});
}

}  // namespace

std::string KvIniPath(const Settings& settings) { return settings.programDir + "KV.INI"; }
std::string ZoltIniPath(const Settings& settings) { return settings.programDir + "ZOLT.ini"; }

std::string CurrentUserName() {
    const std::optional<std::string> name = plat::UserName();
    if (!name) return "ZOLT User";
    return name->substr(0, kNameLimit);
}

void ImportSharedSettings(const Settings& settings) {
    if (settings.sharedDir.empty() || !plat::FileExists(SharedKvIniPath(settings))) return;
    CopySettingsFile(SharedKvIniPath(settings), KvIniPath(settings));
}

void LoadSettings(Settings& settings) {
    plat::SetCurrentDir(settings.programDir);
    const std::string kvIni = KvIniPath(settings);
    // The profile functions read a missing file as empty; a present file that
    // cannot be read would silently lose the student's settings.
    if (plat::FileExists(kvIni) && !plat::ReadWholeFile(kvIni))
        throw EIniFileError("Cannot open file \"" + kvIni + "\"");

    settings.userName = CurrentUserName();
    settings.exePath = plat::IniReadString(kvIni, kExeSection, kEnvKey, "");
    if (!plat::FileExists(settings.exePath)) settings.exePath.clear();
    settings.workDir = plat::IniReadString(kvIni, kWorkSection, kPathKey, "");
    if (!plat::DirectoryExists(settings.workDir)) settings.workDir.clear();
    settings.lastOwnerName = plat::IniReadString(kvIni, kWorkSection, kLabelKey, "").substr(0, kNameLimit);
}

void SaveSettings(const Settings& settings) {
    SaveKvIni(settings);
    if (!settings.sharedDir.empty()) CopySettingsFile(KvIniPath(settings), SharedKvIniPath(settings));
    SaveZoltIni(settings);
}

}  // namespace setup

#include <stdexcept>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace ui {
namespace {

// Creates each missing level of `dir`, outermost first. A level that cannot
// be made is passed over; the caller sees the outcome by testing `dir`.
void CreateMissingLevels(const std::string& dir) {
    const std::string path = plat::ExcludeTrailingBackslash(dir);
    // Skip the root: "C:\" or "\\server\share\".
    size_t pos = 0;
    if (path.starts_with("\\\\")) {
        pos = path.find('\\', 2);
        pos = pos == std::string::npos ? path.size() : path.find('\\', pos + 1);
    } else if (path.size() >= 2 && path[1] == ':') {
        pos = 2;
    }
    while (pos != std::string::npos && pos < path.size()) {
        const size_t next = path.find('\\', pos + 1);
        const std::string level = path.substr(0, next);
        if (!level.empty() && level.back() != ':' && !plat::DirectoryExists(level)) plat::CreateDir(level);
        pos = next;
    }
}

// Directories are held without a trailing backslash, however the user typed
// them; a drive root keeps its own ("C:\\").
std::string WithoutTrailingBackslash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '\\' && !(dir.size() == 3 && dir[1] == ':')) dir.pop_back();
    return dir;
}

}  // namespace

std::optional<std::string> SelectDirectory(const std::string& startDir, bool createMissing) {
    TApplication& app = Application();
    app.Sync();
    TDirectoryRequest request{kSelectDirCaption, startDir, [](const std::string& dir) {
        return dir.empty() || plat::DirectoryExists(dir) ||
               MessageDlg(kCreateDirQuestion, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    }};
    std::optional<std::string> dir = app.backend().BrowseDirectory(request);
    if (dir) dir = WithoutTrailingBackslash(*dir);
    if (dir && createMissing) {
        if (dir->empty()) throw std::runtime_error(kCannotCreateDir);
        CreateMissingLevels(*dir);
    }
    return dir;
}

}  // namespace ui

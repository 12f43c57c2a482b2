// The settings of TZipExtractor that do more than store a value.
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/exceptions.h"
#include "zip/archive/zip_extractor.h"

namespace zip {
namespace {

constexpr const char* kOpenZipFilter =
    "Zip Files (*.ZIP)|*.zip|SFX Files (*.EXE)|*.exe|Jar Files (*.JAR)|*.jar|All Files (*.*)|*.*";

}  // namespace

void TZipExtractor::SetZipName(const std::string& value) {
    // A name that differs only in ASCII case keeps the open archive and its directory.
    if (plat::SameTextAscii(value, zipName_)) return;
    std::string name = value;
    if (!name.empty() && name.back() == '?') {
        const std::string dir = plat::ExtractFileDir(name);
        const std::string initialDir = !dir.empty() && plat::DirectoryExists(dir) ? dir : "C:\\";
        const std::optional<std::string> chosen =
            OpenFileDialog ? OpenFileDialog("Open a Zip File", kOpenZipFilter, initialDir) : std::nullopt;
        if (!chosen) throw EUserCanceled("User canceled setting zip file name.");
        name = *chosen;
    }
    // A new name drops the stream, directory, end record and recorded time, so the next
    // OpenArchive loads the new file.
    zipName_ = name;
    archive_.reset();
    DropDirectory();
    endCentral_.Clear();
    archiveDateTime_.reset();
    rebuilt_ = false;
}

void TZipExtractor::SetDestDir(const std::string& value) {
    std::string dir = value;
    // "?" asks for a folder, starting in the current destination when it exists or else the
    // current directory.
    if (dir == "?") {
        const std::string start = plat::DirectoryExists(destDir_) ? destDir_ : plat::GetCurrentDir();
        const std::optional<std::string> chosen = ChooseDirectoryDialog ? ChooseDirectoryDialog(start) : std::nullopt;
        if (!chosen) throw EUserCanceled("User canceled Set Desination Directory");
        dir = *chosen;
    }
    // One trailing backslash is stripped, so "C:\Out\" becomes "C:\Out".
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    destDir_ = dir;
}

void TZipExtractor::SetRootDir(const std::string& value) {
    // A non-empty root always ends in a backslash.
    rootDir_ = value.empty() ? value : plat::IncludeTrailingBackslash(value);
}

}  // namespace zip

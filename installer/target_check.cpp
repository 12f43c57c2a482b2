/*
 * Runs the install button's checks in order and stops at the first that fails: an earlier
 * installation (a warning), an empty field, a directory that cannot be created, and a write test
 * with a probe file. Each refusal carries its message kind and text.
 */
#include "installer/target_check.h"

#include "installer/messages.h"
#include "platform/files.h"
#include "platform/path.h"

namespace installer {

bool EarlierInstallationPresent(const InstallProfile& p) {
    return !p.PreviousMarker.empty() && plat::DirectoryExists(p.PreviousMarker);
}

namespace {

TargetCheck Refuse(TargetCheck check, MessageKind kind, std::string message) {
    check.kind = kind;
    check.message = std::move(message);
    return check;
}

// Only the probe's creation decides the result; the deletion that follows is not checked.
bool WriteTest(const std::string& dir) {
    const std::string probe = dir + "\\" + kWriteTestFile;
    auto file = plat::FileHandle::Open(probe, plat::FileHandle::Mode::CreateTruncate);
    if (!file.Valid()) return false;
    file.Close();
    plat::DeleteFile(probe);
    return true;
}

}  // namespace

TargetCheck CheckTargetDirectory(const InstallProfile& p, const std::string& fieldText) {
    TargetCheck check;
    if (EarlierInstallationPresent(p))
        return Refuse(check, MessageKind::Warning, messages::PreviousInstallation(p));
    // With one trailing backslash removed, a field holding just "\" becomes empty and is refused
    // as empty.
    check.directory = plat::ExcludeTrailingBackslash(fieldText);
    if (check.directory.empty()) return Refuse(check, MessageKind::Error, messages::EmptyDirectory(p));
    if (!plat::DirectoryExists(check.directory)) plat::CreateDirectoryPath(check.directory);  // failure judged below
    if (!plat::DirectoryExists(check.directory))
        return Refuse(check, MessageKind::Error, messages::CannotCreateDirectory(p, check.directory));
    if (!WriteTest(check.directory))
        return Refuse(check, MessageKind::Error, messages::DirectoryNotWritable(p, check.directory));
    check.ok = true;
    return check;
}

}  // namespace installer

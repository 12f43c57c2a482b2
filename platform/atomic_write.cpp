// Whole-file rewrites that a full disk or a failed write cannot cut short.
#include "platform/files.h"
#include "platform/write_failure.h"

namespace plat {
namespace {

// Beside the old file, so that the replacement stays within one volume.
constexpr const char* kFreshSuffix = ".~new";

bool WriteAndFlush(const std::string& path, const std::string& bytes) {
    FileHandle file = FileHandle::Open(path, FileHandle::Mode::CreateTruncate);
    return file.Valid() && file.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size()) &&
           file.Flush();
}

// A student may change the settings files in the program's directory but not
// add files there, so no new file can be made beside the old one. The file is
// then rewritten where it stands, and a failure puts the old bytes back (the
// space they took was freed by the truncation); the failure stays recorded.
bool RewriteInPlace(const std::string& path, const std::string& bytes) {
    const auto old = ReadWholeFile(path);
    if (!old) return false;
    if (WriteAndFlush(path, bytes)) return true;
    const auto failure = LastWriteFailure();
    WriteAndFlush(path, *old);
    if (failure) detail::RecordWriteFailure(failure->fault, failure->path);
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const auto oldAttrs = GetAttributes(path);
    if (oldAttrs && (*oldAttrs & (faReadOnly | faDirectory))) return false;
    const std::string fresh = path + kFreshSuffix;
    if (!WriteAndFlush(fresh, bytes)) {
        DeleteFile(fresh);
        const auto failure = LastWriteFailure();
        const bool directoryRefusesNewFiles = oldAttrs && failure && failure->fault == WriteFault::NoAccess &&
                                              failure->path == fresh;
        return directoryRefusesNewFiles && RewriteInPlace(path, bytes);
    }
    const bool replaced = (!oldAttrs || SetAttributes(fresh, *oldAttrs)) && RenameReplacing(fresh, path);
    if (!replaced) DeleteFile(fresh);
    return replaced;
}

}  // namespace plat

// Whole-file rewrites that a full disk or a failed write cannot cut short.
#include "platform/files.h"

namespace plat {
namespace {

// Beside the old file, so that the replacement stays within one volume.
constexpr const char* kFreshSuffix = ".~new";

bool WriteAndFlush(const std::string& path, const std::string& bytes) {
    FileHandle file = FileHandle::Open(path, FileHandle::Mode::CreateTruncate);
    return file.Valid() && file.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size()) &&
           file.Flush();
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const auto oldAttrs = GetAttributes(path);
    if (oldAttrs && (*oldAttrs & (faReadOnly | faDirectory))) return false;
    const std::string fresh = path + kFreshSuffix;
    const bool replaced = WriteAndFlush(fresh, bytes) && (!oldAttrs || SetAttributes(fresh, *oldAttrs)) &&
                          RenameReplacing(fresh, path);
    if (!replaced) DeleteFile(fresh);
    return replaced;
}

}  // namespace plat

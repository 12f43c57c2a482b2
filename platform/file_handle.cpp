// The parts of FileHandle that do not depend on the system: ownership of the
// native handle, with -1 as "no file" in both builds.
#include "platform/files.h"

namespace plat {

FileHandle::FileHandle(FileHandle&& other) noexcept : native_(other.native_), path_(std::move(other.path_)) {
    other.native_ = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        native_ = other.native_;
        path_ = std::move(other.path_);
        other.native_ = -1;
    }
    return *this;
}

FileHandle::~FileHandle() { Close(); }

bool FileHandle::Valid() const { return native_ != -1; }

}  // namespace plat

/*
 * Builds a size and a skip for every stream on top of its own Read and Seek, and implements two
 * plain streams: one over a growable byte vector and one over a platform file handle. The file
 * stream keeps its handle's position in position_. Each transfer advances it, and a failed call
 * makes it re-read the position from the handle, so Seek(0, soFromCurrent) answers without a
 * system call. Modes and origins are translated to the platform's enums before each open or seek.
 */
#include "zip/classlib/stream.h"

#include <algorithm>
#include <cstring>

#include "platform/exceptions.h"

namespace zip {

// Seeking to the end yields the size, and the old position is then restored, so Size leaves the
// stream where it was. A derived stream's Seek decides both figures.
int64_t TStream::Size() {
    const int64_t position = Seek(0, soFromCurrent);
    const int64_t size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

void TStream::Skip(int64_t n) {
    uint8_t scratch[512];
    while (n > 0) {
        // At most 512 bytes per read. The min is taken in int64_t, so a huge n is not truncated by
        // the cast.
        const size_t want = static_cast<size_t>(std::min<int64_t>(n, sizeof scratch));
        const size_t got = Read(scratch, want);
        n -= static_cast<int64_t>(got);
        // A short read means the end was met, and the remainder goes to Seek. For example,
        // skipping 1,000 bytes with 300 left reads 300 and then seeks 700 further.
        if (got < want) break;
    }
    if (n > 0) Seek(n, soFromCurrent);
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
    // A position past the end, which Seek can set, reads nothing.
    if (position_ >= bytes_.size()) return 0;
    const size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
    // Writing beyond the end grows the vector, and any gap left by an earlier seek past the end is
    // filled with zero bytes.
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, int origin) {
    const int64_t base = origin == soFromCurrent ? static_cast<int64_t>(position_)
                         : origin == soFromEnd   ? static_cast<int64_t>(bytes_.size())
                                                 : 0;
    // A target before the start fails and leaves the position, as a file does.
    if (base + offset >= 0) position_ = static_cast<size_t>(base + offset);
    return static_cast<int64_t>(position_);
}

namespace {

plat::FileHandle::Mode PlatformMode(TFileOpenMode mode) {
    switch (mode) {
        case TFileOpenMode::Create: return plat::FileHandle::Mode::CreateTruncate;
        case TFileOpenMode::ReadDenyWrite: return plat::FileHandle::Mode::ReadDenyWrite;
        case TFileOpenMode::Read: break;
    }
    // Read, which shares everything, is the result after the switch.
    return plat::FileHandle::Mode::Read;
}

// Any origin other than current or end counts as from the beginning.
plat::FileHandle::Origin PlatformOrigin(int origin) {
    return origin == soFromCurrent ? plat::FileHandle::Origin::Current
           : origin == soFromEnd   ? plat::FileHandle::Origin::End
                                   : plat::FileHandle::Origin::Begin;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileOpenMode mode)
    : file_(plat::FileHandle::Open(fileName, PlatformMode(mode))) {
    if (file_.Valid()) return;
    // A failed Create raises EFCreateError; every other mode raises EFOpenError.
    if (mode == TFileOpenMode::Create) throw EFCreateError("Cannot create file " + fileName);
    throw EFOpenError("Cannot open file " + fileName);
}

size_t TFileStream::Read(void* buffer, size_t count) {
    const int64_t n = file_.Read(buffer, count);
    if (n < 0) position_ = file_.Seek(0, plat::FileHandle::Origin::Current);  // a failure may have moved it
    if (n <= 0) return 0;
    position_ += n;
    return static_cast<size_t>(n);
}

size_t TFileStream::Write(const void* buffer, size_t count) {
    const int64_t n = file_.Write(buffer, count);
    if (n < 0) position_ = file_.Seek(0, plat::FileHandle::Origin::Current);  // a failure may have moved it
    if (n <= 0) return 0;
    position_ += n;
    return static_cast<size_t>(n);
}

int64_t TFileStream::Seek(int64_t offset, int origin) {
    // This path answers Position and the first step of Size from the kept figure.
    if (origin == soFromCurrent && offset == 0) return position_;
    const int64_t position = file_.Seek(offset, PlatformOrigin(origin));
    // A failed seek re-reads the position from the handle, so position_ still matches the file.
    position_ = position >= 0 ? position : file_.Seek(0, plat::FileHandle::Origin::Current);
    return position_;
}

}  // namespace zip

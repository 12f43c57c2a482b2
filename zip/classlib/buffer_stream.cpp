#include "zip/classlib/buffer_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/exceptions.h"
#include "zip/classlib/string_resource.h"
#include "zip/classlib/text.h"

namespace zip {
namespace {

constexpr const char* kStreamTable = "S_Stream";
enum StreamMessage : uint16_t { kSeekError = 1, kInvalidSeekOrigin = 2, kPutbackOverflow = 3 };

}  // namespace

TS_BufferStream::TS_BufferStream(TStream& underlying)
    : underlying_(underlying), buffer_(new uint8_t[kBufferSize]) {}

TS_BufferStream::~TS_BufferStream() {
    if (state_ == Writing) FlushBuffer();
}

int64_t TS_BufferStream::BufferOffset() const {
    switch (state_) {
        case Reading: return static_cast<int64_t>(current_) - static_cast<int64_t>(dataEnd_);
        case Writing: return static_cast<int64_t>(current_);
        case Idle: break;
    }
    return 0;
}

int64_t TS_BufferStream::LogicalPosition() { return underlying_.Position() + BufferOffset(); }

int64_t TS_BufferStream::LogicalSize() { return std::max(underlying_.Size(), LogicalPosition()); }

bool TS_BufferStream::FillBuffer() {
    const size_t n = underlying_.Read(buffer_.get(), kBufferSize);
    current_ = 0;
    dataEnd_ = n;
    state_ = n > 0 ? Reading : Idle;
    AfterFillBuffer();
    return n > 0;
}

bool TS_BufferStream::FlushBuffer() {
    const size_t pending = current_ == kUnset ? 0 : current_;
    const size_t written = pending > 0 ? underlying_.Write(buffer_.get(), pending) : 0;
    current_ = 0;
    state_ = Idle;
    AfterFlushBuffer();
    return written == pending;
}

size_t TS_BufferStream::Read(void* buffer, size_t count) {
    // Turning from writing to reading: what was written goes out first, and
    // a buffer that holds no read-ahead must be refilled.
    if (state_ != Reading) {
        if (state_ == Writing) FlushBuffer();
        current_ = kUnset;
    }
    if (current_ == kUnset) current_ = dataEnd_;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t copied = 0;
    while (copied < count) {
        if (current_ >= dataEnd_) {
            // A buffer's worth or more still wanted, with no read-ahead
            // left, goes straight into the caller's memory in one piece.
            if (count - copied >= kBufferSize) {
                copied += underlying_.Read(out + copied, count - copied);
                current_ = kUnset;
                state_ = Idle;
                break;
            }
            if (!FillBuffer()) break;
        }
        const size_t n = std::min(count - copied, dataEnd_ - current_);
        std::memcpy(out + copied, buffer_.get() + current_, n);
        current_ += n;
        copied += n;
    }
    return copied;
}

size_t TS_BufferStream::Write(const void* buffer, size_t count) {
    if (state_ != Writing) {
        // Turning from reading to writing: drop the read-ahead so that the
        // bytes land at the logical position.
        if (state_ == Reading) underlying_.Seek(LogicalPosition(), soFromBeginning);
        state_ = Idle;
        current_ = 0;
        dataEnd_ = kBufferSize;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    size_t accepted = 0;
    while (accepted < count) {
        // A buffer's worth or more with nothing pending goes out as it
        // stands, in one piece: one copy and some system calls fewer.
        if (current_ == 0 && count - accepted >= dataEnd_) {
            const size_t n = count - accepted;
            const size_t written = underlying_.Write(in + accepted, n);
            accepted += written;
            state_ = Idle;
            AfterFlushBuffer();
            if (written != n) break;
            continue;
        }
        const size_t n = std::min(count - accepted, dataEnd_ - current_);
        std::memcpy(buffer_.get() + current_, in + accepted, n);
        current_ += n;
        accepted += n;
        if (current_ == dataEnd_ && !FlushBuffer()) break;
    }
    if (current_ != 0) state_ = Writing;
    return accepted;
}

int64_t TS_BufferStream::Seek(int64_t offset, int origin) {
    const int64_t position = LogicalPosition();
    int64_t target = 0;
    switch (origin) {
        case soFromBeginning: target = offset; break;
        case soFromCurrent: target = position + offset; break;
        // The sign is ignored: both +n and -n mean n bytes before the end.
        case soFromEnd: target = LogicalSize() - (offset < 0 ? -offset : offset); break;
        default:
            throw Exception(FormatInt(LoadEngineString(kStreamTable, kInvalidSeekOrigin), origin));
    }
    if (target == position) return target;
    if (state_ == Writing && !FlushBuffer())
        throw EStreamError(LoadEngineString(kStreamTable, kSeekError));
    underlying_.Seek(target, soFromBeginning);
    current_ = kUnset;
    state_ = Idle;
    return target;
}

void TS_BufferStream::PutBack(uint8_t byte) {
    if (current_ == kUnset || current_ == 0)
        throw EStreamError(LoadEngineString(kStreamTable, kPutbackOverflow));
    buffer_[--current_] = byte;
}

void TS_BufferStream::AfterFillBuffer() {
    if (OnFillBuffer) OnFillBuffer(*this);
}

void TS_BufferStream::AfterFlushBuffer() {
    if (OnFlushBuffer) OnFlushBuffer(*this);
}

TLFNFileStream::TLFNFileStream(const std::string& fileName, TFileOpenMode mode)
    : TLFNFileStream(std::make_unique<TFileStream>(fileName, mode)) {}

TLFNFileStream::TLFNFileStream(std::unique_ptr<TFileStream> file)
    : TS_BufferStream(*file), file_(std::move(file)) {}

TLFNFileStream::~TLFNFileStream() {
    // Pending output must reach the file before the file is closed, and the
    // file member dies before the base destructor would flush.
    if (State() == Writing) FlushBuffer();
}

bool TLFNFileStream::SetDosTime(uint32_t dosTime) {
    // A write after the time would move it again.
    if (State() == Writing && !FlushBuffer()) return false;
    return file_->SetDosTime(dosTime);
}

bool TLFNFileStream::SetAttributes(uint32_t attrs) { return file_->SetAttributes(attrs); }

}  // namespace zip

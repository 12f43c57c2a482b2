// Buffered streams: every archive is read and every extracted file written
// through one 8,192-byte buffer. Smaller requests are gathered into
// buffer-sized pieces; a request of a buffer's size or more that finds
// nothing buffered goes to the stream below in one piece.
//
// The product never calls PutBack, never sets OnFillBuffer or OnFlushBuffer
// and never asks for the FileHandle (it reads the archive's date by name):
// they complete the library's interface, and the tests hold them to it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zip/classlib/stream.h"

namespace zip {

class TS_BufferStream : public TStream {
public:
    enum TState { Idle, Reading, Writing };
    static constexpr size_t kBufferSize = 8192;

    // The underlying stream is not owned.
    explicit TS_BufferStream(TStream& underlying);
    ~TS_BufferStream() override;
    TS_BufferStream(const TS_BufferStream&) = delete;
    TS_BufferStream& operator=(const TS_BufferStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    // True if any byte was read.
    virtual bool FillBuffer();
    // True if every pending byte was written.
    virtual bool FlushBuffer();
    // Makes `byte` the next one Read delivers.
    virtual void PutBack(uint8_t byte);
    virtual void AfterFillBuffer();
    virtual void AfterFlushBuffer();

    // The underlying size, or the logical position when pending output
    // reaches beyond it.
    int64_t LogicalSize();
    TState State() const { return state_; }

    std::function<void(TS_BufferStream& sender)> OnFillBuffer;
    std::function<void(TS_BufferStream& sender)> OnFlushBuffer;

private:
    static constexpr size_t kUnset = static_cast<size_t>(-1);

    int64_t BufferOffset() const;
    int64_t LogicalPosition();

    TStream& underlying_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t current_ = kUnset;  // index into buffer_; kUnset forces a refill or a fresh start
    size_t dataEnd_ = kBufferSize;
    TState state_ = Idle;
};

// A buffered stream over a file it opens and owns.
class TLFNFileStream : public TS_BufferStream {
public:
    TLFNFileStream(const std::string& fileName, TFileOpenMode mode);
    ~TLFNFileStream() override;
    intptr_t FileHandle() const { return file_->Handle(); }
    // The file's last-write time and attributes, set through the open file
    // once everything written has reached it.
    bool SetDosTime(uint32_t dosTime);
    bool SetAttributes(uint32_t attrs);

private:
    explicit TLFNFileStream(std::unique_ptr<TFileStream> file);
    std::unique_ptr<TFileStream> file_;
};

}  // namespace zip

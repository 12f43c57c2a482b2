// The abstract stream the engine reads archives and writes files through,
// with a memory stream and a plain (unbuffered) file stream beneath the
// buffered ones.
//
// The product never uses TMemoryStream (the tests' archives in memory) and
// never asks a TFileStream for its Handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zip {

enum TSeekOrigin : int { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    // Bytes delivered or accepted; short only at the end or on a failure.
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t count) = 0;
    // The new position.
    virtual int64_t Seek(int64_t offset, int origin) = 0;

    // Position and size go through Seek, so a derived stream's logical view
    // is what callers see.
    int64_t Position() { return Seek(0, soFromCurrent); }
    int64_t Size();
    // Moves n bytes on by reading through them: a buffered stream keeps its
    // read-ahead instead of refilling at the new position. What lies past
    // the end is skipped with Seek.
    void Skip(int64_t n);
};

// A growable byte buffer.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

enum class TFileOpenMode {
    Create,         // new file, or an existing one truncated
    ReadDenyWrite,  // read; other writers refused while open
    Read,           // read, sharing everything
};

// A file opened by name; the constructor raises EFCreateError or EFOpenError.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, TFileOpenMode mode);
    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    intptr_t Handle() const { return file_.Native(); }
    // The file's last-write time and attributes, set through the open file.
    bool SetDosTime(uint32_t dosTime) { return file_.SetDosTime(dosTime); }
    bool SetAttributes(uint32_t attrs) { return file_.SetAttributes(attrs); }

private:
    plat::FileHandle file_;
    // Kept here so that asking for the position costs no system call.
    int64_t position_ = 0;
};

}  // namespace zip

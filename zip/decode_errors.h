#pragma once
// Failures the decoders raise. The class name travels with the message so a
// caller can show which kind of failure it was.
#include <stdexcept>
#include <string>

namespace zip {

class EDecodeError : public std::runtime_error {
public:
    EDecodeError(const char* className, const std::string& message)
        : std::runtime_error(message), className_(className) {}
    const char* ClassName() const { return className_; }

private:
    const char* className_;
};

// The archive ended before the member's compressed bytes were all read.
class EFatalUnzipError : public EDecodeError {
public:
    explicit EFatalUnzipError(const std::string& message)
        : EDecodeError("EFatalUnzipError", message) {}
};

// The decoded data would grow past the member's recorded uncompressed size.
class EBiggerThanUncompressed : public EDecodeError {
public:
    explicit EBiggerThanUncompressed(const std::string& message)
        : EDecodeError("EBiggerThanUncompressed", message) {}
};

}  // namespace zip

// The one exception hierarchy of the program. Every failure carries its
// message and the name of its class, because the setup program's start-up
// error box shows the failure's type name.
#pragma once
#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Exception(std::move(message), "Exception") {}
    const std::string& Message() const noexcept { return message_; }
    const char* ClassName() const noexcept { return className_; }
    const char* what() const noexcept override { return message_.c_str(); }

protected:
    Exception(std::string message, const char* className)
        : message_(std::move(message)), className_(className) {}

private:
    std::string message_;
    const char* className_;
};

// Declares an exception class `Name` derived from `Base` that reports "Name".
#define ZOLT_EXCEPTION_CLASS(Name, Base)                                      \
    class Name : public Base {                                                \
    public:                                                                   \
        explicit Name(std::string message) : Base(std::move(message), #Name) {} \
                                                                              \
    protected:                                                                \
        Name(std::string message, const char* className)                      \
            : Base(std::move(message), className) {}                          \
    }

// Stream failures, and the file stream's open and create failures.
ZOLT_EXCEPTION_CLASS(EStreamError, Exception);
ZOLT_EXCEPTION_CLASS(EFileStreamError, EStreamError);
ZOLT_EXCEPTION_CLASS(EFOpenError, EFileStreamError);
ZOLT_EXCEPTION_CLASS(EFCreateError, EFileStreamError);
ZOLT_EXCEPTION_CLASS(EOutOfResources, Exception);
ZOLT_EXCEPTION_CLASS(EListError, Exception);
// A file of the program's own that cannot be created, read or written.
ZOLT_EXCEPTION_CLASS(EInOutError, Exception);

// Archive-level failures of the extraction engine.
ZOLT_EXCEPTION_CLASS(EBadZipFile, Exception);
ZOLT_EXCEPTION_CLASS(EIncompleteZip, Exception);
ZOLT_EXCEPTION_CLASS(EUserCanceled, Exception);

// Decoding failures: the archive ended inside a member, or a member decoded
// to more bytes than it declares.
ZOLT_EXCEPTION_CLASS(EFatalUnzipError, Exception);
ZOLT_EXCEPTION_CLASS(EBiggerThanUncompressed, Exception);

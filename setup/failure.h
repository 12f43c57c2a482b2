// Failures the setup program raises. The start-up error box shows a failure's
// class name and message, so each class carries its own name.
#pragma once
#include <stdexcept>
#include <string>

namespace setup {

// Stand-in for the engine's common base until both share one header.
class Exception : public std::runtime_error {
public:
    Exception(std::string className, const std::string& message)
        : std::runtime_error(message), className_(std::move(className)) {}
    const std::string& ClassName() const { return className_; }

private:
    std::string className_;
};

// A file that cannot be created, read or written.
class EInOutError : public Exception {
public:
    explicit EInOutError(const std::string& message) : Exception("EInOutError", message) {}
};

// "KV.INI" exists but cannot be read at start-up.
class EIniFileError : public Exception {
public:
    explicit EIniFileError(const std::string& message) : Exception("EIniFileError", message) {}
};

}  // namespace setup

// The installer's entry in Windows' list of installed programs goes with
// the installation it points to.
#pragma once
#include <string>

namespace uninstall {

// Once the log at `logPath` is gone, deletes the entry (machine's or
// account's) whose uninstall command names that log; an entry of another
// installation is left alone.
void RemoveRegistration(const std::string& logPath);

}  // namespace uninstall

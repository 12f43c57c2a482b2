/*
 * Deletes the installed-programs entry that points at a given uninstall log, checking the
 * machine's root and then the account's, but only once the log file is gone; text is compared with
 * case folded.
 */
#include "uninstall/registration.h"

#include "installer/registration.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/registry.h"

namespace uninstall {

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           plat::FoldNameCase(text.substr(text.size() - tail.size())) == plat::FoldNameCase(tail);
}

}  // namespace

void RemoveRegistration(const std::string& logPath) {
    // A log that stayed can still be used again from the entry.
    if (plat::FileExists(logPath)) return;
    for (const plat::RegRoot root : {plat::RegRoot::LocalMachine, plat::RegRoot::CurrentUser}) {
        const auto command = plat::RegReadString(root, installer::kUninstallKey, installer::kUninstallStringValue);
        // The log path must end the command inside quotes, so a log whose path merely ends the
        // same way does not match.
        if (command && EndsWithNoCase(*command, "\"" + logPath + "\"")) plat::RegDeleteTree(root, installer::kUninstallKey);
    }
}

}  // namespace uninstall

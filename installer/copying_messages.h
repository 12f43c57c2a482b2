// The copying phase's messages and the completion report, composed from the
// profile.
#pragma once
#include <string>

#include "installer/profile.h"
#include "platform/files.h"

namespace installer::messages {

// Retry/Ignore warning for an installed file that cannot be replaced.
std::string FileInUse(const InstallProfile& p, const std::string& path);
std::string ReadError(const std::string& archiveName);
// The unpacking stopped because a file could not be written: the true
// cause, with the drive or the file, instead of blaming the package.
std::string WriteError(const plat::WriteFailure& failure);
std::string GroupFailure(const std::string& groupName);

// What the installation could not do, each list as collected: entries of
// the form "\"" + path + "\", ".
struct FailureLists {
    std::string updates;
    std::string creations;
    std::string shortcuts;
    std::string group;   // already a finished sentence, or empty
    std::string rights;         // user files the Users group could not be allowed to change
    std::string registration;   // a finished sentence, or empty

    bool Any() const {
        return !updates.empty() || !creations.empty() || !shortcuts.empty() || !group.empty() || !rights.empty() ||
               !registration.empty();
    }
};

// A non-empty list without its final ", ", between its heading and ".\r\n".
std::string CloseFailureList(const std::string& list, const std::string& heading);

struct CompletionFacts {
    bool groupAnnounced;     // the profile has shortcuts and the Start menu is used
    bool finalProgramRuns;   // the final program exists and is to be started
};

// The completion report; `raw` holds the lists as collected.
std::string CompletionReport(const InstallProfile& p, const FailureLists& raw, const CompletionFacts& facts);

// "\Vireo" names the group "Vireo".
std::string GroupName(const InstallProfile& p);

}  // namespace installer::messages

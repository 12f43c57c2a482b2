/*
 * Grants the Users group modify rights on each protected file present in the chosen installation
 * directory, skipping missing files and listing failures as quoted paths.
 */
#include "installer/user_rights.h"

#include "platform/access_rights.h"
#include "platform/files.h"

namespace installer {

void OpenUserFilesToUsers(const InstallerSession& s, messages::FailureLists& failures) {
    for (const std::string& name : s.profile.ProtectedFiles) {
        const std::string path = s.installDir + "\\" + name;
        if (plat::FileExists(path) && !plat::GrantUsersModify(path)) failures.rights += "\"" + path + "\", ";
    }
}

}  // namespace installer

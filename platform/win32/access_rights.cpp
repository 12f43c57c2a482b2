/*
 * Grants the built-in Users group modify rights on an existing file or folder by merging one allow
 * entry into the access list it already has, so that existing entries are kept.
 */
#include "platform/access_rights.h"

#include "platform/win32/users_dacl.h"
// The access-control helpers need the Windows types first.
#include <aclapi.h>

#include "platform/win32/wide.h"

namespace plat {

namespace win32 {

// Builds the Users SID in a stack buffer and merges one GRANT_ACCESS entry for it into `existing`;
// the merged list is allocated by SetEntriesInAclW and must be released with LocalFree, and any
// failure gives nullptr.
PACL WithUsersModify(PACL existing) {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, sid, &sidSize)) return nullptr;
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = kModifyRights;
    access.grfAccessMode = GRANT_ACCESS;
    // NO_INHERITANCE makes the entry apply to this object alone, not to anything created inside a
    // folder.
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid);
    PACL result = nullptr;
    return SetEntriesInAclW(1, &access, existing, &result) == ERROR_SUCCESS ? result : nullptr;
}

}  // namespace win32

bool GrantUsersModify(const std::string& path) {
    std::wstring wide = win32::Wide(path);
    if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    PACL oldDacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // oldDacl points into the memory of descriptor, so descriptor is freed only after the merge
    // has read it.
    if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldDacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const PACL newDacl = win32::WithUsersModify(oldDacl);
    const bool ok = newDacl && SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                     nullptr, newDacl, nullptr) == ERROR_SUCCESS;
    if (newDacl) LocalFree(newDacl);
    LocalFree(descriptor);
    return ok;
}

}  // namespace plat

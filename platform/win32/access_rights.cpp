#include "platform/access_rights.h"

#include "platform/win32/win.h"
// The access-control helpers need the Windows types first.
#include <aclapi.h>

#include "platform/win32/wide.h"

namespace plat {

bool GrantUsersModify(const std::string& path) {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, sid, &sidSize)) return false;
    std::wstring wide = win32::Wide(path);
    PACL oldDacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldDacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // "Modify": read, write, execute and delete, but not changing the rights.
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid);
    PACL newDacl = nullptr;
    bool ok = SetEntriesInAclW(1, &access, oldDacl, &newDacl) == ERROR_SUCCESS;
    if (ok)
        ok = SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, newDacl,
                                   nullptr) == ERROR_SUCCESS;
    if (newDacl) LocalFree(newDacl);
    LocalFree(descriptor);
    return ok;
}

}  // namespace plat

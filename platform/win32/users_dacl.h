// The access list that opens a file to the built-in Users group, apart from
// applying it, so that it can be checked where files keep no access lists
// (Wine).
#pragma once
#include "platform/win32/win.h"

namespace plat::win32 {

// "Modify": read, write, execute and delete, but not changing the rights.
inline constexpr DWORD kModifyRights = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

// `existing` with an entry allowing Users (S-1-5-32-545) kModifyRights;
// free it with LocalFree. nullptr on failure.
PACL WithUsersModify(PACL existing);

}  // namespace plat::win32

// <windows.h> without the A/W macros that share names with the platform
// layer's own functions (plat::DeleteFile must not become DeleteFileW).
#pragma once
#include <windows.h>

#undef CopyFile
#undef DeleteFile
#undef GetDriveType
#undef RegDeleteValue
#undef RegDeleteTree

// The engine's stream messages, table "S_Stream". The Windows build writes
// the module resource from this table as well (zip/CMakeLists.txt reads it):
// keep each message as {id, "text"}, in ASCII, without quotes or escapes.
#pragma once
#include "zip/classlib/string_resource.h"

namespace zip {

inline constexpr EngineMessage kStreamMessages[] = {
    {1, "Seek error"},
    {2, "Invalid seek origin (%d)"},
    {3, "Putback overflow"},
    {4, "Cannot find resource"},
    {5, "Cannot access resource"},
    {6, "Seek past end of resource stream"},
    {7, "Cannot write to a resource stream"},
};

}  // namespace zip

// The edge between the program's CP1251 text and the UTF-16 of the W APIs.
#pragma once
#include <string>

#include "platform/codepage.h"

namespace plat::win32 {

inline std::wstring Wide(const std::string& s) { return Cp1251ToUtf16(s); }
inline std::string Narrow(const std::wstring& s) { return Utf16ToCp1251(s); }
inline std::string Narrow(const wchar_t* s) { return s ? Utf16ToCp1251(s) : std::string(); }

}  // namespace plat::win32

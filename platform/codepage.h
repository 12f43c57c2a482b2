// Code-page conversions. The program's text is CP1251; these are the edges.
#pragma once
#include <string>

namespace plat {

std::wstring Cp1251ToUtf16(const std::string& s);
std::string Utf16ToCp1251(const std::wstring& s, char missing = '?');
std::string Cp1251ToUtf8(const std::string& s);
std::string Utf8ToCp1251(const std::string& s, char missing = '?');
std::string Cp866ToCp1251(const std::string& s);   // OEM (Russian DOS) to ANSI
std::string Cp1251ToCp866(const std::string& s);

}  // namespace plat

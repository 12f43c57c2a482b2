// Pure string helpers for Windows paths. No file-system access.
#pragma once
#include <string>

namespace plat {

std::string ExtractFileName(const std::string& path);   // after the last '\' or ':'
std::string ExtractFileDir(const std::string& path);    // before the last '\', no trailing '\'
std::string ExtractFileExt(const std::string& path);    // from the last '.' of the name, or ""
std::string IncludeTrailingBackslash(const std::string& path);
std::string ExcludeTrailingBackslash(const std::string& path);
// Upper-cases the way Windows compares file names: ASCII and CP1251 letters.
std::string FoldNameCase(std::string s);

}  // namespace plat

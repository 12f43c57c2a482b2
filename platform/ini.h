// INI files with the semantics of Windows profile files: sections and keys
// match without regard to ASCII case, a value is the rest of the line after
// '=' (surrounding blanks dropped), a missing key gives the default, and a
// write creates file, section and key while keeping every other line. Bytes
// are CP1251 and lines end in CR LF, so Windows' own profile functions read
// the same file.
#pragma once
#include <string>
#include <vector>

namespace plat {

std::string IniReadString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& def);
int IniReadInt(const std::string& file, const std::string& section,
               const std::string& key, int def);
// false when the file cannot be written.
bool IniWriteString(const std::string& file, const std::string& section,
                    const std::string& key, const std::string& value);
std::vector<std::string> IniReadSectionKeys(const std::string& file, const std::string& section);

}  // namespace plat

// INI files with the semantics of Windows profile files: sections and keys
// match without regard to ASCII case, a value is the rest of the line after
// '=' (surrounding blanks dropped, then one pair of matching surrounding
// quotes, double or single), a missing key gives the default, and a
// write creates file, section and key while keeping every other line. Bytes
// are CP1251 and lines end in CR LF, so Windows' own profile functions read
// the same file.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

std::string IniReadString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& def);
// The text stored after '=' (blanks dropped, quotes kept), for files that
// only this program reads and that must give back what was written;
// nullopt when the key is missing.
std::optional<std::string> IniReadStored(const std::string& file, const std::string& section,
                                         const std::string& key);
int IniReadInt(const std::string& file, const std::string& section,
               const std::string& key, int def);
// false when the file cannot be written.
bool IniWriteString(const std::string& file, const std::string& section,
                    const std::string& key, const std::string& value);
std::vector<std::string> IniReadSectionKeys(const std::string& file, const std::string& section);
// Removes a key, or every section whose name `matches`, with its lines. true
// when nothing of it is left (a missing file holds nothing), false when the
// file cannot be rewritten.
bool IniDeleteKey(const std::string& file, const std::string& section, const std::string& key);
bool IniDeleteSections(const std::string& file, const std::function<bool(const std::string& section)>& matches);

}  // namespace plat

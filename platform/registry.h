// The registry roots the program touches.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

enum class RegRoot { LocalMachine, ClassesRoot, CurrentUser };

// A string value; `name` empty means the key's default value.
std::optional<std::string> RegReadString(RegRoot root, const std::string& key, const std::string& name);
// Creates missing keys. false on any failure.
bool RegWriteString(RegRoot root, const std::string& key, const std::string& name, const std::string& value);
// Remove a value, or a key with all its subkeys and values. true when it is
// gone afterwards (also when it never was).
bool RegDeleteValue(RegRoot root, const std::string& key, const std::string& name);
bool RegDeleteTree(RegRoot root, const std::string& key);

bool RegWriteDword(RegRoot root, const std::string& key, const std::string& name, uint32_t value);
std::optional<uint32_t> RegReadDword(RegRoot root, const std::string& key, const std::string& name);

}  // namespace plat

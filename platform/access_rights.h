// Rights of other accounts on files the program installs.
#pragma once
#include <string>

namespace plat {

// Gives the built-in Users group (the well-known SID S-1-5-32-545, whatever
// the group is called in the system's language) modify rights on one
// existing file, keeping the rights it had. false on any failure.
bool GrantUsersModify(const std::string& path);

}  // namespace plat

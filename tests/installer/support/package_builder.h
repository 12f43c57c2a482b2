// Installation packages for tests, made by Info-ZIP zip with the package
// password, from files the test describes (native tests only).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace installer::testing {

struct PackageMember {
    std::string name;      // archive-relative, backslashes; a trailing one makes a directory entry
    std::string content;
    uint32_t dosTime = 0;  // 0: a fixed default time
};

// 1 March 2026, noon: the default time of members.
inline constexpr uint32_t kMemberTime = ((2026u - 1980) << 25) | (3u << 21) | (1u << 16) | (12u << 11);

// Writes the members, in the given order, as the encrypted archive
// `archivePath` (a Windows path on a mapped drive).
void BuildPackage(const std::string& archivePath, const std::vector<PackageMember>& members);

// Damages the data of the archive's last member.
void DamageLastMember(const std::string& archivePath);

}  // namespace installer::testing

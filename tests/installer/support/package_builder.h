// Installation packages for tests, made by Info-ZIP zip with the package
// password, from files the test describes (native tests only).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "build_settings.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/posix/drive_map.h"

namespace installer::testing {

struct PackageMember {
    std::string name;      // archive-relative, backslashes; a trailing one makes a directory entry
    std::string content;
    uint32_t dosTime = 0;  // 0: a fixed default time
};

// 1 March 2026, noon: the default time of members.
inline constexpr uint32_t kMemberTime = ((2026u - 1980) << 25) | (3u << 21) | (1u << 16) | (12u << 11);

namespace detail {

inline std::string Host(const std::string& winPath) {
    const auto host = plat::posix::HostPathOf(winPath);
    EXPECT_TRUE(host) << winPath;
    return host.value_or("/nonexistent");
}

inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

inline std::string ZipName(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

}  // namespace detail

// Writes the members, in the given order, as the encrypted archive
// `archivePath` (a Windows path on a mapped drive).
inline void BuildPackage(const std::string& archivePath, const std::vector<PackageMember>& members) {
    const std::string source = plat::ExtractFileDir(archivePath) + "\\package-source";
    std::string names;
    for (const PackageMember& m : members) {
        const std::string path = source + "\\" + m.name;
        if (m.name.back() == '\\') {
            ASSERT_TRUE(plat::CreateDirectoryPath(plat::ExcludeTrailingBackslash(path)));
        } else {
            ASSERT_TRUE(plat::CreateDirectoryPath(plat::ExtractFileDir(path)));
            ASSERT_TRUE(plat::WriteWholeFile(path, m.content));
            ASSERT_TRUE(plat::SetFileDosTime(path, m.dosTime ? m.dosTime : kMemberTime));
        }
        names += " " + detail::Quoted(detail::ZipName(m.name));
    }
    plat::DeleteFile(archivePath);
    const std::string sourceHost = detail::Quoted(detail::Host(source));
    const std::string command = "cd " + sourceHost + " && zip -q -X -P " + ZOLT_PACKAGE_PASSWORD + " " +
                                detail::Quoted(detail::Host(archivePath)) + names + " && rm -rf " + sourceHost;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Damages the data of the archive's last member.
inline void DamageLastMember(const std::string& archivePath) {
    auto bytes = plat::ReadWholeFile(archivePath);
    ASSERT_TRUE(bytes && bytes->size() > 22);
    // The central directory's offset, from the end record.
    const auto* end = reinterpret_cast<const unsigned char*>(bytes->data() + bytes->size() - 22);
    const uint32_t central = end[16] | end[17] << 8 | end[18] << 16 | static_cast<uint32_t>(end[19]) << 24;
    // Well inside the last member's data, before its data descriptor.
    ASSERT_GT(central, 200u);
    for (uint32_t i = central - 120; i < central - 60; ++i) (*bytes)[i] = static_cast<char>((*bytes)[i] ^ 0x5A);
    ASSERT_TRUE(plat::WriteWholeFile(archivePath, *bytes));
}

// Gives a member a stored name that Info-ZIP would not write (with "..", a
// drive, a root): the placeholder name, of the same length, is replaced in
// the local header and in the central directory. `placeholder` is written
// as the member was given to BuildPackage, `name` as it is to be stored.
inline void RenameMember(const std::string& archivePath, const std::string& given, const std::string& name) {
    const std::string placeholder = detail::ZipName(given);
    ASSERT_EQ(placeholder.size(), name.size());
    auto bytes = plat::ReadWholeFile(archivePath);
    ASSERT_TRUE(bytes);
    int replaced = 0;
    for (auto at = bytes->find(placeholder); at != std::string::npos; at = bytes->find(placeholder, at + 1), ++replaced)
        bytes->replace(at, name.size(), name);
    ASSERT_EQ(replaced, 2) << placeholder;
    ASSERT_TRUE(plat::WriteWholeFile(archivePath, *bytes));
}

// Bytes that do not compress, the same for the same seed, so that a member
// keeps its size through deflate.
inline std::string Noise(std::size_t n, uint32_t seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245 + 12345;
        s += static_cast<char>(seed >> 24);
    }
    return s;
}

}  // namespace installer::testing

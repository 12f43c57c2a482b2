// The rights we give are the ones Windows reads back.
#include <gtest/gtest.h>

#include "platform/access_rights.h"
#include "platform/files.h"
#include "platform/win32/users_dacl.h"
#include "platform/win32/wide.h"
// The access-control helpers need the Windows types first.
#include <aclapi.h>

#include "tests/common/scratch_dir.h"

namespace plat {
namespace {

constexpr DWORD kChanges = FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE;

// What entries naming the Users group allow.
DWORD UsersAllowed(PACL dacl) {
    BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof users;
    EXPECT_TRUE(CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size));
    DWORD mask = 0;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        if (EqualSid(&allowed->SidStart, users)) mask |= allowed->Mask;
    }
    return mask;
}

// The file's access list as Windows reads it from the disk; nullptr when it
// has none. Free `descriptor` with LocalFree.
PACL DaclOf(const std::string& path, PSECURITY_DESCRIPTOR& descriptor) {
    PACL dacl = nullptr;
    EXPECT_EQ(GetNamedSecurityInfoW(win32::Wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    return dacl;
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

TEST(AccessRightsWinTest, TheListKeepsItsEntriesAndAddsModifyForUsers) {
    test_support::ScratchDir dir{test_support::Drives::Map};
    ASSERT_TRUE(WriteWholeFile(dir / "KV.INI", "[Main]\r\n"));
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const PACL before = DaclOf(dir / "KV.INI", descriptor);
    ASSERT_NE(before, nullptr);
    const PACL after = win32::WithUsersModify(before);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(UsersAllowed(after) & win32::kModifyRights, win32::kModifyRights);
    EXPECT_EQ(after->AceCount, before->AceCount + (UsersAllowed(before) ? 0 : 1));
    LocalFree(after);
    LocalFree(descriptor);
}

TEST(AccessRightsWinTest, UsersMayModifyTheGrantedFileOnly) {
    test_support::ScratchDir dir{test_support::Drives::Map};
    const std::string granted = dir / "KV.INI", other = dir / "Vireo.exe";
    ASSERT_TRUE(WriteWholeFile(granted, "[Main]\r\n"));
    ASSERT_TRUE(WriteWholeFile(other, "MZ"));
    ASSERT_TRUE(GrantUsersModify(granted));
    EXPECT_FALSE(GrantUsersModify(dir / "missing.ini"));
    // Wine derives a file's access list from its Unix mode bits and keeps no other.
    if (UnderWine()) GTEST_SKIP() << "files under Wine keep no access lists";
    PSECURITY_DESCRIPTOR grantedSd = nullptr, otherSd = nullptr;
    EXPECT_EQ(UsersAllowed(DaclOf(granted, grantedSd)) & win32::kModifyRights, win32::kModifyRights);
    EXPECT_EQ(UsersAllowed(DaclOf(other, otherSd)) & kChanges, 0u);
    LocalFree(grantedSd);
    LocalFree(otherSd);
    // A settings rewrite replaces the file: the grant goes with it.
    ASSERT_TRUE(WriteFileAtomically(granted, "[Main]\r\nKey=1\r\n"));
    EXPECT_EQ(UsersAllowed(DaclOf(granted, grantedSd)) & win32::kModifyRights, win32::kModifyRights);
    LocalFree(grantedSd);
}

}  // namespace
}  // namespace plat

// Our registry values are the Windows API's and the other way round.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/registry.h"
#include "platform/win32/win.h"

namespace plat {
namespace {

// The Win32 form of the key, without the leading backslash that the plat call accepts.
const wchar_t kKey[] = L"ZoltPlatformWinTest\\shell\\open\\command";

TEST(RegistryWinTest, ValuesAreRealRegistryStrings) {
    const std::string text = "\"C:\\Среда Vireo\\Vireo.exe\" \"%1\"";
    ASSERT_TRUE(RegWriteString(RegRoot::ClassesRoot, "\\ZoltPlatformWinTest\\shell\\open\\command", "", text));

    HKEY hk;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, kKey, 0, KEY_QUERY_VALUE, &hk), ERROR_SUCCESS);
    wchar_t buf[256] = {};
    DWORD type = 0, size = sizeof buf;
    // A null value name reads the default value that RegWriteString wrote under "".
    ASSERT_EQ(RegQueryValueExW(hk, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    RegCloseKey(hk);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The text was passed in CP1251 and is stored as UTF-16.
    EXPECT_EQ(std::wstring(buf), Cp1251ToUtf16(text));
    EXPECT_EQ(size, (Cp1251ToUtf16(text).size() + 1) * sizeof(wchar_t));  // stored with its terminator
}

TEST(RegistryWinTest, ValuesWrittenByOthersAreRead) {
    HKEY hk;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hk, nullptr),
              ERROR_SUCCESS);
    const std::wstring value = Cp1251ToUtf16("Программа");
    // Without a terminator, as some programs store strings.
    ASSERT_EQ(RegSetValueExW(hk, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                             static_cast<DWORD>(value.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const DWORD number = 7;
    ASSERT_EQ(RegSetValueExW(hk, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    RegCloseKey(hk);

    // The value name matches in lower case, and the unterminated string is read whole.
    EXPECT_EQ(RegReadString(RegRoot::ClassesRoot, "ZoltPlatformWinTest\\shell\\open\\command", "name"), "Программа");
    // A DWORD value is not returned as a string.
    EXPECT_FALSE(RegReadString(RegRoot::ClassesRoot, "ZoltPlatformWinTest\\shell\\open\\command", "Number"));
}

TEST(RegistryWinTest, NumbersOfTheProgramsList) {
    const std::string key = "\\Software\\ZoltPlatformWinTest\\Uninstall\\ZOLT";
    // RegWriteDword creates the key and stores REG_DWORD data, which RegGetValueW confirms below.
    ASSERT_TRUE(RegWriteDword(RegRoot::CurrentUser, key, "NoModify", 1));
    ASSERT_TRUE(RegWriteDword(RegRoot::CurrentUser, key, "EstimatedSize", 0x12345));
    DWORD data = 0, size = sizeof data, type = 0;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\ZoltPlatformWinTest\\Uninstall\\ZOLT", L"EstimatedSize",
                           RRF_RT_ANY, &type, &data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, 0x12345u);
    EXPECT_EQ(RegReadDword(RegRoot::CurrentUser, key, "NoModify"), 1u);
    ASSERT_TRUE(RegWriteString(RegRoot::CurrentUser, key, "DisplayName", "Vireo"));
    // A string value is not read as a DWORD.
    EXPECT_FALSE(RegReadDword(RegRoot::CurrentUser, key, "DisplayName"));
    // Removes the whole test tree, including the keys written here.
    EXPECT_TRUE(RegDeleteTree(RegRoot::CurrentUser, "\\Software\\ZoltPlatformWinTest"));
}

}  // namespace
}  // namespace plat

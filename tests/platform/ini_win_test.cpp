// Windows' own profile functions read the INI files we write.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/win32/win.h"
#include "tests/platform/support/ini_quote_cases.h"
#include "tests/common/scratch_dir.h"

namespace plat {
namespace {

std::wstring ProfileString(const std::string& file, const wchar_t* section, const wchar_t* key) {
    wchar_t buf[512] = {};
    GetPrivateProfileStringW(section, key, L"<missing>", buf, 512, Cp1251ToUtf16(file).c_str());
    return buf;
}

// Profile files are ANSI; Windows reads them in its ANSI code page (1251 on
// the machines the program is for).
std::wstring AsWindowsReadsAnsi(const std::string& bytes) {
    std::wstring out(bytes.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                      static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

TEST(IniWinTest, ProfileFunctionsReadWhatWeWrite) {
    test_support::ScratchDir dir{test_support::Drives::Map};
    const std::string file = dir / "KV.INI";
    ASSERT_TRUE(IniWriteString(file, "Work Directory", "Path", "C:\\ZOLTWork"));
    ASSERT_TRUE(IniWriteString(file, "Work Directory", "Label", "Иванов Пётр"));
    ASSERT_TRUE(IniWriteString(file, "EXE files", "ZOLT1", "C:\\Vireo\\Vireo.exe"));
    ASSERT_TRUE(IniWriteString(file, "work directory", "PATH", "D:\\Work"));

    EXPECT_EQ(ProfileString(file, L"Work Directory", L"Path"), L"D:\\Work");
    EXPECT_EQ(ProfileString(file, L"WORK DIRECTORY", L"label"), AsWindowsReadsAnsi("Иванов Пётр"));
    EXPECT_EQ(ProfileString(file, L"EXE files", L"ZOLT1"), L"C:\\Vireo\\Vireo.exe");
    EXPECT_EQ(ProfileString(file, L"EXE files", L"ZOLT2"), L"<missing>");
}

// The table our reader passes (ini_test) is the one Windows reads.
TEST(IniWinTest, ProfileFunctionsDropQuotesAsTheTableSays) {
    test_support::ScratchDir dir{test_support::Drives::Map};
    const std::string file = dir / "quotes.ini";
    ASSERT_TRUE(WriteWholeFile(file, testing::IniQuoteFile()));
    int i = 0;
    for (const auto& c : testing::kIniQuoteCases) {
        const std::wstring key = L"k" + std::to_wstring(i++);
        EXPECT_EQ(ProfileString(file, L"Quotes", key.c_str()), AsWindowsReadsAnsi(c.read)) << c.stored;
    }
}

}  // namespace
}  // namespace plat

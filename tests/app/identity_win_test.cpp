// The file properties Windows shows for the two programs, read back through
// the version API and the module's resources, as Explorer reads them.
#include <windows.h>
// After <windows.h>, whose types it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// path is the built program's path from a build macro; fileName is the OriginalFilename the
// version block must give.
struct Program {
    const wchar_t* path;
    const wchar_t* fileName;
};

// Writing L"" next to the narrow macro string makes the whole literal wide, as the W functions
// need.
const Program kPrograms[] = {{L"" ZOLT_SETUP_EXE, L"setup.exe"}, {L"" ZOLT_TAVRUNEX_EXE, L"tavrunex.exe"}};

std::wstring VersionString(const std::vector<char>& info, const wchar_t* name) {
    // Looks up the string table under this one language and code page key; a table stored under
    // any other key reads as missing.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    // "<missing>" instead of an empty string makes a failed comparison show that the field was
    // absent.
    if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) return L"<missing>";
    return static_cast<const wchar_t*>(value);
}

std::string Manifest(HMODULE module) {
    // Resource type 24 with ID 1 is the application manifest; an empty string means there is none,
    // and every search in it then fails.
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (!res) return {};
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, res)));
    return std::string(bytes, SizeofResource(module, res));
}

TEST(IdentityWinTest, VersionIconAndSupportedWindows) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(testing::Message() << "program " << p.fileName);
        const DWORD size = GetFileVersionInfoSizeW(p.path, nullptr);
        ASSERT_GT(size, 0u);
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(p.path, 0, size, info.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        // A fixed-info block without this signature is not a valid version resource.
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // The high word holds the major version and the low word the minor version, so 1 and 0
        // give 1.0.
        EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1u));   // 1.0
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

        EXPECT_EQ(VersionString(info, L"ProductName"), L"ZOLT Setup");
        EXPECT_EQ(VersionString(info, L"FileVersion"), L"1.0.0");
        EXPECT_EQ(VersionString(info, L"ProductVersion"), L"1.0.0");
        EXPECT_EQ(VersionString(info, L"OriginalFilename"), p.fileName);
        EXPECT_EQ(VersionString(info, L"LegalCopyright"), L"© 2026 Разработчики ZOLT Setup");
        EXPECT_NE(VersionString(info, L"FileDescription").find(L"Vireo"), std::wstring::npos);

        // Explorer takes a program's first icon; the shell can extract it.
        EXPECT_GE(ExtractIconExW(p.path, -1, nullptr, nullptr, 0), 1u);
        // Loading as a data file maps the resources without running any of the program's code.
        HMODULE module = LoadLibraryExW(p.path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
        const std::string manifest = Manifest(module);
        for (const char* windows : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a",     // 7
                                    "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",     // 8
                                    "1f676c76-80e1-4239-95bb-83d0f6d0da78",     // 8.1
                                    "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})   // 10 and 11
            EXPECT_NE(manifest.find(windows), std::string::npos) << windows;
        // The manifest must also declare per-monitor DPI awareness, version 2.
        EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
        FreeLibrary(module);
    }
}

}  // namespace

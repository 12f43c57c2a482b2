// Our shortcuts are real shell links that the shell itself loads.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/win32/win.h"
#include "tests/common/scratch_dir.h"
#include <objbase.h>
#include <shlobj.h>

namespace plat {
namespace {

TEST(ShortcutWinTest, TheShellLoadsWhatWeSaved) {
    test_support::ScratchDir dir{test_support::Drives::Map};
    // Wine keeps a link's target in the ANSI code page, so Russian names show
    // in the arguments and the working directory only.
    ASSERT_TRUE(CreateDir(dir / "Среда"));
    ASSERT_TRUE(WriteWholeFile(dir / "Vireo.exe", "MZ"));
    const std::string link = dir / "Среда\\Vireo.lnk";
    ASSERT_TRUE(CreateShortcut(dir / "Vireo.exe", "\"D:\\Мои задания\"", dir / "Среда", link));

    const auto bytes = ReadWholeFile(link);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 4u);
    EXPECT_EQ(bytes->substr(0, 4), std::string("\x4C\0\0\0", 4));  // a shell link header

    CoInitialize(nullptr);
    IShellLinkW* sl = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&sl))));
    IPersistFile* pf = nullptr;
    ASSERT_TRUE(SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))));
    ASSERT_TRUE(SUCCEEDED(pf->Load(Cp1251ToUtf16(link).c_str(), STGM_READ)));
    wchar_t target[MAX_PATH] = {}, args[MAX_PATH] = {}, wd[MAX_PATH] = {};
    sl->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    sl->GetArguments(args, MAX_PATH);
    sl->GetWorkingDirectory(wd, MAX_PATH);
    pf->Release();
    sl->Release();

    EXPECT_EQ(CompareStringOrdinal(target, -1, Cp1251ToUtf16(dir / "Vireo.exe").c_str(), -1, TRUE), CSTR_EQUAL)
        << Utf16ToCp1251(target);
    EXPECT_EQ(std::wstring(args), Cp1251ToUtf16("\"D:\\Мои задания\""));
    EXPECT_EQ(CompareStringOrdinal(wd, -1, Cp1251ToUtf16(dir / "Среда").c_str(), -1, TRUE), CSTR_EQUAL);
}

}  // namespace
}  // namespace plat

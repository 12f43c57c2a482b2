// A stand-in for the programming environment: a window that names itself
// and the file it was started with, and shows the start of that file, so
// that the shortcuts and the association of .pas files can be seen to work.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr int kMaxShown = 64 * 1024;   // enough to see a sample; no editor

std::wstring ModulePath() {
    wchar_t buf[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    return std::wstring(buf, n);
}

// The first argument as the shell passes it (quoted or not).
std::wstring FileArgument() {
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &n);
    std::wstring file;
    for (int i = 1; i < n; ++i) file += (i > 1 ? L" " : L"") + std::wstring(argv[i]);
    LocalFree(argv);
    return file;
}

// Sample programs are CP1251 text; the edit control wants CR LF.
std::wstring FileText(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return L"(файл не открывается)";
    std::string bytes(kMaxShown, '\0');
    DWORD got = 0;
    ReadFile(h, bytes.data(), kMaxShown, &got, nullptr);
    CloseHandle(h);
    bytes.resize(got);
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(1251, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    std::wstring crlf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) crlf += L'\r';
        crlf += text[i];
    }
    return crlf;
}

HWND g_label, g_text;

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE:
            MoveWindow(g_label, 8, 8, LOWORD(lp) - 16, 40, TRUE);
            MoveWindow(g_text, 8, 52, LOWORD(lp) - 16, HIWORD(lp) - 60, TRUE);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VireoStandIn";
    RegisterClassW(&wc);

    const std::wstring file = FileArgument();
    const std::wstring caption = file.empty() ? L"Vireo" : L"Vireo - " + file;
    HWND w = CreateWindowW(wc.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640,
                           420, nullptr, nullptr, instance, nullptr);
    const std::wstring about = L"Vireo (демонстрационная замена среды программирования): " + ModulePath() +
                               L"\r\nФайл: " + (file.empty() ? L"не указан" : file);
    g_label = CreateWindowW(L"STATIC", about.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, w, nullptr, instance, nullptr);
    g_text = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", file.empty() ? L"" : FileText(file).c_str(),
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY, 0, 0, 0, 0, w,
                             nullptr, instance, nullptr);
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(g_label, WM_SETFONT, font, TRUE);
    SendMessageW(g_text, WM_SETFONT, font, TRUE);
    ShowWindow(w, show);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}

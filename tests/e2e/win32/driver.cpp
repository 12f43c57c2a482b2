// The end-to-end driver: plays a scenario against a running Windows
// program from outside, the way a user would. The scenario file is UTF-8,
// one step per line, fields separated by '|', '#' starts a comment:
//
//   wait|caption[|seconds]        a visible top-level window with this caption; it becomes current
//   waitclosed|caption            no visible window with this caption is left
//   expect|text                   a control of the current window shows exactly this text
//   read                          prints the current window's control texts
//   settext|n|text                the n-th edit (from 1) of the current window gets the text
//   click|caption                 presses the current window's button with this caption
//   mouseclick|caption            clicks with the mouse in the middle of the current
//                                 window's visible control showing this caption, once
//                                 that control is enabled and uncovered
//   key|Esc|Enter|Tab|F1..F12     a key pressed in the current window's focused control
//   answer|text|button[|title]    in the window showing a text that contains `text`
//                                 (with caption `title`), presses `button`; waits
//                                 until that window has gone
//   answerexact|text|button[|title]  the same for a window showing exactly `text`,
//                                 in which "¶" stands for a line break (CR LF)
//   screenshot|file.png[|caption] the whole screen as a PNG, or only the visible
//                                 top-level window with this caption
//   progressshot|percent|file.png the first window whose progress bar stands at
//                                 `percent` % or more, as a PNG; its program is held
//                                 still meanwhile, so that the picture shows a moment
//                                 of a phase that may last less than a second. When
//                                 the window goes before that, the step passes
//                                 without a picture and says so
//   fits                          every shown control (labels too) of the current window
//                                 lies inside its client area: nothing is cut at its edges
//   clientsize|width|height       the current window's client area measures that many
//                                 96-DPI pixels, scaled to the screen's DPI (within a pixel)
//   sleep|ms
//
// Exit code 0 when every step passed; the first failing step ends the run
// and leaves the screen in failure.png.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/win32/png_writer.h"

namespace {

std::wstring FromUtf8(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? n : 0);
    return w;
}

std::string ToUtf8(const std::wstring& w) {
    std::string s(w.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), static_cast<int>(s.size()),
                                      nullptr, nullptr);
    s.resize(n > 0 ? n : 0);
    return s;
}

std::wstring TextOf(HWND h) {
    wchar_t buf[4096];
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, &n)) return {};
    return std::wstring(buf, n);
}

std::wstring ClassOf(HWND h) {
    wchar_t buf[256];
    const int n = GetClassNameW(h, buf, 256);
    return std::wstring(buf, n > 0 ? n : 0);
}

BOOL CALLBACK CollectVisible(HWND h, LPARAM p) {
    if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

BOOL CALLBACK CollectAll(HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

std::vector<HWND> TopWindows() {
    std::vector<HWND> all;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&all));
    return all;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> all;
    EnumChildWindows(parent, CollectAll, reinterpret_cast<LPARAM>(&all));
    return all;
}

// Polls `find` every `pollMs` for up to `seconds`; null when it never succeeds.
HWND WaitFor(const std::function<HWND()>& find, double seconds, DWORD pollMs = 100) {
    for (DWORD start = GetTickCount();;) {
        if (HWND h = find()) return h;
        if (GetTickCount() - start > seconds * 1000) return nullptr;
        Sleep(pollMs);
    }
}

// A window with controls: the application's own window, which carries the
// task-bar button and may have the same title as the main form, has none.
HWND FindTop(const std::wstring& caption) {
    for (HWND h : TopWindows())
        if (TextOf(h) == caption && GetWindow(h, GW_CHILD)) return h;
    return nullptr;
}

HWND FindChild(HWND parent, const std::wstring& cls, const std::function<bool(const std::wstring&)>& textMatches) {
    for (HWND h : Children(parent))
        if ((cls.empty() || lstrcmpiW(ClassOf(h).c_str(), cls.c_str()) == 0) && textMatches(TextOf(h))) return h;
    return nullptr;
}

// Shown: a visible window, or a label's hidden window while the label is
// shown (labels are painted by their parent).
bool Shown(HWND h) {
    return IsWindowVisible(h) || (GetPropW(h, L"ZoltLabelShown") && IsWindowVisible(GetParent(h)));
}

// Controls reaching past the window's client area are cut off there. (Text
// against its own control cannot be measured from here: fonts are handles
// of the program's process.)
std::string Unfitting(HWND top) {
    RECT client;
    GetClientRect(top, &client);
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::string problems;
    for (HWND h : Children(top)) {
        RECT r;
        GetWindowRect(h, &r);
        if (Shown(h) && (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom))
            problems += ToUtf8(ClassOf(h)) + " \"" + ToUtf8(TextOf(h)) + "\" reaches outside the window; ";
    }
    return problems;
}

std::string ClientSizeAtScreenDpi(HWND top, int width, int height) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT client;
    GetClientRect(top, &client);
    const int wantW = MulDiv(width, dpi, 96), wantH = MulDiv(height, dpi, 96);
    if (std::abs(client.right - wantW) <= 1 && std::abs(client.bottom - wantH) <= 1) return "";
    return "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom) + ", not " +
           std::to_string(wantW) + "x" + std::to_string(wantH) + " at " + std::to_string(dpi) + " DPI";
}

void Press(HWND button) {
    // Posted, so that a handler that opens a modal window does not block us.
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// Moves the mouse over the middle of `h` and clicks there, as the user does:
// the input goes through the system to whatever window lies under the cursor.
// False when `h` does not come up under that point (covered, or still moving).
bool MouseClick(HWND h) {
    POINT at{};
    const bool reachable = WaitFor([&]() -> HWND {
        RECT r;
        GetWindowRect(h, &r);
        at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return IsWindowEnabled(h) && WindowFromPoint(at) == h ? h : nullptr;
    }, 10) != nullptr;
    if (!reachable) return false;
    // Every event carries the position: under Wine a pointer motion from the
    // X server may otherwise come between the move and the press.
    const int w = GetSystemMetrics(SM_CXSCREEN), ht = GetSystemMetrics(SM_CYSCREEN);
    for (const DWORD button : {0ul, static_cast<unsigned long>(MOUSEEVENTF_LEFTDOWN), static_cast<unsigned long>(MOUSEEVENTF_LEFTUP)}) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = static_cast<LONG>((at.x * 65535LL + w / 2) / (w - 1));
        in.mi.dy = static_cast<LONG>((at.y * 65535LL + ht / 2) / (ht - 1));
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
        SendInput(1, &in, sizeof in);
        Sleep(150);
    }
    return true;
}

UINT KeyCode(const std::string& name) {
    static const struct {
        const char* name;
        UINT vk;
    } keys[] = {{"Esc", VK_ESCAPE}, {"Enter", VK_RETURN}, {"Tab", VK_TAB}};
    for (const auto& k : keys)
        if (name == k.name) return k.vk;
    if (name.size() >= 2 && name[0] == 'F') return VK_F1 + std::stoi(name.substr(1)) - 1;
    return 0;
}

RECT WholeScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool Screenshot(const std::string& path, const RECT& area = WholeScreen()) {
    const int x = area.left, y = area.top, w = area.right - area.left, h = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, x, y, SRCCOPY);
    GdiFlush();
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = static_cast<uint8_t*>(bits) + row * stride + col * 3;   // BGR
            uint8_t* q = rgb.data() + (static_cast<size_t>(row) * w + col) * 3;
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return e2e::WritePng(path, w, h, rgb);
}

// A visible top-level window holding a progress bar that stands at
// `percent` % of its range or more.
HWND FindProgress(int percent) {
    for (HWND top : TopWindows())
        if (HWND bar = FindChild(top, PROGRESS_CLASSW, [](const std::wstring&) { return true; })) {
            // Without a structure to fill (none crosses processes), the range
            // comes back one limit at a time.
            const LRESULT low = SendMessageW(bar, PBM_GETRANGE, TRUE, 0);
            const LRESULT high = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
            const LRESULT position = SendMessageW(bar, PBM_GETPOS, 0, 0);
            if (high > low && (position - low) * 100 >= percent * (high - low)) return top;
        }
    return nullptr;
}

// Suspends or resumes every thread of the process that owns `window`.
void HoldProcessOf(HWND window, bool hold) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != pid) continue;
        if (HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            hold ? SuspendThread(thread) : ResumeThread(thread);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
}

bool WindowShot(const std::string& path, HWND window) {
    RECT r{};
    return GetWindowRect(window, &r) && Screenshot(path, r);
}

class Driver {
public:
    // Runs one step; an empty string means it passed.
    std::string Step(const std::vector<std::string>& f) {
        const std::string& cmd = f[0];
        auto arg = [&](size_t i) { return i < f.size() ? FromUtf8(f[i]) : std::wstring(); };
        if (cmd == "wait") {
            const double seconds = f.size() > 2 ? std::stod(f[2]) : 30;
            current_ = WaitFor([&] { return FindTop(arg(1)); }, seconds);
            return current_ ? "" : "no window \"" + f[1] + "\"";
        }
        if (cmd == "waitclosed") {
            const bool closed = WaitFor([&] { return FindTop(arg(1)) ? nullptr : GetDesktopWindow(); }, 30);
            return closed ? "" : "window \"" + f[1] + "\" still open";
        }
        if (cmd == "sleep") {
            Sleep(std::stoi(f.at(1)));
            return "";
        }
        if (cmd == "screenshot") {
            if (f.size() < 3) return Screenshot(f.at(1)) ? "" : "cannot write " + f[1];
            const HWND window = FindTop(arg(2));
            if (!window) return "no window \"" + f[2] + "\"";
            return WindowShot(f[1], window) ? "" : "cannot write " + f[1];
        }
        if (cmd == "progressshot") {
            // Polled often: the phase may be over within a few tenths of a second.
            const int percent = std::stoi(f.at(1));
            const HWND shown = WaitFor([] { return FindProgress(0); }, 60, 5);
            if (!shown) return "no window with a progress bar";
            const HWND window =
                WaitFor([&] { return IsWindowVisible(shown) ? FindProgress(percent) : GetDesktopWindow(); }, 60, 5);
            if (window == GetDesktopWindow()) {
                std::printf("  the progress window went before %d %%: no %s\n", percent, f.at(2).c_str());
                return "";
            }
            if (!window) return "no progress bar reached " + f[1] + " %";
            HoldProcessOf(window, true);
            const bool written = WindowShot(f.at(2), window);
            HoldProcessOf(window, false);
            return written ? "" : "cannot write " + f[2];
        }
        if (cmd == "answer")
            return Answer(arg(1), arg(2), arg(3), [&](const std::wstring& t) { return t.find(arg(1)) != std::wstring::npos; });
        if (cmd == "answerexact") {
            const std::wstring want = LineBreaks(arg(1));
            return Answer(arg(1), arg(2), arg(3), [&](const std::wstring& t) { return t == want; });
        }
        if (!current_ || !IsWindow(current_)) return "no current window";
        if (cmd == "read") {
            for (HWND h : Children(current_)) std::printf("  %s: %s\n", ToUtf8(ClassOf(h)).c_str(), ToUtf8(TextOf(h)).c_str());
            return "";
        }
        if (cmd == "fits") return Unfitting(current_);
        if (cmd == "clientsize") return ClientSizeAtScreenDpi(current_, std::stoi(f.at(1)), std::stoi(f.at(2)));
        if (cmd == "expect") {
            const std::wstring want = arg(1);
            HWND h = WaitFor([&] { return FindChild(current_, L"", [&](const std::wstring& t) { return t == want; }); }, 10);
            return h ? "" : "no control shows \"" + f[1] + "\"";
        }
        if (cmd == "settext") {
            int n = std::stoi(f.at(1));
            for (HWND h : Children(current_))
                if (lstrcmpiW(ClassOf(h).c_str(), L"Edit") == 0 && --n == 0) {
                    const std::wstring text = arg(2);
                    DWORD_PTR r;
                    SendMessageTimeoutW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &r);
                    return "";
                }
            return "no edit number " + f[1];
        }
        if (cmd == "click") {
            const std::wstring caption = arg(1);
            HWND b = FindChild(current_, L"Button", [&](const std::wstring& t) { return t == caption; });
            if (!b) return "no button \"" + f[1] + "\"";
            if (!IsWindowEnabled(b)) return "button \"" + f[1] + "\" is disabled";
            Press(b);
            return "";
        }
        if (cmd == "mouseclick") {
            const std::wstring caption = arg(1);
            HWND h = nullptr;
            for (HWND c : Children(current_))   // not a label's hidden text carrier
                if (IsWindowVisible(c) && TextOf(c) == caption) {
                    h = c;
                    break;
                }
            if (!h) return "no visible control \"" + f[1] + "\"";
            return MouseClick(h) ? "" : "control \"" + f[1] + "\" is not there to click (disabled or covered)";
        }
        if (cmd == "key") {
            const UINT vk = KeyCode(f.at(1));
            if (!vk) return "unknown key " + f[1];
            GUITHREADINFO gui{};
            gui.cbSize = sizeof gui;
            const DWORD thread = GetWindowThreadProcessId(current_, nullptr);
            HWND target = GetGUIThreadInfo(thread, &gui) && gui.hwndFocus ? gui.hwndFocus : current_;
            PostMessageW(target, WM_KEYDOWN, vk, 1);
            PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
            return "";
        }
        return "unknown step " + cmd;
    }

private:
    static std::wstring LineBreaks(std::wstring text) {
        for (std::wstring::size_type at; (at = text.find(L'\u00B6')) != std::wstring::npos;) text.replace(at, 1, L"\r\n");
        return text;
    }

    std::string Answer(const std::wstring& text, const std::wstring& button, const std::wstring& title,
                       const std::function<bool(const std::wstring&)>& shows) {
        HWND box = WaitFor([&]() -> HWND {
            for (HWND top : TopWindows())
                if ((title.empty() || TextOf(top) == title) && FindChild(top, L"", shows)) return top;
            return nullptr;
        }, 10);
        if (!box) return "no window shows \"" + ToUtf8(text) + "\"" + (title.empty() ? "" : " titled \"" + ToUtf8(title) + "\"");
        HWND b = FindChild(box, L"Button", [&](const std::wstring& t) { return t == button; });
        if (!b) return "the window showing \"" + ToUtf8(text) + "\" has no button \"" + ToUtf8(button) + "\"";
        Press(b);
        // The next step must not reach the box while it is going away.
        const bool closed = WaitFor([&] { return IsWindow(box) && IsWindowVisible(box) ? nullptr : box; }, 10);
        return closed ? "" : "the window showing \"" + ToUtf8(text) + "\" stays open";
    }

    HWND current_ = nullptr;
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string field; std::getline(ss, field, '|');) fields.push_back(field);
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: driver scenario.txt\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    SetProcessDPIAware();   // real pixels, as the program has them
    Driver driver;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::printf("step %d: %s\n", lineNo, line.c_str());
        std::fflush(stdout);
        const std::string error = driver.Step(Split(line));
        if (!error.empty()) {
            std::printf("FAILED at line %d: %s (screen in failure.png)\n", lineNo, error.c_str());
            Screenshot("failure.png");
            return 1;
        }
    }
    std::printf("scenario passed\n");
    return 0;
}

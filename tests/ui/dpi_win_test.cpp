// The Win32 backend lays a form out at its DPI, and anew when Windows moves
// it to a monitor of another DPI (WM_DPICHANGED), without the window's size
// drifting. Driven in-process; the unit tests' Wine has no display, only
// its null graphics driver, which keeps windows in memory.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "platform/ui/win32/peers.h"

namespace ui {
namespace {

class TSmall : public TForm {
public:
    TSmall() : TForm("Small") {
        ClientWidth = 300;
        ClientHeight = 200;
        BorderStyle = TFormBorderStyle::bsSingle;
        Position = TPosition::poDesigned;
        Button1.SetBounds(10, 20, 100, 25);
        Button1.Caption = "OK";
        Label1.SetBounds(10, 60, 200, 15);
        Label1.Caption = "Text";
    }
    TButton Button1{*this, "Button1"};
    TLabel Label1{*this, "Label1"};
};

RECT RectIn(HWND window, HWND parent) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int FontHeight(HWND h) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

void ExpectLaidOutAt(const TSmall& f, int dpi) {
    SCOPED_TRACE(testing::Message() << dpi << " DPI");
    const HWND form = win32::HwndOf(f), button = win32::HwndOf(f.Button1), label = win32::HwndOf(f.Label1);
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 300 * dpi / 96);
    EXPECT_EQ(client.bottom, 200 * dpi / 96);
    const RECT b = RectIn(button, form);
    EXPECT_EQ(b.left, 10 * dpi / 96);
    EXPECT_EQ(b.top, 20 * dpi / 96);
    EXPECT_EQ(b.right, 110 * dpi / 96);
    EXPECT_EQ(b.bottom, 45 * dpi / 96);
    EXPECT_EQ(FontHeight(button), -MulDiv(f.Button1.EffectiveFont().Height, dpi, 96));
    EXPECT_EQ(RectIn(label, form).top, 60 * dpi / 96);   // the label's text window follows it
    EXPECT_EQ(FontHeight(label), -MulDiv(f.Label1.EffectiveFont().Height, dpi, 96));
}

TEST(DpiWinTest, FormsFollowTheDpiOfTheirMonitor) {
    auto previous = SetApplication(std::make_unique<TApplication>(std::make_unique<win32::Win32Backend>()));
    {
        auto& f = Application().CreateForm<TSmall>();
        f.Show();
        Application().ProcessMessages();
        ASSERT_NE(win32::HwndOf(f), nullptr);
        ExpectLaidOutAt(f, win32::SystemDpi());

        // Windows suggests where the form goes on the other monitor.
        RECT suggested{400, 200, 1000, 640};
        SendMessageW(win32::HwndOf(f), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
        ExpectLaidOutAt(f, 192);
        EXPECT_EQ((TRect{f.Left, f.Top, f.ClientWidth, f.ClientHeight}), (TRect{200, 100, 300, 200}));
    }
    SetApplication(std::move(previous));
}

}  // namespace
}  // namespace ui

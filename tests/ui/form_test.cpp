// The form model: keys, focus entering pages, layout, and user input.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/headless_gtest.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;

// A page-flow form in the manner of the setup window.
class TPages : public TForm {
public:
    TPages() : TForm("Pages") {
        ClientWidth = 606;
        ClientHeight = 330;
        KeyPreview = true;
        Position = TPosition::poScreenCenter;
        Panel8.Height = 41;
        Panel8.Align = TAlign::alBottom;
        PageControl1.Align = TAlign::alClient;
        TabSheet3.TabVisible = false;
        Exit.SetBounds(500, 8, 90, 25);
        Exit.Anchors = akTop | akRight;
        Exit.OnClick = [this] { Close(); };
        About.SetBounds(8, 8, 180, 25);
        About.Flat = true;
        About.OnClick = [this] { log.push_back("AboutClick"); };
        Edit6.ReadOnly = true;
        Edit6.SetBounds(16, 40, 440, 22);
        Button13.SetBounds(466, 38, 120, 26);
        Button14.SetBounds(466, 98, 120, 26);
        Button13.OnClick = [this] { log.push_back("Button13Click"); };
        TabSheet3.OnEnter = [this] { log.push_back("TabSheet3Enter"); };
        TabSheet3.OnExit = [this] { log.push_back("TabSheet3Exit"); };
        OnKeyDown = [this](TKey& key, TShiftState) { FormKeyDown(key); };
    }
    TPageControl PageControl1{*this, "PageControl1"};
    TTabSheet TabSheet3{PageControl1, "TabSheet3"};
    TButton Button14{TabSheet3, "Button14"};   // declared first, laid out last
    TEdit Edit6{TabSheet3, "Edit6"};
    TButton Button13{TabSheet3, "Button13"};
    TPanel Panel8{*this, "Panel8"};
    TButton Exit{Panel8, "Button26"};
    TButton About{Panel8, "Button1"};
    std::vector<std::string> log;

    void FormKeyDown(TKey& key) {
        if (key == vkF5 && Button13.Showing() && Button13.Enabled) {
            Button13.Click();
            key = 0;
        } else if (key == vkEscape) {
            Close();
            key = 0;
        }
    }
};

class Forms : public HeadlessTest {};

TEST_F(Forms, FocusSetBeforeShowingEntersThePageWhenTheFormAppears) {
    auto& f = Application().CreateForm<TPages>();
    f.Button13.SetFocus();            // as a creation step does, window still hidden
    EXPECT_TRUE(f.log.empty());
    f.Show();
    EXPECT_EQ(f.log, std::vector<std::string>{"TabSheet3Enter"});
    EXPECT_TRUE(f.Button13.Focused());

    ui.Click(f.Exit);                 // focus leaves the page for the bottom panel
    EXPECT_EQ(f.log, (std::vector<std::string>{"TabSheet3Enter", "TabSheet3Exit"}));
}

TEST_F(Forms, PageEventsFireOnlyWhenTheUserMovesTheFocusAcrossItsBorder) {
    auto& f = Application().CreateForm<TPages>();
    f.Button13.SetFocus();
    f.Show();
    f.log.clear();
    // A flat button presses without taking the focus.
    ui.Click(f.About);
    EXPECT_TRUE(f.Button13.Focused());
    EXPECT_EQ(f.log, std::vector<std::string>{"AboutClick"});
    ui.Click(f.Edit6);   // a click on another control of the page crosses nothing
    EXPECT_TRUE(f.Edit6.Focused());
    // Leaving the window and coming back to the same control crosses nothing.
    f.Hide();
    f.Show();
    EXPECT_TRUE(f.Edit6.Focused());
    EXPECT_EQ(f.log, std::vector<std::string>{"AboutClick"});

    // Tab goes as the layout reads and passes the flat button by.
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        ui.Key(f, vkTab);
        visited.push_back(f.FocusedControl()->Name);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Button13", "Button14", "Button26", "Edit6"}));
    EXPECT_EQ(f.log, (std::vector<std::string>{"AboutClick", "TabSheet3Exit", "TabSheet3Enter"}));
    ui.Key(f, vkTab, ssShift);
    EXPECT_TRUE(f.Exit.Focused());
    EXPECT_EQ(f.log.back(), "TabSheet3Exit");
}

TEST_F(Forms, KeyPreviewSeesFKeysAndEscBeforeTheControls) {
    auto& f = Application().CreateForm<TPages>();
    f.Show();
    ui.Key(f, vkF5);
    EXPECT_EQ(f.log.back(), "Button13Click");
    f.Button13.Enabled = false;
    ui.Key(f, vkF5);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Button13Click"), 1);
    ui.Key(f, vkEscape);
    EXPECT_FALSE(f.Visible);
    EXPECT_TRUE(Application().Terminated());   // it was the main form
}

TEST_F(Forms, DockedAndAnchoredControlsFollowTheClientSize) {
    auto& f = Application().CreateForm<TPages>();
    f.Show();
    EXPECT_EQ(f.Panel8.BoundsRect(), (TRect{0, 289, 606, 41}));
    EXPECT_EQ(f.PageControl1.BoundsRect(), (TRect{0, 0, 606, 289}));
    EXPECT_EQ(f.TabSheet3.BoundsRect(), (TRect{0, 0, 606, 289}));   // no visible tabs
    f.Resized(706, 400);
    EXPECT_EQ(f.Panel8.BoundsRect(), (TRect{0, 359, 706, 41}));
    EXPECT_EQ(f.Exit.Left, 600);
    // Centred in the screen by its outer size.
    auto& g = Application().CreateForm<TPages>();
    g.Show();
    const TRect screen = Application().backend().Screen();
    EXPECT_EQ(g.Left, (screen.Width - g.OuterWidth()) / 2);
}

// At a high DPI a small screen holds fewer 96-DPI pixels than a window has.
TEST_F(Forms, AWindowLargerThanTheScreenFitsOrStartsAtItsCorner) {
    auto& f = Application().CreateForm<TPages>();
    f.MinWidth = 300;
    f.Show();
    const int frameWidth = f.OuterWidth() - f.ClientWidth, frameHeight = f.OuterHeight() - f.ClientHeight;
    const struct {
        TRect area;
        TFormBorderStyle border;
        TRect expected;   // left, top, client width, client height
    } cases[] = {
        {{100, 50, 1000, 700}, TFormBorderStyle::bsSizeable,
         {100 + (1000 - 606 - frameWidth) / 2, 50 + (700 - 330 - frameHeight) / 2, 606, 330}},
        {{0, 0, 500, 300}, TFormBorderStyle::bsSizeable, {0, 0, 500 - frameWidth, 300 - frameHeight}},
        {{0, 0, 200, 300}, TFormBorderStyle::bsSizeable, {0, 0, 300 - frameWidth, 300 - frameHeight}},   // MinWidth
        {{10, 20, 500, 300}, TFormBorderStyle::bsSingle, {10, 20, 606, 330}},
    };
    for (const auto& c : cases) {
        f.BorderStyle = c.border;
        f.Resized(606, 330);
        f.CenterIn(c.area);
        EXPECT_EQ((TRect{f.Left, f.Top, f.ClientWidth, f.ClientHeight}), c.expected)
            << c.area.Width << "x" << c.area.Height;
    }
    EXPECT_EQ(f.Panel8.Top, f.ClientHeight - 41);   // the layout followed the last fit
}

TEST(FormInput, InputToHiddenOrReadOnlyControlsIsAScriptError) {
    Headless ui;
    auto& f = Application().CreateForm<TPages>();
    f.Show();
    f.Button13.Visible = false;
    EXPECT_THROW(ui.Click(f.Button13), ScriptFailure);
    EXPECT_THROW(ui.Type(f.Edit6, "x"), ScriptFailure);   // read-only
    f.Button13.Visible = true;
    f.Button13.Click();   // a handler's own Click runs as well
    EXPECT_EQ(f.log.back(), "Button13Click");
    EXPECT_EQ(ui.Failures().size(), 2u);
}

TEST(EditInput, TypingIsCutToMaxLengthAndFiresChange) {
    Headless ui;
    class TOwner : public TForm {
    public:
        TOwner() : TForm("Owner") {
            Edit1.MaxLength = 5;
            Edit1.OnChange = [this] { Ok.Enabled = !Edit1.Text.empty(); };
            Ok.Enabled = false;
            Ok.Default = true;
            Ok.ModalResult = mrOk;
        }
        TEdit Edit1{*this, "Edit1"};
        TButton Ok{*this, "Ok"};
    };
    auto& f = Application().CreateForm<TOwner>();
    f.Show();
    ui.Key(f, vkReturn);   // disabled default button: nothing
    EXPECT_EQ(f.ModalResult, mrNone);
    ui.Type(f.Edit1, "  Пётр Иванов");
    EXPECT_EQ(f.Edit1.Text, "  Пёт");
    EXPECT_TRUE(f.Ok.Enabled);
    ui.Key(f, vkReturn);
    EXPECT_EQ(f.ModalResult, mrOk);
}

}  // namespace

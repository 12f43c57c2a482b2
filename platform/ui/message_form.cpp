/*
 * Builds the form shown for a message box: an optional icon at the top left, the box's text beside
 * it (wrapped once it grows past a width limit), and a centred row with one button for each of the
 * box's buttons. The constructor measures the text first, then sizes the client area so that the
 * text, icon and buttons all fit. The first button is the default, and any button whose result
 * equals the box's escape result is a cancel button. A close that leaves the result at mrCancel
 * reports that same escape result.
 */
#include "platform/ui/message_form.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace ui {
namespace {

constexpr int kMargin = 12, kIconSize = 32, kGap = 6, kButtonW = 75, kButtonH = 23;
// Longer lines wrap, so that a box stays well inside the screen.
constexpr int kMaxTextWidth = 480;

TStockIcon IconOf(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return TStockIcon::Warning;
        case TMsgDlgType::mtError: return TStockIcon::Error;
        case TMsgDlgType::mtConfirmation: return TStockIcon::Question;
        default: return TStockIcon::Information;
    }
}

}  // namespace

TMessageForm::TMessageForm(const TMessageBox& box) : TForm("MessageForm"), escapeResult_(box.escapeResult) {
    Caption = box.title;
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = biSystemMenu;
    Position = TPosition::poScreenCenter;
    KeyPreview = false;

    const bool plain = box.type == TMsgDlgType::mtCustom;
    const int iconSize = plain ? 0 : kIconSize;
    Image.Visible = !plain;
    Image.Icon = IconOf(box.type);
    Image.SetBounds(kMargin, kMargin, kIconSize, kIconSize);
    Message.Caption = box.text;
    Message.FitText();
    if (Message.Width > kMaxTextWidth) {
        Message.AutoSize = false;
        Message.WordWrap = true;
        Message.Width = kMaxTextWidth;
        Message.Height = Application().backend().WrappedHeight(Message.EffectiveFont(), box.text, kMaxTextWidth);
    }
    const int textLeft = plain ? kMargin : kMargin + kIconSize + kMargin;
    Message.Left = textLeft;
    // A text shorter than the icon is centred on it: a 13-pixel line beside the 32-pixel icon
    // starts at 12 + (32 - 13) / 2 = 21. A taller text, or a plain box where iconSize is 0, starts
    // at the margin.
    Message.Top = kMargin + std::max(0, (iconSize - Message.Height) / 2);

    const int n = static_cast<int>(box.buttons.size());
    // With no buttons n is 0 and rowWidth is -6, so the other two terms of the width's max decide.
    const int rowWidth = n * kButtonW + (n - 1) * kGap;
    ClientWidth = std::max({textLeft + Message.Width + kMargin, rowWidth + 2 * kMargin, 200});
    // The buttons sit below whichever is lower, the text or the icon, with a margin and 4 extra
    // pixels between.
    const int rowTop = std::max(Message.Top + Message.Height, kMargin + iconSize) + kMargin + 4;
    ClientHeight = rowTop + kButtonH + kMargin;

    // Two buttons take 2 * 75 + 6 = 156 pixels, so in a form 200 wide they start at (200 - 156) /
    // 2 = 22.
    int left = (ClientWidth - rowWidth) / 2;
    for (int i = 0; i < n; ++i) {
        const TMsgButton& b = box.buttons[i];
        auto button = std::make_unique<TButton>(*this, "Button" + std::to_string(i + 1));
        button->Caption = b.caption;
        button->ModalResult = b.result;
        button->Default = i == 0;
        button->Cancel = b.result == box.escapeResult;
        button->SetBounds(left, rowTop, kButtonW, kButtonH);
        left += kButtonW + kGap;
        Buttons.push_back(std::move(button));
    }
    ActiveControl = Buttons.empty() ? nullptr : Buttons.front().get();
    // The close box answers like Esc.
    OnCloseQuery = [this](bool&) {
        // Any result other than mrCancel, such as one set by a button, is left as it is.
        if (ModalResult == mrCancel) ModalResult = escapeResult_;
    };
}

}  // namespace ui

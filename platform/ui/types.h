// Plain value types of the window model: colours, fonts, results, keys.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

// 0x00BBGGRR like a Windows COLORREF; clDefault means "the system's colour".
using TColor = uint32_t;
constexpr TColor Rgb(int r, int g, int b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr TColor clDefault = 0xFF000000;
constexpr TColor clBlack = Rgb(0, 0, 0);
constexpr TColor clRed = Rgb(255, 0, 0);
constexpr TColor clGray = Rgb(128, 128, 128);
constexpr TColor clWhite = Rgb(255, 255, 255);
constexpr TColor clWindowText = clDefault;

// A font as the controls hold it. Empty name, zero height and clDefault
// inherit from the parent control, so a panel's font reaches its children.
struct TFont {
    std::string Name;
    int Height = 0;       // character height in pixels
    bool Bold = false;
    bool Italic = false;
    TColor Color = clDefault;
    bool operator==(const TFont&) const = default;
};

// The font a form starts with.
inline TFont DefaultFont() { return {"Tahoma", 11, false, false, clWindowText}; }

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TRect&) const = default;
};

// Results of modal forms and message boxes (the numbers Windows uses).
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// Virtual-key codes of the keys the forms react to.
using TKey = uint16_t;
constexpr TKey vkReturn = 0x0D;
constexpr TKey vkEscape = 0x1B;
constexpr TKey vkTab = 0x09;
constexpr TKey vkF1 = 0x70;
constexpr TKey vkF2 = 0x71;
constexpr TKey vkF3 = 0x72;
constexpr TKey vkF4 = 0x73;
constexpr TKey vkF5 = 0x74;
constexpr TKey vkF6 = 0x75;
constexpr TKey vkF7 = 0x76;
constexpr TKey vkF8 = 0x77;

enum TShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = uint8_t;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchor : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

}  // namespace ui

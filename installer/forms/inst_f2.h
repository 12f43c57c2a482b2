// The text viewer: the package's description or licence agreement, its
// hard-wrapped paragraphs joined so the word wrap lays them out.
#pragma once
#include <string>

#include "platform/ui/form.h"

namespace installer {

enum class TextKind { Description = 1, License = 2 };

class TInstF2 : public ui::TForm {
public:
    // `startDir` holds the texts; `kindGenitive` names the product in the caption.
    TInstF2(std::string startDir, std::string kindGenitive);

    ui::TPanel Panel1{*this, "Panel1"};
    ui::TButton Button1{Panel1, "Button1"};
    ui::TMemo Memo1{*this, "Memo1"};

    // Shows the text modally; a missing file shows nothing.
    void ShowText(TextKind kind);

    void FormShow();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);

private:
    std::string startDir_;
    std::string kindGenitive_;
};

}  // namespace installer

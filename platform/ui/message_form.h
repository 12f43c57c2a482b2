// The form a window system without suitable boxes of its own shows for a
// message box: icon, text, and the buttons with their captions.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace ui {

class TMessageForm : public TForm {
public:
    explicit TMessageForm(const TMessageBox& box);
    TIconImage Image{*this, "Image"};
    TLabel Message{*this, "Message"};
    std::vector<std::unique_ptr<TButton>> Buttons;

private:
    TModalResult escapeResult_;
};

}  // namespace ui

// The window layer: forms, controls, the application object and dialogs.
//
// A window is a class deriving from TForm, with its controls as members
// (each constructed with its parent and its name) and its handlers as member
// functions wired to the events in the constructor:
//
//   class TForm4 : public ui::TForm {
//   public:
//       TForm4() : TForm("Form4") {
//           Caption = "Создание файла результатов";
//           ClientWidth = 360; ClientHeight = 120;
//           BorderStyle = ui::TFormBorderStyle::bsDialog;
//           Position = ui::TPosition::poScreenCenter;
//           Edit1.SetBounds(8, 40, 344, 21); Edit1.MaxLength = 25;
//           Edit1.OnChange = [this] { Edit1Change(); };
//           Button1.Caption = "OK"; Button1.Default = true; Button1.ModalResult = ui::mrOk;
//       }
//       ui::TEdit Edit1{*this, "Edit1"};
//       ui::TPanel Panel1{*this, "Panel1"};
//       ui::TButton Button1{Panel1, "Button1"};
//       void Edit1Change() { Button1.Enabled = !Edit1.Text.empty(); }
//   };
//
// Properties are plain data (Caption, Text, Left/Top/Width/Height, Font,
// Color, Visible, Enabled, Default, Cancel, ModalResult, MaxLength...). A
// handler changes them and the backend shows the outcome when the handler
// returns or at ProcessMessages; setting a property never fires an event.
// Layout: Align docks a control to an edge of its parent (alClient fills the
// rest, in declaration order); Anchors keep distances when the parent's size
// changes after the form's first layout.
//
// The application (ui::Application()) owns forms made by CreateForm<T>()
// (the first one is the main form; OnCreate runs there), runs the loop
// (Run), ProcessMessages, Terminate (ends every loop, modal ones too,
// without the main form's close question) and ShowModal;
// SetApplication(nullptr) releases it with all its windows. OnActivate runs
// each time a form becomes the active one, also when a box over it closes.
// Focus: SetFocus; a mouse click focuses what it lands on, except flat
// buttons, which (like the class library's speed buttons) never take the
// focus; Tab and Shift+Tab go through the focusable controls in the order
// the layout reads (rows from the top, each from the left). A page or
// panel's OnEnter/OnExit fire when the focus moves across its border inside
// the form, also when a form is first shown and its ActiveControl gets the
// focus; another window taking the focus for a while crosses no border.
// Keys: with KeyPreview the form's OnKeyDown sees Esc, Enter, F-keys first
// and may zero the key; then Enter presses the focused or default button and
// Esc the cancel button. An exception escaping a handler run by the loop is
// shown in an error box and the loop goes on.
//
// Dialogs (dialogs.h): MessageDlg(text, kind, buttons) with the fixed titles
// and Russian button captions, SelectDirectory ("Выбор каталога"),
// PromptForFileName. Tests run the same forms headless (headless.h,
// headless_gtest.h): they script answers, press controls, read them back.
#pragma once

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/types.h"

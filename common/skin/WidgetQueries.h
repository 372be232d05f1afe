#pragma once

#include <optional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "common/skin/SkinMessage.h"

class wxWindow;

namespace common::skin {

// The questions a painter asks of a skinned control, answered from its GTK widget (and from
// the wx window that owns it, where there is one). GUI thread only.

// The widget's size and its top-left corner on the screen; none while it is not realised.
std::optional<wxRect> windowRect(WindowHandle window);
// Schedules a repaint of the whole widget.
void invalidateWindow(WindowHandle window);
// The wx window whose handle the widget is; null for a widget that wx does not own.
wxWindow* findWxWindow(WindowHandle window);
// Remembers the wx window of a widget (the traverser does it when it skins the window).
void rememberWxWindow(WindowHandle window, wxWindow* owner);
// The control's text: the wx window's label, else the GTK button's, label's, frame's or menu
// item's text without GTK's mnemonic marks.
wxString widgetText(WindowHandle window);
// The text with GTK's mnemonic marks taken out ("_" before a letter; "__" is one "_").
wxString withoutMnemonics(const wxString& text);

// The state bits of a button as the painters read them.
enum EButtonState : unsigned {
    kButtonChecked = 1u << 0,  // a toggle, check or radio button that is down or checked
    kButtonPushed = 1u << 2,   // held down by the pointer or the keyboard
};
unsigned buttonState(WindowHandle window);

}  // namespace common::skin

#pragma once
// The message boxes of the graphics components, shown the way the program that hosts them
// shows its own: a reference-counted provider the host hands to the module.

#include <wx/string.h>

#include "vanto/core/IBase.h"

class wxWindow;

namespace graphics {

class IShowMessageProvider : public virtual vanto::IBase {
public:
    // Shows the text over the parent with the wx message-box style (wxYES_NO, wxICON_..., ...)
    // and answers the wx id of the button pressed (wxID_YES, wxID_OK, ...). GUI thread.
    virtual int showMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                            long style) = 0;
};

}  // namespace graphics

#pragma once
// What the mobile-device backup asks of the application that hosts it.

#include <wx/string.h>

class wxWindow;

namespace backupsyncerlib {

// The host application of the mobile-device backup. Destroying it through this interface is
// allowed. GUI thread only.
class IWizard {
public:
    virtual ~IWizard() = default;
    virtual void updateButtons() = 0;
    virtual void enableNext(bool enable) = 0;
    virtual void enableBack(bool enable) = 0;
    virtual int messageBox(wxWindow* parent, const wxString& message, const wxString& caption,
                           long style) = 0;
};

}  // namespace backupsyncerlib

#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>

namespace common::dialog::wx {

// The web-browser dialog's layout: a title panel in the grey-text colour for a caller's title
// window (20 pixels high, its own vertical sizer), the panel the browser fills, and the Close
// button at the right, whose click reaches onCloseClick (by default the event goes on). The
// dialog is centred on the screen. The controls are the dialog's children, owned by wx. GUI
// thread only.
class CWebbrowserDialogBase : public wxDialog {
public:
    CWebbrowserDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& pos, const wxSize& size, long style);
    ~CWebbrowserDialogBase() override;

protected:
    virtual void onCloseClick(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_titlePanel;
    wxPanel* m_browserPanel;
    wxButton* m_closeButton;

private:
    void forwardCloseClick(wxCommandEvent& event) { onCloseClick(event); }
};

}  // namespace common::dialog::wx

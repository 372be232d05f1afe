#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace common::dialog::wx {

// The about box's layout: a header picture, a title panel with a small picture, the bold title
// and the description, a scrolled credits window with a vertical sizer between two lines, and a
// Close button whose click reaches onClose (by default the event goes on). The controls are the
// dialog's children, owned by wx. GUI thread only.
class CAboutDialogBase : public wxDialog {
public:
    CAboutDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style);
    ~CAboutDialogBase() override;

protected:
    virtual void onClose(wxCommandEvent& event) { event.Skip(); }

    wxStaticBitmap* m_headerBitmap;
    wxPanel* m_titlePanel;
    wxStaticBitmap* m_logoBitmap;
    wxStaticText* m_titleText;
    wxStaticText* m_subtitleText;
    wxStaticLine* m_topLine;
    wxScrolledWindow* m_creditsWindow;
    wxStaticLine* m_bottomLine;
    wxPanel* m_buttonPanel;
    wxButton* m_closeButton;

private:
    void forwardClose(wxCommandEvent& event) { onClose(event); }
};

}  // namespace common::dialog::wx

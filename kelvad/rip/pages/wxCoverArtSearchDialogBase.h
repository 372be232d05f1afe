#pragma once
// The form of the cover-art search dialog.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Creates the cover search's controls, lays them out and binds their events to the overridable
// handlers below, whose own versions only pass the events on; the derived dialog fills the
// title and picture panels and acts on the events. Top to bottom: the title panel; the search
// field with the Search button (the default button); a line; the result list (one column,
// single selection) beside the picture panel (at least 250 × 250) above the resolution and
// size captions (bold) with their values; a line; Help, then OK and Cancel at the right. The
// destructor unbinds every handler. GUI thread only.
class CwxCoverArtSearchDialogBase : public wxDialog {
public:
    CwxCoverArtSearchDialogBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                const wxString& title = wxString(),
                                const wxPoint& position = wxDefaultPosition,
                                const wxSize& size = wxSize(741, 460),
                                long style = wxDEFAULT_DIALOG_STYLE);
    ~CwxCoverArtSearchDialogBase() override;

protected:
    virtual void onSearchClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onResultSelected(wxListEvent& event) { event.Skip(); }
    virtual void onHelpClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onOkClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancelClick(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_titlePanel = nullptr;
    wxTextCtrl* m_searchField = nullptr;
    wxButton* m_searchButton = nullptr;
    wxStaticLine* m_upperLine = nullptr;
    wxListCtrl* m_resultList = nullptr;
    wxPanel* m_picturePanel = nullptr;
    wxStaticText* m_resolutionCaption = nullptr;
    wxStaticText* m_resolutionValue = nullptr;
    wxStaticText* m_sizeCaption = nullptr;
    wxStaticText* m_sizeValue = nullptr;
    wxStaticLine* m_lowerLine = nullptr;
    wxButton* m_helpButton = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;

private:
    void searchClick(wxCommandEvent& event) { onSearchClick(event); }
    void resultSelected(wxListEvent& event) { onResultSelected(event); }
    void helpClick(wxCommandEvent& event) { onHelpClick(event); }
    void okClick(wxCommandEvent& event) { onOkClick(event); }
    void cancelClick(wxCommandEvent& event) { onCancelClick(event); }
    // Binds (true) or unbinds every handler.
    void connect(bool bind);
};

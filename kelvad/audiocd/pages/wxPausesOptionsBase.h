#pragma once
// The form of the pause dialog of the audio-CD compilation.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statline.h>

// Creates the pause dialog's controls, lays them out and binds their events to the overridable
// handlers below, whose own versions only pass the events on; the derived dialog sets the keyed
// texts, fills the grid and acts on the events. Top to bottom in the main panel: the header
// panel (for the title strip), the three pause choices (the standard one selected, the
// individual one with the id kIndividualId), the pause grid (titles and pauses, at least 400
// pixels high), a line and the Help, OK and Cancel buttons. The dialog is 700 pixels wide. The
// controls are child windows of the dialog; the destructor unbinds every handler. GUI thread
// only.
class CwxPausesOptionsBase : public wxDialog {
public:
    // The id of the individual choice: the pause-mode handler shows the grid for it.
    static constexpr wxWindowID kIndividualId = 1000;

    CwxPausesOptionsBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                         const wxString& title = wxString(),
                         const wxPoint& position = wxDefaultPosition,
                         const wxSize& size = wxSize(700, -1), long style = wxDEFAULT_DIALOG_STYLE);
    ~CwxPausesOptionsBase() override;

protected:
    // A selection of any of the three choices.
    virtual void OnPauseModeChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHelp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_mainPanel = nullptr;
    wxPanel* m_headerPanel = nullptr;
    wxRadioButton* m_standardPause = nullptr;
    wxRadioButton* m_noPause = nullptr;
    wxRadioButton* m_individualPause = nullptr;
    wxGrid* m_pauseGrid = nullptr;
    wxStaticLine* m_separator = nullptr;
    wxButton* m_helpButton = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;

private:
    // The handlers' entry points (the virtual handlers are called from here).
    void pauseModeChanged(wxCommandEvent& event) { OnPauseModeChanged(event); }
    void help(wxCommandEvent& event) { OnHelp(event); }
    void ok(wxCommandEvent& event) { OnOK(event); }
    void cancel(wxCommandEvent& event) { OnCancel(event); }
};

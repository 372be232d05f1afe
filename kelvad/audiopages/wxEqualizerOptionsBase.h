#pragma once
// The form of the per-track equalizer dialog.

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// Creates the equalizer dialog's controls, lays them out and binds their events to the
// overridable handlers below; the derived dialog fills the track list and the preset choice,
// puts the preview player into the preview panel and acts on the events. The form's own
// handlers pass the events on, except Cancel, which ends the modal loop with wxID_CANCEL.
// Top to bottom: the header panel (for the title strip), the track list (report view), the
// "Equalizer:" label with the preset choice, the preview panel (at least 125 pixels high at
// 96 DPI), a line and the Help, OK and Cancel buttons. Its minimum size is 800 x 550 at 96 DPI.
// The controls are child windows of the dialog; the destructor unbinds every handler. GUI
// thread only.
class CwxEqualizerOptionsBase : public wxDialog {
public:
    CwxEqualizerOptionsBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                            const wxString& title = wxString(),
                            const wxPoint& position = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize,
                            long style = wxDEFAULT_DIALOG_STYLE);
    ~CwxEqualizerOptionsBase() override;

protected:
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    // A row activated by a double click (or Enter) in the track list.
    virtual void OnTrackDoubleClick(wxListEvent& event) { event.Skip(); }
    virtual void OnTrackDeselected(wxListEvent& event) { event.Skip(); }
    virtual void OnTrackSelected(wxListEvent& event) { event.Skip(); }
    virtual void OnPresetChosen(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdatePresetChoice(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnHelp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event);

    wxPanel* m_headerPanel = nullptr;
    wxListCtrl* m_trackList = nullptr;
    wxStaticText* m_presetLabel = nullptr;
    wxChoice* m_presetChoice = nullptr;
    wxPanel* m_previewPanel = nullptr;
    wxStaticLine* m_separator = nullptr;
    wxButton* m_helpButton = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;

private:
    // The handlers' entry points (the virtual handlers are called from here).
    void initDialog(wxInitDialogEvent& event) { OnInitDialog(event); }
    void trackActivated(wxListEvent& event) { OnTrackDoubleClick(event); }
    void trackDeselected(wxListEvent& event) { OnTrackDeselected(event); }
    void trackSelected(wxListEvent& event) { OnTrackSelected(event); }
    void presetChosen(wxCommandEvent& event) { OnPresetChosen(event); }
    void updatePresetChoice(wxUpdateUIEvent& event) { OnUpdatePresetChoice(event); }
    void help(wxCommandEvent& event) { OnHelp(event); }
    void ok(wxCommandEvent& event) { OnOK(event); }
    void cancel(wxCommandEvent& event) { OnCancel(event); }
};

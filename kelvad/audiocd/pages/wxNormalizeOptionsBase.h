#pragma once
// The form of the normalisation dialog of the audio-CD compilation.

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// Creates the normalisation dialog's controls, lays them out and binds their events to the
// overridable handlers below, whose own versions only pass the events on; the derived dialog
// adds the title strip and acts on the events. Top to bottom: the header panel, the normalize
// check box (on), indented below it the automatic check box, the volume slider (72 to 92 dB, at
// 89) with the reset button and the row of the lower mark, the current volume (bold) and the
// upper mark; a line and the Help, OK and Cancel buttons. At least 548 pixels wide. The
// controls are child windows of the dialog; the destructor unbinds every handler. GUI thread
// only.
class CwxNormalizeOptionsBase : public wxDialog {
public:
    static constexpr int kMinVolume = 72;
    static constexpr int kMaxVolume = 92;
    static constexpr int kDefaultVolume = 89;

    CwxNormalizeOptionsBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                            const wxString& title = wxString(),
                            const wxPoint& position = wxDefaultPosition,
                            const wxSize& size = wxSize(548, -1),
                            long style = wxDEFAULT_DIALOG_STYLE);
    ~CwxNormalizeOptionsBase() override;

protected:
    virtual void OnAutomaticClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateAutomatic(wxUpdateUIEvent& event) { event.Skip(); }
    // Every scroll event of the slider.
    virtual void OnVolumeScroll(wxScrollEvent& event) { event.Skip(); }
    // The slider, the reset button and the three volume texts.
    virtual void OnUpdateVolume(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnReset(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHelp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_headerPanel = nullptr;
    wxCheckBox* m_normalize = nullptr;
    wxCheckBox* m_automatic = nullptr;
    wxSlider* m_volume = nullptr;
    wxButton* m_resetButton = nullptr;
    wxStaticText* m_lowerMark = nullptr;
    wxStaticText* m_currentVolume = nullptr;
    wxStaticText* m_upperMark = nullptr;
    wxStaticLine* m_separator = nullptr;
    wxButton* m_helpButton = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;

private:
    // The handlers' entry points (the virtual handlers are called from here).
    void automaticClicked(wxCommandEvent& event) { OnAutomaticClicked(event); }
    void updateAutomatic(wxUpdateUIEvent& event) { OnUpdateAutomatic(event); }
    void volumeScroll(wxScrollEvent& event) { OnVolumeScroll(event); }
    void updateVolume(wxUpdateUIEvent& event) { OnUpdateVolume(event); }
    void reset(wxCommandEvent& event) { OnReset(event); }
    void help(wxCommandEvent& event) { OnHelp(event); }
    void ok(wxCommandEvent& event) { OnOK(event); }
    void cancel(wxCommandEvent& event) { OnCancel(event); }
    // Binds (true) or unbinds every handler.
    void connect(bool bind);
};

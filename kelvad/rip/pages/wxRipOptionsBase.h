#pragma once
// The form of the rip options dialog.

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// Creates the rip options dialog's controls, lays them out and binds their events to the
// overridable handlers below, whose own versions only pass the events on. Top to bottom: the
// title panel, the profile row (bold label), a line, the rows read speed, bitrate, sample
// rate, channels and quality (a slider 1 to 10 between "Low" and "High"), the playlist row, a
// line and OK and Cancel. At least 300 pixels wide. The destructor unbinds every handler. GUI
// thread only.
class CwxRipOptionsBase : public wxDialog {
public:
    CwxRipOptionsBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                      const wxString& title = wxString(),
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxSize(313, -1), long style = wxDEFAULT_DIALOG_STYLE);
    ~CwxRipOptionsBase() override;

protected:
    virtual void OnProfileChoice(wxCommandEvent& event) { event.Skip(); }
    // A bitrate, sample rate or channels item chosen.
    virtual void OnSettingChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnQualityScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnCreatePlaylistClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCreatePlaylistUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnPlaylistTypeChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOKClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancelClick(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_panelTitle = nullptr;
    wxStaticText* m_staticProfile = nullptr;
    wxChoice* m_choiceProfile = nullptr;
    wxStaticText* m_staticReadSpeed = nullptr;
    wxChoice* m_choiceReadSpeed = nullptr;
    wxStaticText* m_staticBitrate = nullptr;
    wxChoice* m_choiceBitrate = nullptr;
    wxStaticText* m_staticSampleRate = nullptr;
    wxChoice* m_choiceSampleRate = nullptr;
    wxStaticText* m_staticChannels = nullptr;
    wxChoice* m_choiceChannels = nullptr;
    wxStaticText* m_staticQuality = nullptr;
    wxPanel* m_panelQuality = nullptr;
    wxSlider* m_sliderQuality = nullptr;
    wxCheckBox* m_checkCreatePlaylist = nullptr;
    wxChoice* m_choicePlaylistType = nullptr;
    wxButton* m_buttonOK = nullptr;
    wxButton* m_buttonCancel = nullptr;

private:
    void profileChoice(wxCommandEvent& event) { OnProfileChoice(event); }
    void settingChoice(wxCommandEvent& event) { OnSettingChoice(event); }
    void qualityScroll(wxScrollEvent& event) { OnQualityScroll(event); }
    void createPlaylistClick(wxCommandEvent& event) { OnCreatePlaylistClick(event); }
    void createPlaylistUpdateUI(wxUpdateUIEvent& event) { OnCreatePlaylistUpdateUI(event); }
    void playlistTypeChoice(wxCommandEvent& event) { OnPlaylistTypeChoice(event); }
    void okClick(wxCommandEvent& event) { OnOKClick(event); }
    void cancelClick(wxCommandEvent& event) { OnCancelClick(event); }
    // Binds (true) or unbinds every handler.
    void connect(bool bind);
};

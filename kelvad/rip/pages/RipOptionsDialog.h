#pragma once
// The rip options dialog: quality profiles for the output format, the drive's read speed, the
// encoder settings and, with the playlist feature, the playlist type.

#include <cstdint>
#include <string>

#include <wx/clntdata.h>

#include "kelvad/rip/pages/wxRipOptionsBase.h"

class CKelvadApp;
class CRipAudioContext;
class CTWTitleWindow;

// Adapts its rows and profiles to the effective output format of the rip settings (the page
// chooses the format) and opens with the first quality profile applied. OK stores the shown
// values of the rows that are shown and saves the settings; Cancel and the close box store
// nothing. The quality slider shows the stored fraction times 10 (1 ... 10); OK stores its
// position / 10.
//
// The lists own their items' client data (deleted with the lists). The caller constructs
// it, calls ShowCentred once and destroys it. GUI thread only.
class CRipOptionsDialog : public CwxRipOptionsBase {
public:
    // The values of one profile; -1 leaves a value as it is.
    class CProfileData : public wxClientData {
    public:
        CProfileData(std::int32_t bitrate, std::int32_t sampleRate, std::int32_t channels,
                     std::int32_t quality)
            : bitrate(bitrate), sampleRate(sampleRate), channels(channels), quality(quality) {}
        std::int32_t bitrate;
        std::int32_t sampleRate;
        std::int32_t channels;
        std::int32_t quality;
    };
    // A read speed factor, bitrate in bit/s or sample rate in Hz.
    class CData : public wxClientData {
    public:
        explicit CData(std::int32_t value) : value(value) {}
        std::int32_t value;
    };
    // The extension of a playlist type.
    class CStringData : public wxClientData {
    public:
        explicit CStringData(std::u16string extension) : extension(std::move(extension)) {}
        std::u16string extension;
    };

    CRipOptionsDialog(CKelvadApp& app, CRipAudioContext& context, wxWindow* parent);
    ~CRipOptionsDialog() override;

    // Modal, centred on the parent; true when it ended with OK.
    bool ShowCentred();

    wxChoice& GetProfileList() const { return *m_choiceProfile; }
    wxChoice& GetReadSpeedList() const { return *m_choiceReadSpeed; }
    wxChoice& GetBitrateList() const { return *m_choiceBitrate; }
    wxChoice& GetSampleRateList() const { return *m_choiceSampleRate; }
    wxChoice& GetChannelsList() const { return *m_choiceChannels; }
    wxSlider& GetQualitySlider() const { return *m_sliderQuality; }
    wxPanel& GetQualityPanel() const { return *m_panelQuality; }
    wxCheckBox& GetCreatePlaylistBox() const { return *m_checkCreatePlaylist; }
    wxChoice& GetPlaylistTypeList() const { return *m_choicePlaylistType; }
    wxButton& GetOkButton() const { return *m_buttonOK; }
    wxButton& GetCancelButton() const { return *m_buttonCancel; }

protected:
    void OnProfileChoice(wxCommandEvent& event) override { OnProfileSelected(event); }
    void OnSettingChoice(wxCommandEvent& event) override { OnSettingChanged(); }
    void OnQualityScroll(wxScrollEvent& event) override { OnSettingChanged(); }
    void OnCreatePlaylistClick(wxCommandEvent& event) override { OnCreatePlaylistClicked(); }
    void OnPlaylistTypeChoice(wxCommandEvent&) override {}
    void OnOKClick(wxCommandEvent&) override { OnOK(); }
    void OnCancelClick(wxCommandEvent&) override { OnCancel(); }

private:
    void OnOK();
    void OnCancel();
    void OnProfileSelected(wxCommandEvent& event);
    void OnSettingChanged();
    void OnCreatePlaylistClicked();
    void AddProfile(const wxString& name, std::int32_t bitrate, std::int32_t sampleRate,
                    std::int32_t channels, std::int32_t quality);
    void ApplyProfile(const CProfileData& profile);
    void FillReadSpeeds();
    void FillPlaylistTypes();

    CKelvadApp& m_app;
    CRipAudioContext& m_context;
    CTWTitleWindow* m_titleWindow = nullptr;
};

#pragma once
// The page of an MP3/WMA disc on which the user chooses what the audio files become: output
// format, bit rate, sample rate (WMA only) and the volume normalisation (off, automatic or a
// manual level on a slider). It reloads the application's conversion settings each time it
// becomes current and saves them, with a parameters line in the run report, each time it is
// left. The block of controls stays centred in the page. Made once by the dispatcher; the
// settings object outlives it. GUI thread.

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "kelvad/mainwnd/MainPage.h"
#include "vorx/MultiFormatSettings.h"

class CKelvadApp;
class wxCheckBox;
class wxChoice;
class wxSizeEvent;
class wxSlider;
class wxStaticBox;
class wxStaticText;

// The window ids of the page's controls.
namespace multiformatids {
inline constexpr int kGroup = 1371;
inline constexpr int kFormatLabel = 1344;
inline constexpr int kFormat = 1345;
inline constexpr int kBitrateLabel = 1353;
inline constexpr int kBitrate = 1352;
inline constexpr int kSampleRateLabel = 1346;
inline constexpr int kSampleRate = 1347;
inline constexpr int kNormalize = 1030;
inline constexpr int kAutomatic = 1033;
inline constexpr int kLevel = 1428;
inline constexpr int kLowLabel = 1429;
inline constexpr int kCurrentLabel = 1364;
inline constexpr int kHighLabel = 1365;
}  // namespace multiformatids

class CMultiformatSettingsDlgEx : public CMainPage {
public:
    // The slider's range, tenths of a dB.
    static constexpr int kLevelMin = 750;
    static constexpr int kLevelMax = 920;

    // title: the page title before the program's placeholders are expanded.
    CMultiformatSettingsDlgEx(CKelvadApp& app, std::u16string title,
                              vorx::IMultiFormatSettings& settings);

    bool CreatePage(wxWindow* parent) override;
    // Checks the MP3 codecs, steps back without a recorder (unless an image file is written),
    // reloads the settings and shows them.
    bool OnActivatePage(bool forward) override;
    // Saves the settings and writes the parameters line.
    bool OnLeavePage(bool forward) override;
    // Asks whether the unsaved changes may go.
    bool CanExit() override;

    // The handlers of the controls' events.
    void OnFormatChosen();
    void OnBitrateChosen();
    void OnSampleRateChosen();
    void OnNormalizeClicked();
    void OnAutomaticClicked();
    void OnLevelScrolled();

    // "Multiformat parameters: ..." as the run report gets it.
    std::u16string ParametersLine();
    // The level (dB) in the pattern of the level labels ("90.3 dB").
    static wxString LevelText(double dB);

    wxStaticBox* GetGroup() const { return m_group; }
    wxChoice* GetFormatList() const { return m_format; }
    wxChoice* GetBitrateList() const { return m_bitrate; }
    wxChoice* GetSampleRateList() const { return m_sampleRate; }
    wxStaticText* GetBitrateLabel() const { return m_bitrateLabel; }
    wxStaticText* GetSampleRateLabel() const { return m_sampleRateLabel; }
    wxCheckBox* GetNormalizeBox() const { return m_normalize; }
    wxCheckBox* GetAutomaticBox() const { return m_automatic; }
    wxSlider* GetLevelSlider() const { return m_level; }
    wxStaticText* GetCurrentLevelLabel() const { return m_currentLabel; }
    wxStaticText* GetHighLevelLabel() const { return m_highLabel; }

protected:
    void OnInitDialog() override;

private:
    void FillLists();
    void ShowControls();
    void UpdateEnabledStates();
    // Centres the block from the group's top left to the right end label's bottom right.
    void LayOut();
    void TakeNormalizeMode();
    void OnSize(wxSizeEvent& event);
    std::vector<wxWindow*> Controls() const;

    CKelvadApp& m_app;
    const std::u16string m_title;
    vorx::IMultiFormatSettings& m_settings;
    vorx::IMultiFormatSettingsEx* const m_settingsEx;
    wxStaticBox* m_group = nullptr;
    wxStaticText* m_formatLabel = nullptr;
    wxChoice* m_format = nullptr;
    wxStaticText* m_bitrateLabel = nullptr;
    wxChoice* m_bitrate = nullptr;
    wxStaticText* m_sampleRateLabel = nullptr;
    wxChoice* m_sampleRate = nullptr;
    wxCheckBox* m_normalize = nullptr;
    wxCheckBox* m_automatic = nullptr;
    wxSlider* m_level = nullptr;
    wxStaticText* m_lowLabel = nullptr;
    wxStaticText* m_currentLabel = nullptr;
    wxStaticText* m_highLabel = nullptr;
    // The item data of the three lists: format numbers, bit/s and Hz.
    std::vector<std::int32_t> m_formatValues;
    std::vector<std::int32_t> m_bitrateValues;
    std::vector<std::int32_t> m_rateValues;
};

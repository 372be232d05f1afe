/*
 * Shows the output format, bitrate, sample rate and volume normalization of a conversion and
 * writes each change to the settings object at once. The settings hold the state: the controls are
 * filled from them by FillLists, ShowControls and UpdateEnabledStates, and the handlers write
 * first and refresh afterwards. OnInitDialog builds the controls, OnActivatePage loads the
 * settings and shows them again, and OnLeavePage saves them and logs a summary. Normalization is
 * one mode number, 0 for off, 1 for automatic and 2 for manual, which two check boxes represent
 * together.
 */
#include "kelvad/audiopages/MultiformatSettingsDlgEx.h"

#include <cstdio>
#include <utility>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageRoles.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "wxutil/WxText.h"

namespace {

// The design size of the page in dialog units.
const wxSize kTemplateSize(356, 280);
const char* const kHelpTopic = "#62710";

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// The text passes through c_str, so it ends at the first null character.
wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

// The text broken at spaces into lines no wider than width pixels in the window's font.
wxString wrapped(const wxWindow& window, const wxString& text, int width) {
    wxString out;
    wxString line;
    // The null escape character turns off wxSplit's backslash handling, so a backslash in a
    // translation stays as it is.
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        const wxString candidate = line.empty() ? word : line + ' ' + word;
        // The test for an empty line keeps a single word wider than the limit from producing a
        // blank line before it; such a word stands alone and overhangs. With a limit of 100
        // pixels, a line of 80 that would grow to 120 is written out and the new word starts the
        // next one.
        if (!line.empty() && window.GetTextExtent(candidate).x > width) {
            out += line + '\n';
            line = word;
        } else {
            line = candidate;
        }
    }
    // The loop writes a line out only when the next word does not fit, so the last line is still
    // pending here.
    return out + line;
}

// The selected entry's value, if an entry is selected.
bool selectedValue(const wxChoice& list, const std::vector<std::int32_t>& values,
                   std::int32_t& value) {
    // The list position is an index into values, so both must have been filled together by
    // fillList. On false, value is left untouched and the callers change no setting.
    const int selection = list.GetSelection();
    if (selection == wxNOT_FOUND || static_cast<std::size_t>(selection) >= values.size()) {
        return false;
    }
    value = values[static_cast<std::size_t>(selection)];
    return true;
}

// Fills the list with the values' texts; the first value at least current is selected, else
// the last entry.
template <typename TextOf>
void fillList(wxChoice& list, std::vector<std::int32_t>& data, std::vector<std::int32_t> values,
              std::int32_t current, TextOf textOf) {
    list.Clear();
    // The values are stored before the texts are made, as data is what the handlers later look the
    // selection up in.
    data = std::move(values);
    int selected = wxNOT_FOUND;
    for (std::size_t i = 0; i < data.size(); ++i) {
        list.Append(toWx(textOf(data[i])));
        // With ascending values this picks the nearest one not below the current setting: of 128,
        // 160 and 192, a setting of 150 selects 160, and 320 matches none and falls to 192.
        if (selected == wxNOT_FOUND && data[i] >= current) {
            selected = static_cast<int>(i);
        }
    }
    if (selected == wxNOT_FOUND) {
        // For an empty list this gives -1, which is wxNOT_FOUND, so nothing is selected.
        selected = static_cast<int>(list.GetCount()) - 1;
    }
    // SetSelection sends no choice event, so filling a list does not write to the settings.
    list.SetSelection(selected);
}

}  // namespace

// The settings are held by reference and must outlive the page. The cast yields null when the
// object lacks the extended interface; normalization then counts as off and its handlers write
// nothing.
CMultiformatSettingsDlgEx::CMultiformatSettingsDlgEx(CKelvadApp& app, std::u16string title,
                                                     vorx::IMultiFormatSettings& settings)
    : CMainPage(kTemplateSize),
      m_app(app),
      m_title(std::move(title)),
      m_settings(settings),
      m_settingsEx(dynamic_cast<vorx::IMultiFormatSettingsEx*>(&settings)) {}

bool CMultiformatSettingsDlgEx::CreatePage(wxWindow* parent) {
    return Create(parent);
}

void CMultiformatSettingsDlgEx::OnInitDialog() {
    using namespace multiformatids;
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    const auto place = [this](int x, int y, int width, int height) {
        return DialogRect(x, y, width, height);
    };
    wxRect r = place(24, 44, 288, 194);
    m_group = new wxStaticBox(
        this, kGroup, localized(u"CAdvancedRipOptionsDialog.FrameText", u"Output Format Options"),
        r.GetPosition(), r.GetSize());
    r = place(45, 59, 86, 10);
    m_formatLabel = new wxStaticText(this, kFormatLabel,
                                     localized(u"CRipOptionsPage.OutputFormat", u"Output Format:"),
                                     r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
    r = place(141, 57, 146, 14);
    // Only the width comes from the design; a height of -1 lets the platform choose the height of
    // the closed list. The other two lists do the same.
    m_format = new wxChoice(this, kFormat, r.GetPosition(), wxSize(r.width, -1));
    r = place(45, 88, 86, 10);
    m_bitrateLabel = new wxStaticText(
        this, kBitrateLabel, localized(u"CAdvancedRipOptionsDialog.BitrateLabel", u"Bitrate:"),
        r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
    r = place(141, 86, 146, 14);
    m_bitrate = new wxChoice(this, kBitrate, r.GetPosition(), wxSize(r.width, -1));
    r = place(45, 117, 86, 10);
    m_sampleRateLabel =
        new wxStaticText(this, kSampleRateLabel,
                         localized(u"CAdvancedRipOptionsDialog.SampleRateLabel", u"Sample Rate:"),
                         r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
    r = place(141, 115, 146, 14);
    m_sampleRate = new wxChoice(this, kSampleRate, r.GetPosition(), wxSize(r.width, -1));
    r = place(45, 150, 225, 22);
    // The label stays empty until the control exists, because wrapping it needs the control's own
    // width and font.
    m_normalize = new wxCheckBox(this, kNormalize, wxString(), r.GetPosition(), r.GetSize());
    r = place(55, 172, 205, 13);
    m_automatic =
        new wxCheckBox(this, kAutomatic, localized(u"CPlaylistOptionsDlg.Automatic", u"Automatic"),
                       r.GetPosition(), r.GetSize());
    r = place(54, 191, 212, 22);
    // The slider works in whole tenths of a dB, hence the division by 10.0 wherever its limits or
    // position become a level.
    m_level = new wxSlider(this, kLevel, kLevelMin, kLevelMin, kLevelMax, r.GetPosition(),
                           r.GetSize(), wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    r = place(58, 212, 38, 17);
    m_lowLabel = new wxStaticText(this, kLowLabel, LevelText(kLevelMin / 10.0), r.GetPosition(),
                                  r.GetSize(), wxST_NO_AUTORESIZE | wxALIGN_LEFT);
    r = place(144, 212, 34, 17);
    m_currentLabel = new wxStaticText(this, kCurrentLabel, wxString(), r.GetPosition(), r.GetSize(),
                                      wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    r = place(227, 212, 34, 17);
    m_highLabel = new wxStaticText(this, kHighLabel, LevelText(kLevelMax / 10.0), r.GetPosition(),
                                   r.GetSize(), wxST_NO_AUTORESIZE | wxALIGN_RIGHT);
    CMainPage::OnInitDialog();

    // The check box's text runs over two lines beside its box.
    const int textWidth = m_normalize->GetSize().x - DialogRect(0, 0, 14, 0).width;
    m_normalize->SetLabel(wrapped(
        *m_normalize,
        localized(u"CPlaylistOptionsDlg.Normalize",
                  u"Normalize the volume of all tracks. This will make the volume of all tracks "
                  u"on the CD roughly equal."),
        textWidth));
    // Ten slider steps are one dB, so the ticks mark whole decibels.
    m_level->SetTickFreq(10);
    if (m_settingsEx) {
        // A level of 3.5 becomes position 35; the cast drops anything finer than a tenth.
        m_level->SetValue(static_cast<int>(m_settingsEx->GetNormalizeValue() * 10.0));
    }

    m_format->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFormatChosen(); });
    m_bitrate->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnBitrateChosen(); });
    m_sampleRate->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSampleRateChosen(); });
    m_normalize->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnNormalizeClicked(); });
    m_automatic->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutomaticClicked(); });
    // Any move of the level slider (the page has no other scroll bar).
    m_level->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnLevelScrolled(); });
    Bind(wxEVT_SIZE, &CMultiformatSettingsDlgEx::OnSize, this);

    // These calls read the settings as they are now; OnActivatePage repeats them after loading.
    FillLists();
    ShowControls();
    UpdateEnabledStates();
    LayOut();
    m_app.SkinWxWindow(this);
}

// ---- Page hooks ----

bool CMultiformatSettingsDlgEx::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    m_settings.CheckMP3Codecs();
    CMainDlg* const host = GetHost();
    // With the image switcher the task can end in an image file, which needs no recorder: the
    // options page offers it as it does for a data disc.
    if (!m_app.IsWritingToImage() && !m_app.IsFeatureEnabled(kFeatureDiscImageSwitcher)) {
        // A missing engine manager is treated like one without recorders. Activation carries on
        // after the report, so the page is still filled and the method returns true.
        const vorx::Ref<vorx::IManager> manager = m_app.GetEngineManager();
        if (!manager || manager->GetRecorderCount() == 0) {
            m_app.ReportNoRecorderFound(1);
            if (host) {
                host->PostPageMessage(2, 0);
            }
        }
    }
    // Loading has to come before the slider, the lists and the check boxes are set below, or they
    // would show the previous values.
    m_settings.Load();
    if (host) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // The first page has nothing before it, so Back is enabled only from index 1 on.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, true);
        host->SetHelpTopic(kHelpTopic);
    }
    if (m_settingsEx) {
        // ShowControls updates the level's text but not the slider, so its position has to be set
        // separately.
        m_level->SetValue(static_cast<int>(m_settingsEx->GetNormalizeValue() * 10.0));
    }
    SetPageTitle(wxutil::toWxString(m_app.ExpandString(vanto::String::copyOf(m_title.c_str()))));
    FillLists();
    ShowControls();
    UpdateEnabledStates();
    LayOut();
    return true;
}

bool CMultiformatSettingsDlgEx::OnLeavePage(bool) {
    // The lists and boxes wrote to the settings as they changed.
    m_settings.Save();
    // The line is built from the settings, not from the controls, so it records the values that
    // were just saved.
    m_app.GetSessionReport().AddLog(ParametersLine());
    return true;
}

bool CMultiformatSettingsDlgEx::CanExit() {
    return ConfirmDiscardChanges();
}

// ---- Control events ----

void CMultiformatSettingsDlgEx::OnFormatChosen() {
    std::int32_t format = 0;
    if (selectedValue(*m_format, m_formatValues, format)) {
        m_settings.SetFileType(format);
    }
    // The sample rate row belongs to WMA alone, so a new format can show or hide it.
    ShowControls();
}

void CMultiformatSettingsDlgEx::OnBitrateChosen() {
    std::int32_t bitrate = 0;
    if (selectedValue(*m_bitrate, m_bitrateValues, bitrate)) {
        m_settings.SetBitrate(bitrate);
    }
}

void CMultiformatSettingsDlgEx::OnSampleRateChosen() {
    std::int32_t rate = 0;
    if (selectedValue(*m_sampleRate, m_rateValues, rate)) {
        m_settings.SetSampleRate(rate);
    }
}

// Both check box handlers come through here. Nothing is written while Normalize is unticked, so
// the Automatic box cannot switch normalization on by itself.
void CMultiformatSettingsDlgEx::TakeNormalizeMode() {
    if (m_settingsEx && m_normalize->IsChecked()) {
        m_settingsEx->SetNormalizeMode(m_automatic->IsChecked() ? 1 : 2);
    }
}

void CMultiformatSettingsDlgEx::OnNormalizeClicked() {
    if (m_settingsEx) {
        if (m_normalize->IsChecked()) {
            TakeNormalizeMode();
        } else {
            // The Automatic box keeps its tick here, as ShowControls is not called. Unticking
            // Normalize in mode 1 gives mode 0, and ticking it again returns to mode 1, unless
            // ShowControls cleared the box in between.
            m_settingsEx->SetNormalizeMode(0);
        }
    }
    UpdateEnabledStates();
}

void CMultiformatSettingsDlgEx::OnAutomaticClicked() {
    TakeNormalizeMode();
    // After the change to automatic the level is read back, so that the slider and its text show
    // what the settings report in that mode. A change to manual leaves the slider where it is.
    if (m_settingsEx && m_settingsEx->GetNormalizeMode() == 1) {
        m_level->SetValue(static_cast<int>(m_settingsEx->GetNormalizeValue() * 10.0));
        ShowControls();
    }
    UpdateEnabledStates();
}

void CMultiformatSettingsDlgEx::OnLevelScrolled() {
    if (m_settingsEx) {
        // The divisor is 10.0 so that the tenth survives: position 35 gives 3.5, where integer
        // division would give 3.
        m_settingsEx->SetNormalizeValue(m_level->GetValue() / 10.0);
    }
    ShowControls();
}

void CMultiformatSettingsDlgEx::OnSize(wxSizeEvent& event) {
    // Skip lets the default size handling run as well.
    event.Skip();
    LayOut();
}

// ---- Showing ----

wxString CMultiformatSettingsDlgEx::LevelText(double dB) {
    char number[32];
    std::snprintf(number, sizeof number, "%2.1f", dB);
    // The number goes in through a placeholder, so a translation can put it before or after the
    // unit. With the English pattern, 3.5 gives "3.5 dB".
    wxString pattern = localized(u"CPlaylistOptionsDlg.NormalizeValuePattern", u"%VALUE% dB");
    pattern.Replace("%VALUE%", wxString::FromAscii(number));
    return pattern;
}

void CMultiformatSettingsDlgEx::FillLists() {
    std::vector<std::int32_t> formats;
    // A format's value is its index, so the position in this list and the file type are the same
    // number.
    for (std::int32_t i = 0; i < m_settings.GetFormatCount(); ++i) {
        formats.push_back(i);
    }
    // The entry of the file type, else the last.
    fillList(*m_format, m_formatValues, formats, m_settings.GetFileType(),
             [this](std::int32_t f) { return m_settings.GetFormatName(f); });
    const std::int32_t fileType = m_settings.GetFileType();
    for (std::size_t i = 0; i < m_formatValues.size(); ++i) {
        if (m_formatValues[i] == fileType) {
            m_format->SetSelection(static_cast<int>(i));
        }
    }
    // The bitrates and sample rates come from the settings object, which also supplies their
    // texts; the page knows no fixed values.
    std::vector<std::int32_t> bitrates;
    m_settings.GetBitrates(bitrates);
    fillList(*m_bitrate, m_bitrateValues, bitrates, m_settings.GetBitrate(),
             [this](std::int32_t b) { return m_settings.GetBitrateText(b); });
    std::vector<std::int32_t> rates;
    m_settings.GetSampleRates(rates);
    fillList(*m_sampleRate, m_rateValues, rates, m_settings.GetSampleRate(),
             [this](std::int32_t r) { return m_settings.GetSampleRateText(r); });
}

// Sets visibility, ticks and the level text from the settings; greying out is left to
// UpdateEnabledStates. Setting a check box from code sends no click event, so the handlers can
// call this without being triggered again.
void CMultiformatSettingsDlgEx::ShowControls() {
    const bool converts = m_settings.IsConversionEnabled();
    const bool wma = m_settings.GetFileType() == vorx::kMultiFormatWma;
    m_formatLabel->Show();
    m_format->Show();
    m_bitrateLabel->Show(converts);
    m_bitrate->Show(converts);
    m_sampleRateLabel->Show(converts && wma);
    // The sample rate needs both conditions, while the bitrate needs only that conversion is
    // enabled.
    m_sampleRate->Show(converts && wma);
    const std::int32_t mode = m_settingsEx ? m_settingsEx->GetNormalizeMode() : 0;
    m_normalize->SetValue(mode > 0);
    m_automatic->SetValue(mode == 1);
    if (m_settingsEx) {
        m_currentLabel->SetLabel(LevelText(m_settingsEx->GetNormalizeValue()));
    }
}

// Works from the stored mode, so a handler has to write the mode before calling it. Mode 0 greys
// out Automatic and the level, mode 1 frees Automatic alone, and mode 2 frees both. The Normalize
// box is not touched, as it is the way out of mode 0.
void CMultiformatSettingsDlgEx::UpdateEnabledStates() {
    const std::int32_t mode = m_settingsEx ? m_settingsEx->GetNormalizeMode() : 0;
    m_automatic->Enable(mode > 0);
    const bool manual = mode == 2;
    m_level->Enable(manual);
    m_lowLabel->Enable(manual);
    m_currentLabel->Enable(manual);
    m_highLabel->Enable(manual);
}

// LayOut moves exactly these windows, so a control added to the page must be listed here or it
// stays behind when the others are centred.
std::vector<wxWindow*> CMultiformatSettingsDlgEx::Controls() const {
    return {m_group,           m_formatLabel,  m_format,    m_bitrateLabel, m_bitrate,
            m_sampleRateLabel, m_sampleRate,   m_normalize, m_automatic,    m_level,
            m_lowLabel,        m_currentLabel, m_highLabel};
}

void CMultiformatSettingsDlgEx::LayOut() {
    // These are the first and the last control OnInitDialog creates, so when both are set the ones
    // between them exist too.
    if (m_group == nullptr || m_highLabel == nullptr) {
        return;
    }
    const wxRect group = m_group->GetRect();
    const wxRect label = m_highLabel->GetRect();
    const wxSize page = GetClientSize();
    // Right and bottom edges lie one past the last pixel, the page's top left is 0, 0.
    const int labelRight = label.x + label.width;
    const int labelBottom = label.y + label.height;
    // Half the sum of the left and right margins is the new left margin, and subtracting the old
    // one gives the shift. With the group at 40, the label's right edge at 460 and a page 600
    // wide, (40 + 140) / 2 - 40 is 50, which leaves 90 on each side. The height works the same
    // way.
    const int dx = ((group.x + page.x - labelRight) >> 1) - group.x;
    const int dy = ((group.y + page.y - labelBottom) >> 1) - group.y;
    // Once centred, the offsets come out as zero, even when an odd pixel is left over, so repeated
    // size events do not make the controls drift.
    if (dx == 0 && dy == 0) {
        return;
    }
    for (wxWindow* const control : Controls()) {
        // One offset for all controls keeps their distances from each other as designed.
        control->Move(control->GetPosition() + wxPoint(dx, dy));
        control->Refresh();
    }
}

std::u16string CMultiformatSettingsDlgEx::ParametersLine() {
    const std::int32_t mode = m_settingsEx ? m_settingsEx->GetNormalizeMode() : 0;
    // Any mode other than 0 and 1 is logged as manual. Without the extended settings the line says
    // disabled, with a level of 0.00.
    const char* const modeText = mode == 0 ? "disabled" : mode == 1 ? "automatic" : "manual";
    // The line is put together as UTF-8 bytes, so the UTF-16 texts of the settings are converted
    // on the way in and the whole line is converted back at the end.
    const auto utf8 = [](const std::u16string& text) {
        return vanto::String::copyOf(text.c_str()).toUTF8().toStdString();
    };
    char level[32];
    std::snprintf(level, sizeof level, "%2.2f",
                  m_settingsEx ? m_settingsEx->GetNormalizeValue() : 0.0);
    const std::string line =
        std::string("Multiformat parameters: NormalizeMode: ") + modeText +
        " - NormalizeVolume: " + level +
        " - Filetype: " + utf8(m_settings.GetFormatName(m_settings.GetFileType())) +
        " - Channels: " + utf8(m_settings.GetChannelsText(m_settings.GetChannels())) +
        " - SampleRate: " + utf8(m_settings.GetSampleRateText(m_settings.GetSampleRate())) +
        " - Bitrate: " + utf8(m_settings.GetBitrateText(m_settings.GetBitrate()));
    return vanto::String::fromUTF8Bytes(line).toStdU16String();
}

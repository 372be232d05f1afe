/*
 * Lets the user edit the encoder, read speed and playlist settings held by the rip context. The
 * constructor fills the lists, selects the current values and then lays the first profile over
 * them; the list, slider and check box handlers change only controls. List items carry their
 * values as client data, which selectValue searches and OnOK reads back, except for the channels,
 * where the position counts. The context is written in OnOK alone, so OnCancel has nothing to
 * undo.
 */
#include "kelvad/rip/pages/RipOptionsDialog.h"

#include <algorithm>
#include <vector>

#include <wx/sizer.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/pages/RipOptionsProfiles.h"
#include "kelvad/startpage/TWTitleWindow.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace {

// The build's feature of the playlist written beside the ripped files.
constexpr std::uint32_t kFeaturePlaylist = 64;

std::u16string u16(const vanto::String& text) {
    return text.toStdU16String();
}

// The cast is unchecked, so Data must be the class the list's items were created with. The -1 that
// wxChoice gives when nothing is selected comes back as null, as does an index past the end.
template <class Data>
Data* dataOf(const wxChoice& list, int index) {
    if (index < 0 || static_cast<unsigned>(index) >= list.GetCount()) {
        return nullptr;
    }
    return static_cast<Data*>(list.GetClientObject(static_cast<unsigned>(index)));
}

// Selects the first item whose value is the given one; false when none is.
bool selectValue(wxChoice& list, std::int32_t value) {
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        const auto* const data = dataOf<CRipOptionsDialog::CData>(list, static_cast<int>(i));
        if (data && data->value == value) {
            list.SetSelection(static_cast<int>(i));
            return true;
        }
    }
    // The selection stays as it was; the caller chooses the fallback.
    return false;
}

}  // namespace

CRipOptionsDialog::CRipOptionsDialog(CKelvadApp& app, CRipAudioContext& context, wxWindow* parent)
    : CwxRipOptionsBase(parent, wxID_ANY, wxString(wxutil::translateEnglishText("Output options")),
                        wxDefaultPosition, wxSize(313, -1)),
      m_app(app),
      m_context(context) {
    m_titleWindow = new CTWTitleWindow(m_panelTitle, wxID_ANY);
    m_titleWindow->setTitle(
        wxutil::lookupWxText(u"CRipOptionsDialog.RipOptions.Title", u"Rip Options"));
    m_panelTitle->GetSizer()->Add(m_titleWindow, wxSizerFlags(1).Expand());

    const std::int32_t format = m_context.GetEffectiveFormat();
    const std::int32_t sampleRate = m_context.GetEffectiveSampleRate();
    const std::int32_t channels = m_context.GetEffectiveChannels();
    const std::int32_t bitrate = m_context.GetEffectiveBitrate();

    FillReadSpeeds();

    std::vector<std::int32_t> bitrates;
    m_context.GetAvailableBitrates(bitrates);
    // Inserting at the front turns the order round: 128000, 192000, 320000 ends up with 320000 on
    // top. That top item is also the fallback when the current bitrate is not offered.
    for (const std::int32_t rate : bitrates) {
        m_choiceBitrate->Insert(wxutil::toWxString(m_context.FormatBitrate(rate)), 0,
                                new CData(rate));
    }
    if (!selectValue(*m_choiceBitrate, bitrate) && m_choiceBitrate->GetCount() > 0) {
        m_choiceBitrate->SetSelection(0);
    }
    for (const std::int32_t rate : {11025, 16000, 22050, 32000, 44100}) {
        m_choiceSampleRate->Insert(wxutil::toWxString(m_context.FormatSampleRate(rate)), 0,
                                   new CData(rate));
    }
    // The loop has just added items, so index 0 exists; it is 44100 Hz, the last one inserted.
    if (!selectValue(*m_choiceSampleRate, sampleRate)) {
        m_choiceSampleRate->SetSelection(0);
    }
    m_choiceChannels->Append(wxutil::toWxString(m_context.FormatChannels(1)));
    m_choiceChannels->Append(wxutil::toWxString(m_context.FormatChannels(2)));
    // The position plus one is the channel count, which OnOK relies on; anything but mono opens as
    // stereo.
    m_choiceChannels->SetSelection(channels == 1 ? 0 : 1);
    m_sliderQuality->SetValue(ripprofiles::sliderPosition(m_context.GetQuality()));

    // OnOK asks IsShown, so a row hidden here also keeps its stored value.
    const ripprofiles::SHiddenRows hidden = ripprofiles::hiddenRowsFor(format);
    m_staticBitrate->Show(!hidden.bitrate);
    m_choiceBitrate->Show(!hidden.bitrate);
    m_staticChannels->Show(!hidden.channels);
    m_choiceChannels->Show(!hidden.channels);
    m_staticQuality->Show(!hidden.quality);
    m_panelQuality->Show(!hidden.quality);
    for (const ripprofiles::SProfile& profile : ripprofiles::profilesFor(format)) {
        AddProfile(wxutil::lookupWxText(profile.key, profile.english), profile.bitrate,
                   profile.sampleRate, profile.channels, profile.quality);
    }
    // Index 1 counts as the first profile, so the list needs one item ahead of those added above.
    // The other lists must be filled by now, since ApplyProfile searches them; its values replace
    // the current ones selected before.
    if (m_choiceProfile->GetCount() >= 2) {
        m_choiceProfile->SetSelection(1);
        ApplyProfile(*dataOf<CProfileData>(*m_choiceProfile, 1));
    } else {
        m_choiceProfile->SetSelection(0);
    }

    if (m_app.IsFeatureEnabled(kFeaturePlaylist)) {
        FillPlaylistTypes();
    } else {
        m_checkCreatePlaylist->Hide();
        m_choicePlaylistType->Hide();
    }
    m_app.SkinWxWindow(this);
    // Sizers leave out hidden windows, so the dialog is laid out and sized only after it is
    // settled which rows show.
    Layout();
    Fit();
}

CRipOptionsDialog::~CRipOptionsDialog() = default;

void CRipOptionsDialog::FillReadSpeeds() {
    // Stays at the top, since the speeds go in at position 1: 4, 8 and 24 give "Auto", 24, 8, 4.
    // Without a disc or a speed control no speed is added.
    m_choiceReadSpeed->Append(wxutil::toWxString(m_context.FormatReadSpeed(0)), new CData(0));
    // The drive's speeds come slowest first; each later one goes right after "Auto", so the
    // list shows the fastest first.
    if (const auto disc = m_context.GetDisc()) {
        const auto control = vorx::Ref<vorx::IReadSpeedControl>::adopt(disc->GetReadSpeedControl());
        const auto speeds = control ? vorx::Ref<vorx::IEnum>::adopt(control->GetSpeeds())
                                    : vorx::Ref<vorx::IEnum>();
        while (speeds && speeds->HasMore()) {
            const auto speed = vorx::Ref<vorx::IReadSpeed>::adopt(
                static_cast<vorx::IReadSpeed*>(speeds->Next(vorx::kIdReadSpeed)));
            if (!speed) {
                continue;
            }
            const std::int32_t factor = speed->GetFactor();
            m_choiceReadSpeed->Insert(wxutil::toWxString(m_context.FormatReadSpeed(factor)), 1,
                                      new CData(factor));
        }
    }
    // A stored speed this drive does not offer falls back to "Auto", and OK then stores 0.
    if (!selectValue(*m_choiceReadSpeed, m_context.GetReadSpeed())) {
        m_choiceReadSpeed->SetSelection(0);
    }
}

void CRipOptionsDialog::FillPlaylistTypes() {
    m_checkCreatePlaylist->SetLabel(
        wxutil::lookupWxText(u"CRipOptionsDialog.RipOptions.CreatePlaylist", u"Create playlist:"));
    const std::u16string stored = m_context.GetPlaylistExtension();
    m_checkCreatePlaylist->SetValue(!stored.empty());
    // With no stored extension the list still looks for .m3u, ready for when the box is ticked.
    const wxString wanted = wxutil::toWxString(stored.empty() ? std::u16string(u".m3u") : stored);
    // Each type's extensions in the factory's order; the list shows them the other way round.
    struct SItem {
        wxString text;
        std::u16string extension;
    };
    std::vector<SItem> items;
    int match = -1;
    for (const auto& type : playlist::getPlaylistFactory().getFileTypes()) {
        const vanto::IArray& extensions = type->getExtensions();
        for (std::int32_t i = 0; i < extensions.getCount(); ++i) {
            const vanto::String extension(dynamic_cast<vanto::IString*>(extensions.get(i)));
            // Upper and lower case count as equal, and the first match wins if an extension occurs
            // twice.
            if (match < 0 && wxutil::toWxString(extension).IsSameAs(wanted, false)) {
                match = static_cast<int>(items.size());
            }
            items.push_back({wxString::Format(wxS("%s (%s)"), wxutil::toWxString(extension),
                                              wxutil::toWxString(type->getDescription())),
                             u16(extension)});
        }
    }
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        m_choicePlaylistType->Append(item->text, new CStringData(item->extension));
    }
    if (match >= 0) {
        // The match was counted in the factory's order: with 4 items and match 1, the reversed
        // list has it at 4 - 1 - 1 = 2.
        m_choicePlaylistType->SetSelection(static_cast<int>(items.size()) - 1 - match);
    }
    m_choicePlaylistType->Enable(m_checkCreatePlaylist->GetValue());
}

void CRipOptionsDialog::AddProfile(const wxString& name, std::int32_t bitrate,
                                   std::int32_t sampleRate, std::int32_t channels,
                                   std::int32_t quality) {
    m_choiceProfile->Append(name, new CProfileData(bitrate, sampleRate, channels, quality));
}

// wxWidgets sends no events for selections set by code, so OnSettingChanged does not run and the
// chosen profile stays selected. A value missing from its list leaves that list's selection alone.
void CRipOptionsDialog::ApplyProfile(const CProfileData& profile) {
    if (profile.bitrate != -1) {
        selectValue(*m_choiceBitrate, profile.bitrate);
    }
    if (profile.sampleRate != -1) {
        selectValue(*m_choiceSampleRate, profile.sampleRate);
    }
    if (profile.channels == 1 || profile.channels == 2) {
        m_choiceChannels->SetSelection(profile.channels - 1);
    }
    if (profile.quality != -1) {
        // A profile's quality is already a slider position, unlike the context's, which goes
        // through sliderPosition first.
        m_sliderQuality->SetValue(profile.quality);
    }
}

void CRipOptionsDialog::OnProfileSelected(wxCommandEvent&) {
    // An item without profile data changes nothing.
    if (const auto* const profile =
            dataOf<CProfileData>(*m_choiceProfile, m_choiceProfile->GetSelection())) {
        ApplyProfile(*profile);
    }
}

void CRipOptionsDialog::OnSettingChanged() {
    // After a change by hand the values may no longer be the profile's, so the list goes back to
    // its first item.
    m_choiceProfile->SetSelection(0);
}

void CRipOptionsDialog::OnCreatePlaylistClicked() {
    m_choicePlaylistType->Enable(m_checkCreatePlaylist->GetValue());
}

void CRipOptionsDialog::OnOK() {
    if (const auto* const speed =
            dataOf<CData>(*m_choiceReadSpeed, m_choiceReadSpeed->GetSelection())) {
        m_context.SetReadSpeed(speed->value);
    }
    if (m_choiceSampleRate->IsShown()) {
        if (const auto* const rate =
                dataOf<CData>(*m_choiceSampleRate, m_choiceSampleRate->GetSelection())) {
            m_context.SetSampleRate(rate->value);
        }
    }
    if (m_choiceChannels->IsShown() && m_choiceChannels->GetSelection() >= 0) {
        m_context.SetChannels(m_choiceChannels->GetSelection() + 1);
    }
    if (m_panelQuality->IsShown()) {
        m_context.SetQuality(ripprofiles::qualityOfPosition(m_sliderQuality->GetValue()));
    }
    if (m_choiceBitrate->IsShown()) {
        if (const auto* const rate =
                dataOf<CData>(*m_choiceBitrate, m_choiceBitrate->GetSelection())) {
            m_context.SetBitrate(rate->value);
        }
    }
    // A ticked box with no type matching the stored extension takes the first type.
    std::u16string extension;
    // The extension stays empty when the box is unticked or the list is hidden, and the empty one
    // is stored too; FillPlaylistTypes reads it back as an unticked box.
    if (m_choicePlaylistType->IsShown() && m_choicePlaylistType->GetCount() > 0 &&
        m_checkCreatePlaylist->GetValue()) {
        const int selected = std::max(0, m_choicePlaylistType->GetSelection());
        if (const auto* const type = dataOf<CStringData>(*m_choicePlaylistType, selected)) {
            extension = type->extension;
        }
    }
    m_context.SetPlaylistExtension(extension);
    // Comes after the setters, so that one save covers all the values.
    m_context.Save();
    EndModal(wxID_OK);
}

void CRipOptionsDialog::OnCancel() {
    EndModal(wxID_CANCEL);
}

bool CRipOptionsDialog::ShowCentred() {
    CentreOnParent(wxBOTH);
    return ShowModal() == wxID_OK;
}

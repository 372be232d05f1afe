/*
 * Edits the equalizer presets of a playlist on private row copies and writes them back on OK. A
 * list item carries the index of its row object, the selection is a second list of references to
 * the same objects, and updateSelection rebuilds that list from the control after selection
 * events. Choosing a preset changes the selected row objects, redraws the list and, during a
 * preview, reaches the running extractor. Playing a track builds a chain from file stream through
 * equalizer filter to extractor and hands it to the preview panel. Tracks have to be added before
 * run, which empties the rows when the dialog closes.
 */
#include "kelvad/audiopages/EqualizerDialog.h"

#include <wx/sizer.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/EqualizerPresets.h"
#include "kelvad/engine/audio/EqualizerFilterSoundStream.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/startpage/TWTitleWindow.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/MemoryManager.h"
#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace {

// The preview's picture shape and the CD audio it plays.
constexpr double kPreviewAspectRatio = 16.0 / 9.0;
// Given both to the preview panel and to the decoded stream, so the two rates agree.
constexpr std::int32_t kPreviewSampleRate = 44100;

wxString localized(const char16_t* key, const char16_t* english) {
    vanto::String text;
    vanto::localizeString(text, vanto::String(key), vanto::String(english));
    return wxutil::toWxString(text);
}

// A choice entry's preset.
class CPresetClientData final : public wxClientData {
public:
    // The choice control owns this object and deletes it when its entries are cleared; the preset
    // itself is reference-counted and can live on in a row.
    explicit CPresetClientData(vanto::P<CEqualizerData> data) : data(std::move(data)) {}
    const vanto::P<CEqualizerData> data;
};

wxString u16Text(const std::u16string& text) {
    return wxutil::toWxString(vanto::String(text.c_str()));
}

// The row's path as the user reads it: a "file:" URL as its local path.
wxString pathText(const vanto::String& path) {
    const std::u16string text = path.toStdU16String();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test
    // that does not scan the path.
    return u16Text(text.rfind(u"file:", 0) == 0 ? engineUrlText(text) : text);
}

struct SColumn {
    const char16_t* key;
    const char16_t* english;
    int width;
};
constexpr SColumn kColumns[] = {
    {u"CEqualizerDialog.ListCtrl.Columns.Track", u"Track", 50},
    {u"CEqualizerDialog.ListCtrl.Columns.Title", u"Title", 150},
    {u"CEqualizerDialog.ListCtrl.Columns.Length", u"Length", 80},
    {u"CEqualizerDialog.ListCtrl.Columns.Equalizer", u"Equalizer", 100},
    {u"CEqualizerDialog.ListCtrl.Columns.Path", u"Path", 200},
};

}  // namespace

CEqualizerDialog::CTrackInfo::CTrackInfo(IPlaylistEntry& entry, bool equalizerEnabled)
    : entry(entry) {
    // With the feature off, the entry's preset is ignored and the row starts as "none".
    const vanto::P<CEqualizerData> given =
        equalizerEnabled ? entry.getEqualizer() : vanto::P<CEqualizerData>();
    // The row gets an object of its own, so nothing done in the dialog reaches the entry before
    // OK. It is never null, which lets the other methods read its preset without a test.
    equalizer =
        given ? vanto::newObject<CEqualizerData>(given->preset(), given->text())
              : vanto::newObject<CEqualizerData>(equalizer::kNoPreset, equalizer::noPresetName());
}

CEqualizerDialog::CEqualizerDialog(CKelvadApp& app, wxWindow* parent, IAudioPreviewPlayer& player)
    : CwxEqualizerOptionsBase(parent, wxID_ANY,
                              wxString(wxutil::translateEnglishText("Equalizer"))),
      m_app(app) {
    // The order of kColumns fixes the column numbers that refreshRows writes to: 0 is the track
    // number, 1 the title, 2 the length, 3 the equalizer and 4 the path.
    for (long column = 0; column < static_cast<long>(std::size(kColumns)); ++column) {
        const SColumn& c = kColumns[column];
        m_trackList->InsertColumn(column, localized(c.key, c.english), wxLIST_FORMAT_LEFT,
                                  wxutil::dpiScale(c.width));
    }

    m_titleWindow = new CTWTitleWindow(m_headerPanel, wxID_ANY);
    m_titleWindow->setTitle(localized(u"CEqualizerDialog.Title.Title", u"Equalizer settings"));
    m_titleWindow->setSubtitle(localized(u"CEqualizerDialog.Title.Description",
                                         u"Apply an equalizer effect to one or more tracks."));
    m_headerPanel->GetSizer()->Add(m_titleWindow, wxSizerFlags(1).Expand());

    // The panel is owned by m_previewPanel, so the dialog keeps a plain pointer.
    m_preview = &player.createPanel(m_previewPanel);
    m_preview->setListener(this);
    m_preview->setAspectRatio(kPreviewAspectRatio);
    m_preview->setAudioSampleRate(kPreviewSampleRate);
    m_previewPanel->GetSizer()->Add(m_preview->getWindow(), wxSizerFlags(1).Expand());

    m_extractor = nullptr;
    m_currentRow = -1;
    Layout();
    m_app.SkinWxWindow(this);
}

CEqualizerDialog::~CEqualizerDialog() {
    // The child windows still exist here, since the base destructor runs later. The listener is
    // taken back so that the panel does not keep a pointer to a dialog that is going away.
    if (m_preview != nullptr) {
        m_preview->stop();
        m_preview->setListener(nullptr);
    }
}

void CEqualizerDialog::addTrack(IPlaylistEntry& entry) {
    // The row object comes first because refreshRows finds it through the item data. For the third
    // track the list row is 2, the shown number 3 and the item data 2.
    m_rows.push_back(
        vanto::newObject<CTrackInfo>(entry, m_app.IsFeatureEnabled(kFeatureEqualizer)));
    const long row = m_trackList->GetItemCount();
    m_trackList->InsertItem(row, u16Text(equalizer::trackNumberText(static_cast<int>(row) + 1)));
    m_trackList->SetItemData(row, static_cast<long>(m_rows.size() - 1));
    refreshRows(row);
}

void CEqualizerDialog::refreshRows(long row) {
    const long first = row < 0 ? 0 : row;
    // In an empty list a full refresh gives last = -1, and the loop does not run.
    const long last = row < 0 ? m_trackList->GetItemCount() - 1 : row;
    for (long i = first; i <= last; ++i) {
        const CTrackInfo& track = *m_rows.at(static_cast<std::size_t>(m_trackList->GetItemData(i)));
        m_trackList->SetItem(i, 1, wxutil::toWxString(track.entry.getTitle()));
        m_trackList->SetItem(i, 2, u16Text(equalizer::trackLengthText(track.entry.getLength())));
        m_trackList->SetItem(i, 3, wxutil::toWxString(track.equalizer->text()));
        m_trackList->SetItem(i, 4, pathText(track.entry.getPath()));
    }
}

bool CEqualizerDialog::run() {
    SetSize(wxSize(wxutil::dpiScale(640), wxutil::dpiScale(480)));
    CentreOnParent(wxBOTH);
    const int result = ShowModal();
    // The rows refer to the caller's entries, so they are dropped as soon as the dialog closes.
    // Afterwards GetSelection is empty, and another run would need the tracks added again.
    m_selection.clear();
    m_rows.clear();
    m_presetChoice->Clear();
    return result == wxID_OK;
}

void CEqualizerDialog::OnInitDialog(wxInitDialogEvent& event) {
    fillPresets();
    // Skipping lets the toolkit's own dialog initialisation run as well.
    event.Skip();
}

void CEqualizerDialog::fillPresets() {
    for (const equalizer::SPreset& preset : equalizer::presets()) {
        const vanto::String name = equalizer::presetName(preset);
        m_presetChoice->Append(
            wxutil::toWxString(name),
            new CPresetClientData(vanto::newObject<CEqualizerData>(preset.number, name)));
    }
}

void CEqualizerDialog::updateSelection() {
    m_selection.clear();
    std::vector<std::int32_t> presets;
    long last = -1;
    // The search starts before the first row with -1 and returns -1 once no selected row is left.
    for (long row = m_trackList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_trackList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        last = row;
        const vanto::P<CTrackInfo>& track =
            m_rows.at(static_cast<std::size_t>(m_trackList->GetItemData(row)));
        m_selection.push_back(track);
        presets.push_back(track->equalizer->preset());
    }
    // Set for a single selected row alone: with row 2 selected it is 2, with rows 2 and 5 it is
    // -1. The preview relies on this to know which track is meant.
    m_currentRow = m_selection.size() == 1 ? static_cast<std::int32_t>(last) : -1;
    m_selectionPreset = equalizer::commonPreset(presets);
    // Without a selection the choice keeps its last entry; OnUpdatePresetChoice disables it
    // meanwhile.
    if (m_selection.empty()) {
        return;
    }
    // If no entry carries the common preset, wxNOT_FOUND leaves the choice blank.
    int shown = wxNOT_FOUND;
    for (unsigned i = 0; i < m_presetChoice->GetCount(); ++i) {
        const auto* const data =
            static_cast<const CPresetClientData*>(m_presetChoice->GetClientObject(i));
        if (data->data->preset() == m_selectionPreset) {
            shown = static_cast<int>(i);
        }
    }
    m_presetChoice->SetSelection(shown);
}

void CEqualizerDialog::OnTrackSelected(wxListEvent& event) {
    // Moving from a single selected row to another one stops the preview. The test needs the row
    // from before this event, so updateSelection has to come after it.
    if (m_currentRow != -1 && event.GetIndex() != m_currentRow) {
        m_preview->stop();
    }
    updateSelection();
}

void CEqualizerDialog::OnTrackDeselected(wxListEvent&) {
    updateSelection();
}

void CEqualizerDialog::OnTrackDoubleClick(wxListEvent&) {
    updateSelection();
    if (m_selection.size() == 1) {
        playTrack(*m_selection.front());
    }
}

bool CEqualizerDialog::onPlayRequested() {
    // False tells the panel that nothing was loaded, because no row or more than one is selected.
    if (m_currentRow == -1 || m_selection.size() != 1) {
        return false;
    }
    playTrack(*m_selection.front());
    return true;
}

void CEqualizerDialog::OnPresetChosen(wxCommandEvent& event) {
    const int index = event.GetSelection();
    // An event without a selected entry carries a negative index, which must not reach
    // GetClientObject.
    if (index < 0 || static_cast<unsigned>(index) >= m_presetChoice->GetCount()) {
        return;
    }
    const vanto::P<CEqualizerData> chosen =
        static_cast<const CPresetClientData*>(
            m_presetChoice->GetClientObject(static_cast<unsigned>(index)))
            ->data;
    // The mixed mark describes a selection and is no preset that a track could have.
    if (chosen->preset() == equalizer::kMixedPresets) {
        return;
    }
    // The selected rows now share one preset object. It must therefore be replaced, as here, and
    // not changed in place, or the other rows would change too.
    for (const vanto::P<CTrackInfo>& track : m_selection) {
        track->equalizer = chosen;
    }
    m_selectionPreset = chosen->preset();
    refreshRows(-1);
    // The extractor outlives its playback, so the panel is asked whether the sound is still in
    // use. As in playTrack, "none" is passed as null.
    if (m_extractor && (m_preview->isPlaying() || m_preview->isPaused())) {
        m_extractor->setEqualizer(chosen->preset() == equalizer::kNoPreset ? nullptr
                                                                           : chosen.get());
    }
}

void CEqualizerDialog::OnUpdatePresetChoice(wxUpdateUIEvent& event) {
    event.Enable(!m_selection.empty());
}

void CEqualizerDialog::OnHelp(wxCommandEvent&) {
    m_app.ShowHelpTopic(u"equalizer_settings.htm");
}

void CEqualizerDialog::OnOK(wxCommandEvent&) {
    applyAndClose();
}

void CEqualizerDialog::applyAndClose() {
    // "None" is stored in the entry as null, and a row holding the mixed mark leaves its entry
    // untouched. Nothing reaches the entries before this loop, so the other ways of closing the
    // dialog change nothing.
    for (long row = 0; row < m_trackList->GetItemCount(); ++row) {
        const CTrackInfo& track =
            *m_rows.at(static_cast<std::size_t>(m_trackList->GetItemData(row)));
        const std::int32_t number = track.equalizer->preset();
        if (number == equalizer::kNoPreset) {
            track.entry.setEqualizer(nullptr);
        } else if (number != equalizer::kMixedPresets) {
            track.entry.setEqualizer(track.equalizer);
        }
    }
    EndModal(wxID_OK);
}

void CEqualizerDialog::playTrack(CTrackInfo& track) {
    try {
        // Adopting takes over the reference that makeEngineUrl returns, without adding a second
        // one.
        auto url =
            vorx::Ref<vorx::IString>::adopt(makeEngineUrl(track.entry.getPath().toStdU16String()));
        const vorx::SoundFormatRecord format{2, 2, kPreviewSampleRate};
        vorx::Ref<vorx::ISoundStream> stream =
            m_app.CreateConstFormatSoundStream(url.get(), &format);
        url = {};
        // No stream means nothing to play; the preview and m_extractor stay as they were.
        if (!stream) {
            return;
        }
        CEqualizerData* const preset =
            track.equalizer->preset() != equalizer::kNoPreset ? track.equalizer.get() : nullptr;
        auto filter = vorx::Ref<CEqualizerFilterSoundStream>::adopt(
            new CEqualizerFilterSoundStream(stream.get(), preset));
        stream = {};
        // A stream that has ended or failed before any sound was read is not given to the preview.
        if (filter->IsEnd() || filter->HasFailed()) {
            return;
        }
        // Kept in a member so that OnPresetChosen can change the preset while this sound plays.
        m_extractor =
            vanto::newObject<CEqualizedAudioExtractor>(filter.get(), m_app.GetMemoryManager());
        m_preview->setCaption(wxutil::toWxString(track.entry.getTitle()));
        m_preview->setAudioSource(m_extractor);
    } catch (const vanto::CException& error) {
        // Errors end here: they go into the session report, and the dialog stays open for other
        // tracks.
        m_app.GetSessionReport().AddVantoException(error);
    } catch (...) {
        m_app.GetSessionReport().AddErrorW(
            u"CEqualizerDialog::playTrack - could not open track file");
    }
}

// The disc-wide options of the audio-CD page: the labels and tool tips of normalisation and
// pauses, the normalisation, pause and equalizer dialogs, and Shuffle.
#include <wx/stattext.h>

#include "kelvad/app/AppSettings.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/PlaylistEntry.h"
#include "kelvad/audiocd/pages/NormalizeOptionsDialog.h"
#include "kelvad/audiocd/pages/PlaylistDlg.h"
#include "kelvad/audiocd/pages/PlaylistPageSupport.h"
#include "kelvad/audiocd/pages/PlaylistTrackPauseDialog.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/audiopages/EqualizerDialog.h"

namespace {

// The build's per-track pauses in the pause dialog of the image-button page.
constexpr std::uint32_t kFeatureIndividualPauses = 74;

// One playlist entry as the equalizer dialog edits it.
class CEntryOfPlaylist final : public IPlaylistEntry {
public:
    // The wrapper holds a reference and no copy, so the playlist has to keep its entries in place
    // until OnEqualizer returns and the wrappers go.
    explicit CEntryOfPlaylist(CPlaylist::CEntry& entry) : m_entry(entry) {}

    vanto::String getTitle() const override {
        return vanto::String::copyOf(m_entry.GetTitle().c_str());
    }
    vanto::String getPath() const override {
        return vanto::String::copyOf(m_entry.GetSource().c_str());
    }
    std::uint32_t getLength() const override {
        return static_cast<std::uint32_t>(m_entry.GetLength());
    }
    vanto::P<CEqualizerData> getEqualizer() const override { return m_entry.GetEqualizer(); }
    // Writes straight into the playlist's entry; nothing is buffered here that a later step would
    // have to hand on.
    void setEqualizer(vanto::P<CEqualizerData> data) override {
        m_entry.SetEqualizer(std::move(data));
    }

private:
    CPlaylist::CEntry& m_entry;
};

}  // namespace

// The texts are built from the playlist's current state, so callers change the playlist first and
// call this after. The test of m_pauseLabel stands for both labels: m_normalizeLabel is used
// without a test of its own and has to exist whenever the other does.
void CPlaylistDlg::UpdateOptionTexts() {
    if (!m_playlist || !m_pauseLabel) {
        return;
    }
    m_pauseLabel->SetLabel(
        playlistpage::wx(playlistpage::pauseLabel(Look(), m_playlist->GetPauseMode())));
    m_normalizeLabel->SetLabel(playlistpage::wx(playlistpage::normalizeLabel(
        Look(), m_playlist->IsNormalizationEnabled(), m_playlist->GetNormalizationVolume())));
    UpdateOptionTooltips(m_playlist->IsNormalizationEnabled(), m_playlist->GetPauseMode());
}

// Works without a playlist too, unlike UpdateOptionTexts: the switch and the mode come from the
// caller, and the volume falls back to 0.0.
void CPlaylistDlg::UpdateOptionTooltips(bool normalize, std::int32_t pauseMode) {
    if (!m_pauseLabel) {
        return;
    }
    const double volume = m_playlist ? m_playlist->GetNormalizationVolume() : 0.0;
    m_normalizeLabel->SetToolTip(
        playlistpage::wx(playlistpage::normalizeToolTip(normalize, volume)));
    m_pauseLabel->SetToolTip(playlistpage::wx(playlistpage::pauseToolTip(pauseMode)));
}

void CPlaylistDlg::OnNormalizeOptions() {
    if (!m_playlist) {
        return;
    }
    // Made on the heap and released with Destroy() on both paths, after its mode and volume have
    // been read.
    auto* const dialog = new CNormalizeOptionsDialog(m_app, DialogParent());
    dialog->SetMode(m_playlist->GetNormalizationMode());
    dialog->SetVolume(m_playlist->GetNormalizationVolume());
    if (dialog->ShowCentered()) {
        const int mode = dialog->GetMode();
        const double volume = dialog->GetVolume();
        // Stored before the playlist takes them, so that the next project starts the same.
        CAppSettings& settings = m_app.GetSettings();
        settings.WriteProjectProfileInt(vanto::String(u"PlaylistOptions"),
                                        vanto::String(u"NormalizeAllTracks"), mode);
        // The setting is an integer in hundredths, so 89.5 is stored as 8950; the cast cuts off
        // what lies beyond the second decimal.
        settings.WriteProjectProfileInt(vanto::String(u"PlaylistOptions"),
                                        vanto::String(u"VolumeDB"),
                                        static_cast<std::int32_t>(volume * 100));
        // Has to come before UpdateOptionTexts, which reads the mode's effect and the volume back
        // from the playlist.
        m_playlist->SetNormalization(mode, volume);
        m_app.SetModified(true);
        UpdateOptionTexts();
    }
    dialog->Destroy();
}

void CPlaylistDlg::OnPauseOptions() {
    if (!m_playlist) {
        return;
    }
    auto* const dialog = new CPlaylistTrackPauseDialog(m_app, DialogParent());
    // Individual pauses need both the image-button variant of the page and the enabled feature;
    // with either missing the dialog gets false and adds no grid rows.
    dialog->SetPlaylist(m_playlist,
                        m_variant.imageButtons && m_app.IsFeatureEnabled(kFeatureIndividualPauses));
    // The dialog has already written the pauses and the mode into the playlist when this returns
    // true, so only the modified mark and the labels are left to do.
    if (dialog->ShowCentered()) {
        m_app.SetModified(true);
        UpdateOptionTexts();
    }
    dialog->Destroy();
}

void CPlaylistDlg::OnEqualizer() {
    if (!m_playlist) {
        return;
    }
    // Held by pointer so that each wrapper keeps its address while the vector grows; the dialog is
    // handed references to them.
    std::vector<std::unique_ptr<CEntryOfPlaylist>> entries;
    for (std::int32_t i = 0; i < m_playlist->GetCount(); ++i) {
        entries.push_back(std::make_unique<CEntryOfPlaylist>(m_playlist->GetEntry(i)));
    }
    // Declared outside the dialog's block, because the dialog works on a reference to the player
    // and has to be gone before it.
    const std::unique_ptr<IAudioPreviewPlayer> player = MakePlayer();
    bool confirmed = false;
    {
        CEqualizerDialog dialog(m_app, DialogParent(), *player);
        for (const auto& entry : entries) {
            dialog.addTrack(*entry);
        }
        confirmed = dialog.run();
    }
    // A cancelled dialog skips applying the equalizers, rewriting the rows and marking the
    // project, but the controls are still refreshed below.
    if (confirmed) {
        m_playlist->ApplyEqualizers();
        RewriteAllRows();
        m_app.SetModified(true);
    }
    UpdateControls();
}

void CPlaylistDlg::OnShuffle() {
    if (!m_playlist) {
        return;
    }
    m_playlist->Shuffle();
    // The rows still show the former order after the shuffle, so all of them are written anew
    // before the controls are updated.
    RewriteAllRows();
    m_app.SetModified(true);
    UpdateControls();
}

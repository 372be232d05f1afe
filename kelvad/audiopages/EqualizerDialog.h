#pragma once
// The per-track equalizer dialog of the audio-CD playlist.

#include <cstdint>
#include <vector>

#include "kelvad/audio/EqualizedAudioExtractor.h"
#include "kelvad/audio/PlaylistEntry.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/audiopages/wxEqualizerOptionsBase.h"
#include "vanto/core/Object.h"

class CKelvadApp;
class CTWTitleWindow;

// Lets the user give one of the 18 presets, or none, to each track of a playlist and listen to
// a track through its preset in the preview player before confirming. Nothing is written to
// the entries before OK; OK writes every row's preset (none clears the entry's), Cancel or
// closing the window writes nothing. A preset chosen while the preview plays or pauses is heard
// at once. Tracks that cannot be opened for the preview are added to the run report; the dialog
// stays usable.
//
// The caller constructs it, adds the playlist's entries in order (which must outlive the
// dialog), calls run once and destroys it. The preview player is the caller's (it outlives the
// dialog). GUI thread only.
class CEqualizerDialog final : public CwxEqualizerOptionsBase,
                               public moviedisc::wx::preview::IWXMoviePlayerListener {
public:
    // The build's per-track equalizer: without it no entry's preset is shown.
    static constexpr std::uint32_t kFeatureEqualizer = 43;

    // A row's entry and the preset the row has in the dialog.
    class CTrackInfo : public vanto::CObject {
    public:
        // A copy of the entry's preset when the equalizer is enabled and the entry has one,
        // else "none".
        CTrackInfo(IPlaylistEntry& entry, bool equalizerEnabled);

        IPlaylistEntry& entry;
        vanto::P<CEqualizerData> equalizer;
    };

    CEqualizerDialog(CKelvadApp& app, wxWindow* parent, IAudioPreviewPlayer& player);
    ~CEqualizerDialog() override;

    void addTrack(IPlaylistEntry& entry);
    // Shows the dialog modally; true when the user confirmed with OK.
    bool run();

    // The preview asks to play with no sound loaded: plays the one selected row.
    bool onPlayRequested() override;

    wxListCtrl& GetTrackList() const { return *m_trackList; }
    wxChoice& GetPresetChoice() const { return *m_presetChoice; }
    const std::vector<vanto::P<CTrackInfo>>& GetSelection() const { return m_selection; }
    // The preset shown for the selection (the mixed mark when the selected rows differ).
    std::int32_t GetSelectionPreset() const { return m_selectionPreset; }
    const vanto::P<CEqualizedAudioExtractor>& GetExtractor() const { return m_extractor; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnTrackDoubleClick(wxListEvent& event) override;
    void OnTrackDeselected(wxListEvent& event) override;
    void OnTrackSelected(wxListEvent& event) override;
    void OnPresetChosen(wxCommandEvent& event) override;
    void OnUpdatePresetChoice(wxUpdateUIEvent& event) override;
    void OnHelp(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

private:
    void fillPresets();
    void updateSelection();
    // The texts of one row, or of every row for -1.
    void refreshRows(long row);
    void playTrack(CTrackInfo& track);
    void applyAndClose();

    CKelvadApp& m_app;
    std::vector<vanto::P<CTrackInfo>> m_rows;
    std::vector<vanto::P<CTrackInfo>> m_selection;
    std::int32_t m_currentRow = -1;
    std::int32_t m_selectionPreset = -1;
    CTWTitleWindow* m_titleWindow = nullptr;
    IAudioPreviewPanel* m_preview = nullptr;
    vanto::P<CEqualizedAudioExtractor> m_extractor;
};

#pragma once
// The pause dialog of the audio-CD compilation: the standard pause, none, or each track's own.

#include <optional>
#include <vector>

#include "kelvad/audiocd/Playlist.h"
#include "kelvad/audiocd/pages/wxPausesOptionsBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class CKelvadApp;
class CTWTitleWindow;

// Lets the user choose the pause mode of a playlist, and (where the caller allows it) edit each
// track's pause in a grid of titles and pauses. Nothing reaches the playlist before OK: the
// grid edits change the rows' records only. OK sets the playlist's pause mode (each track's own
// first writes every row's pause into its entry) and stores the mode as RemovePauses in the
// current project type's section PlaylistOptions; Cancel or closing the window changes nothing.
// A pause cell takes 0 to 5 seconds; an emptied cell stands for the standard pause of 2 seconds.
//
// The caller constructs it, calls SetPlaylist (the playlist must outlive the dialog), then
// ShowCentered once, and destroys it. GUI thread only; raises nothing.
class CPlaylistTrackPauseDialog : public CwxPausesOptionsBase {
public:
    // The pause the standard mode stands for, and the longest one a track may have (seconds).
    static constexpr double kStandardPauseSeconds = 2.0;
    static constexpr double kMaxPauseSeconds = 5.0;

    // One grid row: its entry and the pause the row has in the dialog.
    class CTrackInfo : public vanto::CObject {
    public:
        // The cell editor of a row's pause: refuses texts that are no number of 0 to 5 and
        // hands an accepted value to its record.
        class wxTrackPauseEditor : public wxGridCellFloatEditor {
        public:
            explicit wxTrackPauseEditor(vanto::P<CTrackInfo> track);
            ~wxTrackPauseEditor() override;
            // The text control takes any text: the refusal is EndEdit's (the float editor's
            // own validator would empty a wrong text when the cell loses the focus).
            void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
            bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
                         wxString* newval) override;
            wxGridCellEditor* Clone() const override { return new wxTrackPauseEditor(m_track); }

        private:
            vanto::P<CTrackInfo> m_track;
        };

        // The entry's pause, the standard pause for a negative one and 5 for a longer one.
        explicit CTrackInfo(CPlaylist::CEntry& entry);

        // The pause a cell text stands for: the standard pause for an empty text, none for a
        // text that is no number or lies outside 0 to 5.
        static std::optional<double> ParsePauseText(const wxString& text);
        // The pause shown for an entry's pause.
        static double ShownPause(double entryPause);

        // The row's editor, made on the first call with one reference, which the caller hands
        // to the grid cell.
        wxTrackPauseEditor* Editor();

        CPlaylist::CEntry& entry;
        double pause;

    private:
        friend class wxTrackPauseEditor;
        // Not owned: the grid's cell keeps it, and it keeps this record.
        wxTrackPauseEditor* m_editor = nullptr;
    };

    CPlaylistTrackPauseDialog(CKelvadApp& app, wxWindow* parent);
    ~CPlaylistTrackPauseDialog() override;

    // Fills the choices and, when allowIndividual, the grid from the playlist (none: no rows).
    void SetPlaylist(CPlaylist* playlist, bool allowIndividual);
    // Centres the dialog on its parent and runs it modally; then clears the grid and the rows'
    // records. True when the user confirmed with OK.
    bool ShowCentered();

    wxRadioButton& GetStandardChoice() const { return *m_standardPause; }
    wxRadioButton& GetNoPauseChoice() const { return *m_noPause; }
    wxRadioButton& GetIndividualChoice() const { return *m_individualPause; }
    wxGrid& GetGrid() const { return *m_pauseGrid; }
    wxButton& GetOkButton() const { return *m_okButton; }
    wxButton& GetCancelButton() const { return *m_cancelButton; }
    wxButton& GetHelpButton() const { return *m_helpButton; }
    const std::vector<vanto::P<CTrackInfo>>& GetTracks() const { return m_tracks; }

protected:
    void OnPauseModeChanged(wxCommandEvent& event) override;
    void OnHelp(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    void clearRows();
    void showGrid(bool show);

    CKelvadApp& m_app;
    CPlaylist* m_playlist = nullptr;
    std::vector<vanto::P<CTrackInfo>> m_tracks;
    CTWTitleWindow* m_titleWindow = nullptr;
};

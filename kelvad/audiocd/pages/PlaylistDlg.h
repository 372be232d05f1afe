#pragma once
// The audio-CD compilation page: the tracks of the disc in burn order, each row one entry of
// the project playlist (number, title, length, file path; artist and equalizer columns where
// the build has them), the buttons that add, remove, move and play tracks, the disc-wide
// options of normalisation and pauses with their labels, and the time bar of the disc under
// the list with the duration in its frame. Tracks come in by the Add dialog, which opens
// again after every pass until the user closes it, and by files dropped on the list; a
// context menu on the list adds, removes the row under the mouse and saves the list as text.
// Leaving forward is refused for an empty list, more than 99 tracks or more than 80 minutes.
//
// The page keeps no tracks itself: the list is rebuilt from the playlist whenever the page is
// entered and after every change, which goes to the playlist first. The texts, leave checks,
// enable rules and moves are the display-free ones of kelvad/audiocd; this class builds the
// controls and forwards their events.
//
// One class serves both looks: CPlaylistDlg with ordinary buttons, CPlaylistDlgEx with the
// skin's small image buttons, tool tips on every button, a Shuffle command, two option frames
// and shorter labels. Made once by the program and kept; a child of the main window's page
// area; the playlist is the application's (not owned). GUI thread only; adding pumps events
// while its wait window shows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "kelvad/audiocd/Playlist.h"
#include "kelvad/audiocd/PlaylistPageTexts.h"
#include "kelvad/mainwnd/MainPage.h"

class CKelvadApp;
class CPlaylistListCtrl;
class CPleaseWait;
class CTimeOnCDCtrl;
class IAudioPreviewPlayer;
class wxMenu;
class wxStaticBox;
class wxStaticText;

namespace kelvat {
struct SFileRequest;
}  // namespace kelvat

// The page's control ids and the commands of its context menu.
namespace playlistids {
inline constexpr int kAdd = 1002;
inline constexpr int kRemove = 1003;
inline constexpr int kMoveUp = 1004;
inline constexpr int kMoveDown = 1005;
inline constexpr int kList = 1006;
inline constexpr int kTimeGroup = 1007;
inline constexpr int kTimeBar = 1008;
inline constexpr int kPlay = 1010;
inline constexpr int kShuffle = 1011;
inline constexpr int kNormalizeChange = 1201;
inline constexpr int kPauseChange = 1202;
inline constexpr int kOptionsFrame = 1333;
inline constexpr int kNormalizeLabel = 1340;
inline constexpr int kPauseLabel = 1341;
inline constexpr int kEqualizer = 1436;
inline constexpr int kNormalizeFrame = 1481;
inline constexpr int kPauseFrame = 1483;
// The page's number for the remove question's "do not ask again".
inline constexpr int kTemplate = 106;

inline constexpr int kMenuAdd = 1;
inline constexpr int kMenuRemove = 2;
inline constexpr int kMenuSaveAsText = 3;
}  // namespace playlistids

// What distinguishes the two looks of the page.
struct SPlaylistPageVariant {
    // Small skinned image buttons, tool tips, Shuffle, the application's audio filters.
    bool imageButtons = false;
};

class CPlaylistDlg : public CMainPage {
public:
    // One pass of the Add dialog: the chosen paths, none when the user closed it.
    using FileChooser = std::function<std::vector<std::u16string>(
        wxWindow* owner, const kelvat::SFileRequest& request)>;
    // Adds one audio file as the playlist's last entry; false when it is no usable audio
    // (nothing added).
    using AudioFileAdder = std::function<bool(const std::u16string& path)>;
    using PreviewPlayerFactory = std::function<std::unique_ptr<IAudioPreviewPlayer>()>;
    // Shows the context menu and answers the chosen command (0: none).
    using MenuChooser = std::function<int(wxMenu& menu)>;
    // The export's file (empty: cancelled).
    using SavePathChooser = std::function<std::u16string(const kelvat::SFileRequest& request)>;

    explicit CPlaylistDlg(CKelvadApp& app, SPlaylistPageVariant variant = {});
    ~CPlaylistDlg() override;

    // The playlist the page edits (not owned); a page with a window shows it at once.
    void SetPlaylist(CPlaylist* playlist);
    CPlaylist* GetPlaylist() const { return m_playlist; }

    // -- Page operations --
    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The bar's pictures from the skin again, and the scale rebuilt.
    void LoadSkinImages() override;

    // -- The list and the totals --
    // Writes row from playlist entry row; appends it when the list is shorter.
    void SetTrackRow(std::int32_t row);
    void RewriteAllRows();
    void UpdateControls();
    void SetupTimeScale();
    void LogAudioCdParameters();

    // -- Adding --
    void OnAdd();
    void OnDropFiles(const std::vector<std::u16string>& paths);
    void ShowAddingWait();
    void CloseAddingWait();

    // -- Editing --
    void MoveSelection(std::int32_t distance);
    void OnMoveUp() { MoveSelection(-1); }
    void OnMoveDown() { MoveSelection(1); }
    // A drag of the focused row begins; the rows under the mouse then take the selection along.
    void OnBeginDrag();
    // The mouse at the point of the list's area while a drag runs.
    void OnDragMove(const wxPoint& areaPoint);
    void OnDragEnd();
    void OnRemove();
    // The context menu's Remove: the row under the mouse, not the selection.
    void RemoveTrackAt(std::int32_t row);
    void OnListKeyDown(int key, bool control);
    void SelectAll();
    // The context menu for the point of the list's area.
    void OnListRightClick(const wxPoint& areaPoint);
    void OnPlay();
    void OnListDoubleClick();
    void PlayTrack(std::int32_t row);
    // "Save items as text" into the given file, or one the user names.
    void ExportTracksAsText(const std::u16string& path = {});

    // -- Options --
    void UpdateOptionTexts();
    void UpdateOptionTooltips(bool normalize, std::int32_t pauseMode);
    void OnNormalizeOptions();
    void OnPauseOptions();
    void OnEqualizer();
    void OnShuffle();

    // -- For the program and the tests --
    void SetAudioFileAdder(AudioFileAdder adder) { m_adder = std::move(adder); }
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetPreviewPlayerFactory(PreviewPlayerFactory factory) {
        m_playerFactory = std::move(factory);
    }
    void SetMenuChooser(MenuChooser chooser) { m_menuChooser = std::move(chooser); }
    void SetSavePathChooser(SavePathChooser chooser) { m_saveChooser = std::move(chooser); }
    const SPlaylistPageVariant& GetVariant() const { return m_variant; }
    wxWindow* GetButton(int id) const;
    CPlaylistListCtrl* GetList() const { return m_list; }
    CTimeOnCDCtrl* GetTimeBar() const { return m_timeBar; }
    wxStaticBox* GetTimeGroup() const { return m_timeGroup; }
    wxStaticText* GetNormalizeLabel() const { return m_normalizeLabel; }
    wxStaticText* GetPauseLabel() const { return m_pauseLabel; }
    CPleaseWait* GetAddingWait() const { return m_wait.get(); }
    std::int64_t GetTotalMinutes() const { return m_totalMinutes; }
    bool IsDragging() const { return m_dragRow >= 0; }
    // Selected rows, ascending.
    std::vector<std::int32_t> GetSelectedRows() const;
    void SelectRows(const std::vector<std::int32_t>& rows);
    // The rows' cells as the list shows them.
    std::vector<std::vector<std::u16string>> GetRowTexts() const;

protected:
    void OnInitDialog() override;

private:
    class CDropTarget;

    void CreateControls();
    void CreateButtons();
    void CreateOptionControls();
    void InsertColumns();
    void AnchorControls();
    void ApplySkin();
    void AddToolTips();
    void BindHandlers();
    void InstallDropTarget();
    void LoadBarBitmaps();

    // Adds the files in order; rowsPerFile: the list and totals grow file by file (drops).
    void AddResolvedFiles(const std::vector<std::u16string>& files, bool rowsPerFile);
    std::vector<std::u16string> ResolveFiles(const std::vector<std::u16string>& paths,
                                             bool fromDialog);
    std::u16string AddDialogFilter();
    std::u16string ResolverFilter();
    std::vector<std::u16string> ChooseFiles(const kelvat::SFileRequest& request);

    void RemoveRowsAndReselect(std::int32_t firstSelected);
    std::unique_ptr<IAudioPreviewPlayer> MakePlayer();
    wxWindow* DialogParent();

    playlistpage::ELook Look() const;
    playlistpage::SColumns Columns() const;
    std::u16string ContentType();
    std::int32_t RowCount() const;
    std::int32_t PlaylistCount() const { return m_playlist ? m_playlist->GetCount() : 0; }

    CKelvadApp& m_app;
    const SPlaylistPageVariant m_variant;
    CPlaylist* m_playlist = nullptr;

    CPlaylistListCtrl* m_list = nullptr;
    CTimeOnCDCtrl* m_timeBar = nullptr;
    wxStaticBox* m_timeGroup = nullptr;
    std::vector<wxStaticBox*> m_optionFrames;
    wxStaticText* m_normalizeLabel = nullptr;
    wxStaticText* m_pauseLabel = nullptr;
    std::vector<std::pair<int, wxWindow*>> m_buttons;
    // The bar's pictures: free, used, limit, too much.
    wxBitmap m_barFree;
    wxBitmap m_barUsed;
    wxBitmap m_barLimit;
    wxBitmap m_barTooMuch;

    std::int64_t m_totalMinutes = 0;
    std::int32_t m_dragRow = -1;
    std::unique_ptr<CPleaseWait> m_wait;

    AudioFileAdder m_adder;
    FileChooser m_chooser;
    PreviewPlayerFactory m_playerFactory;
    MenuChooser m_menuChooser;
    SavePathChooser m_saveChooser;
};

// The look of the page users of this build see: image buttons with tool tips and Shuffle.
class CPlaylistDlgEx : public CPlaylistDlg {
public:
    explicit CPlaylistDlgEx(CKelvadApp& app);
};

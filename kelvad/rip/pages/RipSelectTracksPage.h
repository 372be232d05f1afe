#pragma once
// The select-tracks page of the rip flow: the album's artist, title, year and genre, the cover
// picture with its menu (a file, the cover-art search, clear), and the disc's tracks with a
// check box each, their titles and artists (edited in place) and lengths; buttons select all or
// none, capitalise every name, rename the chosen track and play it.
//
// The page keeps nothing of its own: every value lives in the application's rip context, which
// the page binds to the disc in the current drive whenever it is entered. The first entry for a
// disc looks it up in the CD database while the wait window shows (RipSelectTracksLookup.cpp);
// the result fills the album data, the titles and every track's tags.
//
// Made once by the page flow and kept; a child of the main window's page area. GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "kelvad/mainwnd/MainPage.h"
#include "vorx/AudioDisc.h"

class CAppFreeDBLookupHost;
namespace riptags {
struct SCoverData;
}  // namespace riptags
class CEditableListCtrl;
class CFreeDBInfoRetriever;
struct CFreeDBDiscRecord;
class CImageControl;
class CKelvadApp;
class CPaintedButtonCtrl;
class CPleaseWait;
class CRipAudioContext;
class CWindowMessageEvent;
class IAudioPreviewPlayer;
class wxButton;
class wxComboBox;
class wxMenu;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

// The page's control ids and the commands of its cover menu.
namespace selecttracksids {
inline constexpr int kList = 1184;
inline constexpr int kRename = 1185;
inline constexpr int kSelectAll = 1186;
inline constexpr int kSelectNone = 1187;
inline constexpr int kSeparator = 1166;
inline constexpr int kArtistLabel = 1393;
inline constexpr int kAlbumLabel = 1394;
inline constexpr int kAlbum = 1391;
inline constexpr int kArtist = 1392;
inline constexpr int kPlay = 1010;
inline constexpr int kCapitalization = 1012;
inline constexpr int kYearLabel = 1397;
inline constexpr int kYear = 1398;
inline constexpr int kGenreLabel = 1399;
inline constexpr int kChangeCover = 1188;
inline constexpr int kGenre = 1450;
inline constexpr int kCoverPreview = 1447;

inline constexpr int kMenuClear = 1;
inline constexpr int kMenuLoadFile = 2;
inline constexpr int kMenuInternetSearch = 3;

// The lookup's polling timer.
inline constexpr int kLookupTimer = 17;
inline constexpr int kLookupPeriodMs = 100;
}  // namespace selecttracksids

class CRipSelectTracksPage : public CMainPage {
public:
    // Shows the cover menu and answers the chosen command (0: none).
    using MenuChooser = std::function<int(wxMenu& menu)>;
    // The cover file the user picks; empty when cancelled.
    using CoverFileChooser = std::function<std::u16string(wxWindow* owner)>;
    // The cover-art search for the text; the local path of the chosen cover, empty when
    // cancelled.
    using CoverSearch = std::function<std::u16string(wxWindow* owner, const wxString& text)>;
    using PreviewPlayerFactory = std::function<std::unique_ptr<IAudioPreviewPlayer>()>;
    // The disc the page binds the rip context to on entry (default: the application's current
    // disc).
    using DiscSource = std::function<vorx::Ref<vorx::IAudioDisc>()>;

    explicit CRipSelectTracksPage(CKelvadApp& app);
    ~CRipSelectTracksPage() override;

    // -- Page operations --
    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The cover preview drawn again from the current cover.
    void RefreshAppearance();
    void LoadSkinImages() override { RefreshAppearance(); }

    // -- The list and the fields --
    void UpdateControls();

    // -- Editing (RipSelectTracksEditing.cpp) --
    void OnTrackChecked(long row);
    void OnSelectAll();
    void OnSelectNone();
    void OnCapitalization();
    void OnRename();
    // A click at a point of the rows' window.
    void OnTrackClick(const wxPoint& rowsPoint);
    void OnTrackKeyDown(int key, bool control);
    void OnTrackDoubleClick();
    void OnCellTextChanged(CWindowMessageEvent& event);
    void OnAlbumKillFocus();
    void OnArtistKillFocus();
    void OnGenreKillFocus();
    // False, after its message, when the year holds more than digits.
    bool OnYearKillFocus();
    void OnPlay();
    void PlayTrack(std::int32_t row);

    // -- The cover (RipSelectTracksCover.cpp) --
    void OnChangeCover();
    // Writes the current cover into every track's tags; false when the cover file could not be
    // read (reported, the cover cleared).
    bool ApplyCoverToTracks();
    // The current cover's type and data; false, after a message, when its file cannot be read
    // (the cover is then cleared).
    bool ReadCover(riptags::SCoverData& cover);

    // -- The lookup (RipSelectTracksLookup.cpp) --
    // Starts the CD-database lookup of the bound disc with its wait window and timer.
    void StartLookup();
    void OnLookupTimer();
    // Ends the lookup and takes over its result.
    void ApplyLookupResult();
    // Drops a running lookup without taking its result.
    void StopLookup();
    void ApplyDiscRecord(const CFreeDBDiscRecord& record);
    bool IsLookingUp() const { return m_lookupTimer.IsRunning(); }

    // -- For the program and the tests --
    void SetMenuChooser(MenuChooser chooser) { m_menuChooser = std::move(chooser); }
    void SetCoverFileChooser(CoverFileChooser chooser) { m_fileChooser = std::move(chooser); }
    void SetCoverSearch(CoverSearch search) { m_coverSearch = std::move(search); }
    void SetPreviewPlayerFactory(PreviewPlayerFactory factory) {
        m_playerFactory = std::move(factory);
    }
    void SetDiscSource(DiscSource source) { m_discSource = std::move(source); }
    wxWindow* GetControl(int id) const;
    CEditableListCtrl* GetList() const { return m_list; }
    CImageControl* GetCoverPreview() const { return m_cover; }
    CPleaseWait* GetLookupWait() const { return m_wait.get(); }
    // The rows' cells as the list shows them, and their check boxes.
    std::vector<std::vector<std::u16string>> GetRowTexts() const;
    std::vector<bool> GetRowChecks() const;
    // Selects and focuses the row (none: -1) as a click does.
    void SelectRow(long row);
    long GetSelectedRow() const;

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void InsertColumns();
    void AnchorControls();
    void ApplySkin();
    void CreateToolTips();
    void BindHandlers();
    void UpdateRowButtons();
    void FillRows();
    // Every track's tags with the key set to the value.
    void SetTagOfAllTracks(const std::u16string& key, const std::u16string& value);
    void ChooseCoverFile();
    void SearchCover();
    wxWindow* DialogParent();
    std::unique_ptr<IAudioPreviewPlayer> MakePlayer();
    CRipAudioContext& Context();
    std::int32_t RowCount() const;

    CKelvadApp& m_app;

    wxStaticText* m_artistLabel = nullptr;
    wxStaticText* m_albumLabel = nullptr;
    wxStaticText* m_yearLabel = nullptr;
    wxStaticText* m_genreLabel = nullptr;
    wxTextCtrl* m_artist = nullptr;
    wxTextCtrl* m_album = nullptr;
    wxTextCtrl* m_year = nullptr;
    CPaintedButtonCtrl* m_rename = nullptr;
    CPaintedButtonCtrl* m_selectNone = nullptr;
    CPaintedButtonCtrl* m_selectAll = nullptr;
    wxButton* m_change = nullptr;
    CEditableListCtrl* m_list = nullptr;
    CPaintedButtonCtrl* m_play = nullptr;
    CPaintedButtonCtrl* m_capitalization = nullptr;
    wxStaticLine* m_separator = nullptr;
    CImageControl* m_cover = nullptr;
    wxComboBox* m_genre = nullptr;

    // The running lookup with its host and wait window; none while idle. The lookup goes
    // before its host, the host before the wait window.
    std::unique_ptr<CPleaseWait> m_wait;
    std::unique_ptr<CAppFreeDBLookupHost> m_lookupHost;
    std::unique_ptr<CFreeDBInfoRetriever> m_lookup;
    // Set while a step of the lookup runs; a timer tick that comes meanwhile does nothing.
    bool m_stepping = false;
    // Set while the page itself changes the list, whose reports are then no user changes.
    bool m_filling = false;
    wxTimer m_lookupTimer;

    MenuChooser m_menuChooser;
    CoverFileChooser m_fileChooser;
    CoverSearch m_coverSearch;
    PreviewPlayerFactory m_playerFactory;
    DiscSource m_discSource;
};

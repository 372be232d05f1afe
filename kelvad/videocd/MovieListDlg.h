#pragma once
// The video-CD compilation page: the movies of a VCD or SVCD project in track order (number,
// title, playing time, size, path), the disc title above them, the buttons Add, Remove, Move
// up, Move down and Play beside them and the size bar with the estimated size and duration
// below. The page keeps no movies of its own: every row shows the item of the engine
// project's simple-video list at the same index, the rows are rebuilt from that list on every
// activation and every change goes to the list first. Movies come in through the module-keyed
// open dialog, which stays open for several selections, and by dropping files on the list;
// each is checked by the application's video analysis before it is added. Leaving forward
// needs one to 98 movies that fit on the disc.
//
// The page class serves both looks: CMovieListDlgEx shows skinned 24 x 24 image buttons with
// tool tips in the places of its template; everything else behaves alike. Made once by the
// flow and kept by the application; a child of the main window's page area. GUI thread only;
// adding pumps events while the dialog runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "kelvad/mainwnd/MainPage.h"
#include "vanto/core/Ptr.h"
#include "vorx/Video.h"

class CKelvadApp;
class CPlaylistListCtrl;
class CTimeOnCDCtrl;
class wxStaticBox;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace kelvat {
class IFileOpenDialogEx;
}  // namespace kelvat

// The control ids of the page's templates.
namespace movielistids {
inline constexpr int kTemplatePlain = 1125;
inline constexpr int kTemplateImageButtons = 1186;
inline constexpr int kAdd = 1002;
inline constexpr int kRemove = 1003;
inline constexpr int kMoveUp = 1004;
inline constexpr int kMoveDown = 1005;
inline constexpr int kList = 1006;
inline constexpr int kGroup = 1007;
inline constexpr int kSizeBar = 1008;
inline constexpr int kPlay = 1010;
inline constexpr int kTitleLabel = 1119;
inline constexpr int kTitleEdit = 1120;
inline constexpr int kSeparator = 1363;
}  // namespace movielistids

// What the page works on and with. The application's by default; tests give their own engine
// list, project, video check or opener.
struct SMovieListSources {
    std::function<vorx::Ref<vorx::ISimpleVideoComponent>()> trackList;
    std::function<vorx::Ref<vorx::ISimpleVideoProject>()> project;
    // True when the movie of the engine URL may be added.
    std::function<bool(vorx::IInterface* url)> checkVideo;
    // Opens the plain path with the desktop's program for it.
    std::function<bool(const std::u16string& path)> openPath;
};

class CMovieListDlg : public CMainPage {
public:
    // imageButtons: the look of template 1186 (CMovieListDlgEx).
    explicit CMovieListDlg(CKelvadApp& app, bool imageButtons = false);
    ~CMovieListDlg() override;

    // -- Page operations --
    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanExit() override;
    void CommitToProject() override { StoreData(); }
    void LoadSkinImages() override { RefreshAppearance(); }

    // Writes row i from item i of the engine list (inserts it after the last row).
    virtual void SetTrackRow(int row);
    // Enables the buttons for the selection and shows the totals.
    virtual void UpdateControls();
    void SetupSizeScale();
    // Moves the selected rows by the signed distance (clamped at both ends).
    void MoveSelection(int distance);
    // The title goes to the engine list.
    void StoreData();
    // Reloads the bar pictures of the current skin and sets the scale up again.
    void RefreshAppearance();

    // -- Commands --
    void OnAdd();
    // Paths of one selection of the dialog or one drop: each checked and appended in order.
    void AddMovies(const std::vector<std::u16string>& paths);
    void OnDropFiles(const std::vector<std::u16string>& paths);
    void OnRemove();
    void OnPlay();
    void OnTitleChange();

    // -- For the flow and the tests --
    int GetTemplateId() const;
    bool HasImageButtons() const { return m_imageButtons; }
    void SetSources(SMovieListSources sources) { m_sources = std::move(sources); }
    const SMovieListSources& GetSources() const { return m_sources; }
    const vanto::P<kelvat::IFileOpenDialogEx>& GetAddDialog() const { return m_addDialog; }
    CPlaylistListCtrl* GetList() const { return m_list; }
    CTimeOnCDCtrl* GetSizeBar() const { return m_sizeBar; }
    wxStaticBox* GetGroup() const { return m_group; }
    wxTextCtrl* GetTitleEdit() const { return m_titleEdit; }
    wxWindow* GetButton(int id) const;
    // The selected rows in ascending order.
    std::vector<int> GetSelectedRows() const;
    // Selects exactly the rows (the focus on the first), as clicks would.
    void SelectRows(const std::vector<int>& rows);
    // The window whose drop target takes dropped files (the list's row area).
    wxWindow* GetDropWindow() const;
    // The bar picture of the name as loaded (null when the skin has none).
    const wxBitmap* GetBarPicture(int index) const;

    // Row dragging, as the list's mouse reports it: the drag starts on the focused row, and
    // each row the pointer reaches moves the selection there.
    void BeginRowDrag();
    void DragOverRow(int row);
    void EndRowDrag();

protected:
    void OnInitDialog() override;
    CKelvadApp& App() const { return m_app; }

private:
    class CDropTarget;
    class CAddListener;

    void CreateControls();
    void CreateButtons();
    void InsertColumns();
    void AnchorControls();
    void ApplySkin();
    void AddToolTips();
    void BindHandlers();
    void SetTexts();
    void ReleaseRows();
    void AppendMovie(const std::u16string& path);
    void OnListKeyDown(int key);
    void OnListMouse(wxMouseEvent& event);
    wxWindow* HostWindow();

    CKelvadApp& m_app;
    const bool m_imageButtons;
    SMovieListSources m_sources;
    vorx::Ref<vorx::ISimpleVideoComponent> m_videoTrackList;
    vorx::Ref<vorx::ISimpleVideoProject> m_videoProject;
    // The engine item of every row, in row order.
    std::vector<vorx::Ref<vorx::ISimpleVideoItem>> m_rowItems;
    int m_dragRow = -1;
    bool m_dragging = false;
    bool m_suppressModified = false;
    vanto::P<kelvat::IFileOpenDialogEx> m_addDialog;
    std::unique_ptr<wxBitmap> m_barPictures[5];

    wxStaticText* m_titleLabel = nullptr;
    wxTextCtrl* m_titleEdit = nullptr;
    wxStaticLine* m_separator = nullptr;
    CPlaylistListCtrl* m_list = nullptr;
    wxStaticBox* m_group = nullptr;
    CTimeOnCDCtrl* m_sizeBar = nullptr;
    std::vector<std::pair<int, wxWindow*>> m_buttons;
};

// The image-button look on template 1186.
class CMovieListDlgEx : public CMovieListDlg {
public:
    explicit CMovieListDlgEx(CKelvadApp& app) : CMovieListDlg(app, true) {}
};

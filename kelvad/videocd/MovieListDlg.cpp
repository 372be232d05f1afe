// The video-CD page's life: made on its template, the engine list taken on activation and the
// rows rebuilt from it, the title stored into it, the checks of leaving forward, and the
// handlers of its controls.
#include "kelvad/videocd/MovieListDlg.h"

#include <wx/dnd.h>
#include <wx/listbase.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/videocd/MovieListRules.h"
#include "kelvad/videocd/MovieListView.h"
#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"
#include "vorx/engine/LocatorText.h"

namespace ids = movielistids;
using movielistview::fromWx;
using movielistview::localized;
using movielistview::toWx;

namespace {

// The page's design size in dialog units: the template and its margins.
constexpr int kPageWidth = 392 + 2 * movielistview::kMargin;
constexpr int kPageHeight = 212;
// OnActivatePage compares the project type with these two values to choose the help topic; with
// another type the topic set before stays.
constexpr std::int32_t kTypeVideoCd = 6;
constexpr std::int32_t kTypeSuperVideoCd = 7;
// The disc type whose capacity a video CD is checked against.
constexpr std::int32_t kVideoCdDiscType = 1;

// Each lambda holds the application by reference, so it must outlive the page and every copy of
// these sources. Nothing is fetched here: the track list and project are queried when the page is
// activated, so each activation works on the project that is current then.
SMovieListSources applicationSources(CKelvadApp& app) {
    SMovieListSources sources;
    sources.trackList = [&app] {
        return vorx::query<vorx::ISimpleVideoComponent>(
            app.GetProjectComponent("SimpleVideo", vorx::kIdSimpleVideoComponent).get(),
            vorx::kIdSimpleVideoComponent);
    };
    sources.project = [&app] {
        return vorx::query<vorx::ISimpleVideoProject>(app.GetEngineProject().get(),
                                                      vorx::kIdSimpleVideoProject);
    };
    sources.checkVideo = [&app](vorx::IInterface* url) { return app.AnalyzeVideoFile(url); };
    sources.openPath = [&app](const std::u16string& path) {
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(vorx::engine::fileLocatorOf(
                                         vanto::String::copyOf(path.c_str()).toStdString())));
        // A path that gives no URI counts as not opened, and the desktop is not asked.
        return uri && vanto::win32::openWithDesktop(*uri, app.GetDesktopOpener());
    };
    return sources;
}

}  // namespace

// Files dropped on the movie list.
class CMovieListDlg::CDropTarget : public wxFileDropTarget {
public:
    explicit CDropTarget(CMovieListDlg& page) : m_page(page) {}

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::u16string> paths;
        for (const wxString& name : names) {
            paths.push_back(fromWx(name));
        }
        m_page.OnDropFiles(paths);
        return true;
    }

private:
    CMovieListDlg& m_page;
};

// RefreshAppearance runs here before the window exists, while the list, size bar and other control
// pointers are still null, so it has to work without them.
CMovieListDlg::CMovieListDlg(CKelvadApp& app, bool imageButtons)
    : CMainPage(wxSize(kPageWidth, kPageHeight)),
      m_app(app),
      m_imageButtons(imageButtons),
      m_sources(applicationSources(app)) {
    RefreshAppearance();
}

CMovieListDlg::~CMovieListDlg() = default;

int CMovieListDlg::GetTemplateId() const {
    return m_imageButtons ? ids::kTemplateImageButtons : ids::kTemplatePlain;
}

bool CMovieListDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

wxWindow* CMovieListDlg::HostWindow() {
    return GetParent() ? GetParent() : this;
}

wxWindow* CMovieListDlg::GetDropWindow() const {
    return m_list ? m_list->GetListArea() : nullptr;
}

// Needs the list, its row area, the title field and the buttons in place already, because the
// pointers are used unchecked. The window takes ownership of the drop target, which is why it is
// created with new and never deleted here.
void CMovieListDlg::BindHandlers() {
    GetDropWindow()->SetDropTarget(new CDropTarget(*this));
    for (const auto& [id, button] : m_buttons) {
        // The id is copied into the lambda because the structured binding belongs to the loop pass
        // and is gone when a click arrives. Play has no case of its own and is reached through the
        // default branch.
        button->Bind(wxEVT_BUTTON, [this, id = id](wxCommandEvent&) {
            switch (id) {
                case ids::kAdd:
                    OnAdd();
                    break;
                case ids::kRemove:
                    OnRemove();
                    break;
                case ids::kMoveUp:
                    MoveSelection(-1);
                    break;
                case ids::kMoveDown:
                    MoveSelection(1);
                    break;
                default:
                    OnPlay();
                    break;
            }
        });
    }
    // Skipping the event lets the list's own handling continue. A selection made by mouse,
    // keyboard or code thereby ends in the same refresh of buttons and totals.
    const auto selectionChanged = [this](wxListEvent& event) {
        event.Skip();
        UpdateControls();
    };
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, selectionChanged);
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        event.Skip();
        if (!GetSelectedRows().empty()) {
            UpdateControls();
        }
    });
    m_list->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        event.Skip();
        OnListKeyDown(event.GetKeyCode());
    });
    // Motion and button release share one handler, which tells them apart by event type. They are
    // bound on the row area, so their positions are relative to that window and not to the list.
    m_list->GetListArea()->Bind(wxEVT_MOTION, &CMovieListDlg::OnListMouse, this);
    m_list->GetListArea()->Bind(wxEVT_LEFT_UP, &CMovieListDlg::OnListMouse, this);
    m_titleEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        OnTitleChange();
    });
}

bool CMovieListDlg::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    // Setting the title below sends a text event just as typing does. Without this flag
    // OnTitleChange would mark the project modified merely because the page was shown.
    m_suppressModified = true;
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, true);
        const std::int32_t type = App().GetProjectType();
        if (type == kTypeVideoCd) {
            host->SetHelpTopic("#90640");
        } else if (type == kTypeSuperVideoCd) {
            host->SetHelpTopic("#91640");
        }
    }
    SetPageTitle(toWx(movielistview::expanded(
        App(), fromWx(localized(u"CMovieListDlg.ctrlPlaylistDesc2",
                                u"All movies in the list will be burned to your "
                                u"%CONTENTTYPE%.")))));
    // The references are taken anew on every activation and dropped in OnLeavePage. Either may be
    // null, or its source unset; the page then shows an empty title, no rows and zero totals.
    m_videoTrackList = m_sources.trackList ? m_sources.trackList() : nullptr;
    m_videoProject = m_sources.project ? m_sources.project() : nullptr;
    const auto title =
        vorx::Ref<vorx::IString>::adopt(m_videoTrackList ? m_videoTrackList->GetTitle() : nullptr);
    m_titleEdit->SetValue(toWx(engineTextOf(title.get())));
    // The rows must be emptied first: SetTrackRow overwrites an index that exists and appends
    // otherwise. Starting from none, rows 0, 1 and 2 of a three-movie list are each appended in
    // turn.
    ReleaseRows();
    const int count = m_videoTrackList ? m_videoTrackList->GetItemCount() : 0;
    for (int row = 0; row < count; ++row) {
        SetTrackRow(row);
    }
    UpdateControls();
    m_suppressModified = false;
    return true;
}

// Does nothing before the first activation or after the page was left, when there is no engine
// list to write to. If no engine string can be made from the text, the list keeps its former
// title.
void CMovieListDlg::StoreData() {
    if (!m_videoTrackList || !m_titleEdit) {
        return;
    }
    const auto title =
        vorx::Ref<vorx::IString>::adopt(makeEngineUrl(fromWx(m_titleEdit->GetValue())));
    if (title) {
        m_videoTrackList->SetTitle(title.get());
    }
}

// The title is stored in both directions, and even when the checks then refuse to leave. Only
// leaving forward is checked; going back is always allowed.
bool CMovieListDlg::OnLeavePage(bool forward) {
    StoreData();
    if (forward) {
        movielist::SLeaveFacts facts;
        facts.titleLength = movielist::characterCount(fromWx(m_titleEdit->GetValue()));
        facts.movies = m_list->GetItemCount();
        facts.neededSectors = m_videoProject ? m_videoProject->GetNeededSectors() : 0;
        facts.capacitySectors = movielistview::discTypeCapacity(App(), kVideoCdDiscType);
        const movielist::SLeaveVerdict verdict = movielist::checkLeaveForward(facts);
        // Messages are shown before the verdict is looked at, so one can also accompany a leave
        // that is permitted.
        for (const movielist::SLeaveMessage& message : verdict.messages) {
            App().ShowMessageNoCaption(toWx(movielistview::expanded(App(), message.text)),
                                       message.style);
        }
        // Returning before the release below keeps rows and engine references intact, so the user
        // can correct the list on the page that stays open.
        if (!verdict.mayLeave) {
            return false;
        }
    }
    // Once the track list is reset, the editing commands return at their null check, so late calls
    // change nothing until the next activation.
    ReleaseRows();
    m_videoTrackList.reset();
    m_videoProject.reset();
    return true;
}

bool CMovieListDlg::CanExit() {
    // An empty list, or one whose changes are saved, loses nothing.
    if (!m_list || m_list->GetItemCount() == 0 || !App().IsProjectModified()) {
        return true;
    }
    return ConfirmDiscardChanges();
}

void CMovieListDlg::OnTitleChange() {
    if (!m_suppressModified) {
        App().SetModified(true);
    }
}

// List rows and m_rowItems are emptied together, since a row number is used directly as index into
// m_rowItems.
void CMovieListDlg::ReleaseRows() {
    if (m_list) {
        m_list->DeleteAllItems();
    }
    m_rowItems.clear();
}

// Editing the audio-CD track list: moving the selection by the buttons and by dragging,
// removing tracks after the confirmation, the keys and the context menu of the list, the
// preview of a track and the export of the list as text. Every change goes to the playlist
// first; the rows are rewritten from it so that the numbers stay 1, 2, 3...
#include <wx/menu.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/CDAudioExtractor.h"
#include "kelvad/audio/SoundStream2ReadStream.h"
#include "kelvad/audiocd/PlaylistPageRules.h"
#include "kelvad/audiocd/TrackListExport.h"
#include "kelvad/audiocd/pages/PlaylistDlg.h"
#include "kelvad/audiocd/pages/PlaylistPageSupport.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/listctrl/ListCtrlExTypes.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "kelvad/util/MenuBitmaps.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryManager.h"
#include "vorx/engine/LocatorText.h"

namespace ids = playlistids;
using playlistpage::text;

// Needs the list and the buttons to exist already: the list is used without a check, and a button
// created later would get no handler.
void CPlaylistDlg::BindHandlers() {
    InstallDropTarget();
    const std::pair<int, std::function<void()>> commands[] = {
        {ids::kAdd, [this] { OnAdd(); }},
        {ids::kRemove, [this] { OnRemove(); }},
        {ids::kMoveUp, [this] { OnMoveUp(); }},
        {ids::kMoveDown, [this] { OnMoveDown(); }},
        {ids::kPlay, [this] { OnPlay(); }},
        {ids::kEqualizer, [this] { OnEqualizer(); }},
        {ids::kShuffle, [this] { OnShuffle(); }},
        {ids::kNormalizeChange, [this] { OnNormalizeOptions(); }},
        {ids::kPauseChange, [this] { OnPauseOptions(); }},
    };
    for (const auto& [id, command] : commands) {
        // The table names the commands of both looks; an id without a button on this page is
        // skipped.
        if (wxWindow* const button = GetButton(id)) {
            // The handler outlives the local table, so it must hold its own copy of the command.
            button->Bind(wxEVT_BUTTON, [command = command](wxCommandEvent&) { command(); });
        }
    }
    // Selecting and deselecting both refresh the controls, because what can be done depends on the
    // selection. Skip leaves the event to the list as well.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        event.Skip();
        UpdateControls();
    });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) {
        event.Skip();
        UpdateControls();
    });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnListDoubleClick(); });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) {
        const wxWindow* const area = m_list->GetListArea();
        // OnListRightClick expects coordinates of the list's area, so the screen position of the
        // mouse is converted. Without an area the point does not matter, as that method then
        // reports no hit.
        OnListRightClick(area ? area->ScreenToClient(wxGetMousePosition()) : wxPoint(-1, -1));
    });
    m_list->Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent&) { OnBeginDrag(); });
    // The list reports no drag of its own: a move with the left button held starts one.
    if (wxWindow* const area = m_list->GetListArea()) {
        area->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            event.Skip();
            // A move without the button held ends a drag whose release never arrived here. With no
            // drag running, OnDragEnd returns at once.
            if (!event.LeftIsDown()) {
                OnDragEnd();
                return;
            }
            // If no row has the focus, OnBeginDrag leaves the drag row at -1, OnDragMove does
            // nothing, and the next move tries again.
            if (!IsDragging()) {
                OnBeginDrag();
            }
            OnDragMove(event.GetPosition());
        });
        area->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            event.Skip();
            OnDragEnd();
        });
        // The capture is already gone when this event arrives, so only the drag row is reset;
        // ReleaseMouse must not be called here. wxWidgets expects every window that captures the
        // mouse to handle this event.
        area->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragRow = -1; });
        // The list's own key report carries no key: the keys are read where they arrive.
        area->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            event.Skip();
            OnListKeyDown(event.GetKeyCode(), event.ControlDown());
        });
    }
}

// -- Moving --

void CPlaylistDlg::MoveSelection(std::int32_t distance) {
    if (!m_playlist) {
        return;
    }
    const std::vector<std::int32_t> selected = GetSelectedRows();
    // The steps must be applied in the order given, since each MoveEntry shifts the indexes that
    // the next step works on.
    const auto steps = playlistpage::moveSteps(selected, RowCount(), distance);
    for (const playlistpage::SMoveStep& step : steps) {
        m_playlist->MoveEntry(step.from, step.to);
        // A move shifts every entry between its two ends. Going from 5 to 2 changes entries 2, 3,
        // 4 and 5, so these four rows are written again with their new numbers.
        for (std::int32_t row = std::min(step.from, step.to); row <= std::max(step.from, step.to);
             ++row) {
            SetTrackRow(row);
        }
        // Rewriting the cells does not carry the highlight along, so it is moved by hand. Clearing
        // comes before setting.
        m_list->SetItemState(step.from, 0, LVIS_SELECTED);
        m_list->SetItemState(step.to, LVIS_SELECTED, LVIS_SELECTED);
    }
    // A call that yields no step leaves the project's modified state alone.
    if (!steps.empty()) {
        m_app.SetModified(true);
    }
    UpdateControls();
}

void CPlaylistDlg::OnBeginDrag() {
    m_dragRow = m_list->GetNextItem(-1, LVNI_FOCUSED);
    wxWindow* const area = m_list->GetListArea();
    // The capture keeps move and release events coming when the mouse leaves the area. The check
    // avoids capturing twice.
    if (m_dragRow >= 0 && area && !area->HasCapture()) {
        area->CaptureMouse();
    }
}

void CPlaylistDlg::OnDragMove(const wxPoint& areaPoint) {
    if (m_dragRow < 0) {
        return;
    }
    std::uint32_t flags = 0;
    // Hit tests take the list's coordinates, the header included.
    const wxPoint point = areaPoint + (m_list->GetListArea()->GetPosition());
    const std::int32_t row = m_list->HitTest(point, &flags);
    // Outside any row nothing moves, but the drag goes on and continues once the mouse is over a
    // row again.
    if (row < 0) {
        return;
    }
    // At the upper edge the previous row is scrolled into view, at the lower edge the next one, so
    // that a drag can go beyond the visible rows. The first and last row have no such neighbour.
    if ((flags & LVHT_ABOVE) != 0 && row > 0) {
        m_list->EnsureVisible(row - 1, false);
        m_list->SetItemState(row - 1, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if ((flags & LVHT_BELOW) != 0 && row < RowCount() - 1) {
        m_list->EnsureVisible(row + 1, false);
        m_list->SetItemState(row + 1, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    m_list->SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    // Moves within the same row do nothing. Dragging from row 4 to row 6 calls MoveSelection(2),
    // which moves the whole selection and not just the dragged row. The drag row is then set to 6
    // so that the next distance counts from there.
    if (row != m_dragRow) {
        MoveSelection(row - m_dragRow);
        m_dragRow = row;
    }
}

void CPlaylistDlg::OnDragEnd() {
    if (m_dragRow < 0) {
        return;
    }
    // Reset before the release, so that anything the release sets off already sees the drag as
    // finished.
    m_dragRow = -1;
    wxWindow* const area = m_list->GetListArea();
    if (area && area->HasCapture()) {
        area->ReleaseMouse();
    }
}

// -- Removing --

void CPlaylistDlg::OnRemove() {
    const std::vector<std::int32_t> selected = GetSelectedRows();
    if (selected.empty() || !m_playlist) {
        return;
    }
    if (ConfirmDeleteEntries(m_app, ids::kTemplate, DialogParent())) {
        // From the last selected row up, so that the rows still to go keep their index.
        for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
            // Playlist and list must lose the same index together, because row n stands for entry
            // n. With rows 2 and 5 selected, 5 goes first and 2 is still the right index
            // afterwards.
            m_playlist->RemoveEntry(*row);
            m_list->DeleteItem(*row);
        }
        m_app.SetModified(true);
    }
    // Runs whether or not the user agreed, so at most one row is selected afterwards.
    RemoveRowsAndReselect(selected.front());
}

void CPlaylistDlg::RemoveTrackAt(std::int32_t row) {
    // The context menu passes -1 when the mouse was over no row; any index outside the playlist is
    // ignored before the question is asked.
    if (row < 0 || !m_playlist || row >= m_playlist->GetCount()) {
        return;
    }
    // Read before the deletion, which shifts the rows below it. The selection decides only what is
    // highlighted afterwards, not what is removed.
    const std::vector<std::int32_t> selected = GetSelectedRows();
    if (ConfirmDeleteEntries(m_app, ids::kTemplate, DialogParent())) {
        m_playlist->RemoveEntry(row);
        m_list->DeleteItem(row);
        m_app.SetModified(true);
    }
    RemoveRowsAndReselect(selected.empty() ? -1 : selected.front());
}

void CPlaylistDlg::RemoveRowsAndReselect(std::int32_t firstSelected) {
    RewriteAllRows();
    for (std::int32_t row = 0; row < RowCount(); ++row) {
        m_list->SetItemState(row, 0, LVIS_SELECTED);
    }
    // The row count is the one after the removal, so the choice is made among the rows that are
    // left. A negative firstSelected means that nothing was selected before, and nothing is
    // selected now.
    const std::int32_t select =
        firstSelected < 0 ? -1 : playlistpage::selectionAfterRemoval(firstSelected, RowCount());
    if (select >= 0) {
        m_list->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    UpdateControls();
}

// -- Keys and the context menu --

void CPlaylistDlg::OnListKeyDown(int key, bool control) {
    if (key == WXK_DELETE) {
        if (!GetSelectedRows().empty()) {
            OnRemove();
        }
    } else if ((key == 'A' || key == 'a') && control) {
        SelectAll();
    }
}

void CPlaylistDlg::SelectAll() {
    for (std::int32_t row = 0; row < RowCount(); ++row) {
        m_list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    UpdateControls();
}

void CPlaylistDlg::OnListRightClick(const wxPoint& areaPoint) {
    const wxWindow* const area = m_list->GetListArea();
    std::uint32_t flags = 0;
    // The row is fixed before the menu opens, so moving the mouse to a menu item does not change
    // which track Remove takes. The area's position is added because the hit test counts from the
    // list's corner, header included.
    const std::int32_t hit = area ? m_list->HitTest(areaPoint + area->GetPosition(), &flags) : -1;
    wxMenu menu;
    menu.Append(ids::kMenuAdd, playlistpage::wx(text(u"CPlaylistDlg.ctrlAdd", u"&Add")));
    menu.AppendSeparator();
    menu.Append(ids::kMenuRemove, playlistpage::wx(text(u"CPlaylistDlg.ctrlRemove", u"&Remove")))
        ->Enable(hit >= 0);
    menu.Append(ids::kMenuSaveAsText,
                playlistpage::wx(
                    text(u"CAddFilesAndDirsDlg.PopupMenu.SaveAsTxt", u"Save items as text")))
        ->Enable(PlaylistCount() > 0);
    // Stays in scope until the menu has been answered, so the pictures collected here last as long
    // as the menu is shown.
    std::vector<wxBitmap> bitmaps;
    const std::string folder = m_app.GetSkinImagesFolder().toStdString();
    for (const auto& [id, picture] : {std::pair<int, const char*>{ids::kMenuAdd, "menu_Musicdisc"},
                                      {ids::kMenuRemove, "menu_remove"},
                                      {ids::kMenuSaveAsText, "menu_saveastxt"}}) {
        const auto image = loadSkinImage(vanto::String::fromUTF8Bytes(folder + picture), true);
        setMenuItemImage(menu, id, image.get(), bitmaps);
    }
    // A dismissed popup gives wxID_NONE and a set chooser answers 0 for no choice; both end in the
    // default branch.
    const int chosen = m_menuChooser ? m_menuChooser(menu) : GetPopupMenuSelectionFromUser(menu);
    switch (chosen) {
        case ids::kMenuAdd:
            OnAdd();
            break;
        case ids::kMenuRemove:
            RemoveTrackAt(hit);
            break;
        case ids::kMenuSaveAsText:
            ExportTracksAsText();
            break;
        default:
            break;
    }
}

// -- Preview --

std::unique_ptr<IAudioPreviewPlayer> CPlaylistDlg::MakePlayer() {
    return m_playerFactory ? m_playerFactory() : createAudioPreviewPlayer(m_app);
}

void CPlaylistDlg::OnPlay() {
    const std::vector<std::int32_t> selected = GetSelectedRows();
    // Only the topmost selected track is played, however many are selected.
    if (!selected.empty()) {
        PlayTrack(selected.front());
    }
}

void CPlaylistDlg::OnListDoubleClick() {
    const std::vector<std::int32_t> selected = GetSelectedRows();
    if (!selected.empty()) {
        PlayTrack(selected.front());
    }
    // Reached after the preview has closed, since PlayTrack returns only then.
    UpdateControls();
}

void CPlaylistDlg::PlayTrack(std::int32_t row) {
    if (!m_playlist || !m_app.CheckAudioDevice(false) || row < 0 || row >= m_playlist->GetCount()) {
        return;
    }
    wxWindow* const parent = DialogParent();
    try {
        const vorx::Ref<vorx::ISoundStream> sound = m_playlist->GetSoundStream(row);
        if (!sound) {
            return;
        }
        // The adapter holds no reference: the sound stays alive here while the player runs.
        const auto adapter =
            vorx::Ref<vorx::IReadStream>::adopt(new CSoundStream2ReadStream(sound.get()));
        const auto source =
            vanto::newObject<CCDAudioExtractor>(adapter.get(), m_app.GetMemoryManager());
        // Declared last of the chain of sound, adapter, source and player, so it is destroyed
        // first, while everything it reads from still exists.
        const std::unique_ptr<IAudioPreviewPlayer> player = MakePlayer();
        // The parent is locked during the preview and has to be enabled again on every way out.
        // That is why the inner handler enables it before passing the exception on to the outer
        // ones.
        parent->Disable();
        try {
            player->playModal(parent, source,
                              playlistpage::wx(m_playlist->GetEntry(row).GetTitle()));
        } catch (...) {
            parent->Enable();
            throw;
        }
        parent->Enable();
    } catch (const std::exception&) {
        // A preview that fails ends quietly; the page goes on.
    } catch (const vanto::CException&) {
    }
}

// -- Export --

void CPlaylistDlg::ExportTracksAsText(const std::u16string& given) {
    if (!m_playlist) {
        return;
    }
    std::u16string path = given;
    // A path given by the caller skips the dialog; otherwise a set chooser or the save dialog
    // supplies one.
    if (path.empty()) {
        kelvat::SFileRequest request;
        request.defaultExtension = u"*.txt";
        request.filterText =
            m_app
                .ExpandString(
                    vanto::String(text(u"Global.FileType.TxtFiles", u"Textfiles").c_str()))
                .toStdU16String() +
            u" (*.txt)|*.txt|" + text(u"Global.Ext.AllFiles", u"All Files") + u"|*.*||";
        request.moduleKey = u"OnExportTracksAsTXT";
        path = m_saveChooser ? m_saveChooser(request) : kelvat::runFileSaveDialog(request);
    }
    // Still empty means the user cancelled, which ends without a message.
    if (path.empty()) {
        return;
    }
    vanto::P<vanto::IURI> uri;
    // The exporter writes to a URI, so the path is first turned into a file locator.
    vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(vorx::engine::fileLocatorOf(
                                     vanto::String::copyOf(path.c_str()).toStdString())));
    try {
        // Any exception from the export becomes the failure message below, so none leaves this
        // method from here.
        playlistpage::exportTrackList(*uri, *m_playlist, m_app.IsFeatureEnabled(83), engineUrlText);
    } catch (...) {
        // Nothing was made, or what was written before the failure stays.
        m_app.ShowMessageNoCaption(playlistpage::wx(text(u"CPlaylistDlg.TracklistNotExported",
                                                         u"Could not create playlist file.")),
                                   0x40);
        // Without this return the success message would follow the failure message.
        return;
    }
    m_app.ShowMessageNoCaption(
        playlistpage::wx(text(u"CPlaylistDlg.TracklistExported",
                              u"The tracklist was successfully exported to the selected file.")),
        0x40);
}

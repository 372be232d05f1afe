// The select-tracks page's editing: the check boxes, Select All and None, capitalisation, the
// in-place edit of titles and artists, the album fields, and the preview of a track.
#include <cstdint>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/CDAudioExtractor.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/editlist/EditableListCtrl.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"
#include "kelvad/rip/pages/RipSelectTracksTexts.h"
#include "vanto/data/MemoryManager.h"

namespace ids = selecttracksids;

namespace {

// These indexes must agree with the column constants in RipSelectTracksPage.cpp, which set the
// order of insertion.
constexpr int kColumnTitle = 1;
constexpr int kColumnArtist = 2;

// The bytes read from a track before it is handed to the player: a disc that cannot be read
// is reported instead.
constexpr std::uint32_t kTestReadBytes = 200;

}  // namespace

// Must run after CreateControls, since it uses the list, its child windows and the edit fields
// directly. OnInitDialog calls it near its end, when the fields have had their starting values.
void CRipSelectTracksPage::BindHandlers() {
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); }, ids::kRename);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); }, ids::kSelectAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectNone(); }, ids::kSelectNone);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlay(); }, ids::kPlay);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCapitalization(); }, ids::kCapitalization);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeCover(); }, ids::kChangeCover);
    // Ticking and unticking share one handler, which reads the box's present state instead of
    // relying on the kind of event.
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED,
                 [this](wxListEvent& event) { OnTrackChecked(event.GetIndex()); });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED,
                 [this](wxListEvent& event) { OnTrackChecked(event.GetIndex()); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateRowButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateRowButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnTrackDoubleClick(); });
    // The generic list is a header window above the rows' window, which gets the mouse and
    // the keys.
    for (wxWindow* const child : m_list->GetChildren()) {
        // The list's hit test takes the rows' window's own coordinates.
        child->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            // Skipped so that the list still does its own work with the click, such as selecting
            // the row.
            event.Skip();
            OnTrackClick(event.GetPosition());
        });
        child->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            // Skipped so that the list keeps its own keys, such as the arrows.
            event.Skip();
            OnTrackKeyDown(event.GetKeyCode(), event.ControlDown());
        });
    }
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnLookupTimer(); }, ids::kLookupTimer);
    Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
        // Window messages other than a cell edit of this list are passed on; the matching one ends
        // here.
        if (event.getMessage() != kMsgCellTextChanged || event.getWParam() != ids::kList) {
            event.Skip();
            return;
        }
        OnCellTextChanged(event);
    });
    // Wraps a handler without arguments for the focus event. The event is skipped first because
    // the native control needs it to finish losing the focus.
    const auto onKillFocus = [](auto handler) {
        return [handler](wxFocusEvent& event) {
            event.Skip();
            handler();
        };
    };
    m_album->Bind(wxEVT_KILL_FOCUS, onKillFocus([this] { OnAlbumKillFocus(); }));
    m_artist->Bind(wxEVT_KILL_FOCUS, onKillFocus([this] { OnArtistKillFocus(); }));
    m_year->Bind(wxEVT_KILL_FOCUS, onKillFocus([this] { OnYearKillFocus(); }));
    m_genre->Bind(wxEVT_KILL_FOCUS, onKillFocus([this] { OnGenreKillFocus(); }));
    // A genre picked from the list counts as soon as it is picked.
    m_genre->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnGenreKillFocus(); });
}

// -- The check boxes and the names --

void CRipSelectTracksPage::OnTrackChecked(long row) {
    // UpdateControls ticks boxes itself with m_filling set. Without this test its own changes
    // would come back here and start another update.
    if (m_filling || row < 0 || row >= Context().GetTrackCount()) {
        return;
    }
    CRipAudioTrack& track = Context().GetTrack(static_cast<std::int32_t>(row));
    const bool checked = m_list->IsItemChecked(row);
    if (checked != track.IsSelected()) {
        track.SetSelected(checked);
        UpdateControls();
    }
}

// Sets the flags in the context and lets UpdateControls tick the boxes. The loop stops at the
// shorter of tracks and rows, so before the list is filled nothing is selected.
void CRipSelectTracksPage::OnSelectAll() {
    for (std::int32_t i = 0; i < Context().GetTrackCount() && i < RowCount(); ++i) {
        Context().GetTrack(i).SetSelected(true);
    }
    UpdateControls();
}

void CRipSelectTracksPage::OnSelectNone() {
    for (std::int32_t i = 0; i < Context().GetTrackCount() && i < RowCount(); ++i) {
        Context().GetTrack(i).SetSelected(false);
    }
    UpdateControls();
}

// The context changes the names; the rows and fields show them only after UpdateControls.
void CRipSelectTracksPage::OnCapitalization() {
    Context().CapitalizeAll();
    UpdateControls();
}

// Opens the in-place editor on the title of the selected row. The list gets the focus first,
// because the Rename button may hold it.
void CRipSelectTracksPage::OnRename() {
    const long row = GetSelectedRow();
    if (row < 0) {
        return;
    }
    m_list->SetFocus();
    m_list->EditOrSelect(row, kColumnTitle);
}

// A click on a title or artist cell is handed to the list's editing; a click on the track number
// or length only updates the buttons.
void CRipSelectTracksPage::OnTrackClick(const wxPoint& rowsPoint) {
    UpdateRowButtons();
    long row = -1;
    int column = -1;
    if (m_list->HitTestCell(rowsPoint, row, column) &&
        (column == kColumnTitle || column == kColumnArtist)) {
        m_list->OnCellClick(row, column);
    }
}

void CRipSelectTracksPage::OnTrackKeyDown(int key, bool control) {
    if (key == WXK_F2) {
        if (GetSelectedRow() >= 0) {
            OnRename();
        }
    } else if (control && (key == 'A' || key == 'a')) {
        OnSelectAll();
    }
}

// Takes over a finished in-place edit. The message's LPARAM carries a pointer to the cell's
// record, which is read only during this call; a record without text or with a row outside the
// disc's tracks is ignored.
void CRipSelectTracksPage::OnCellTextChanged(CWindowMessageEvent& event) {
    const auto* const record =
        reinterpret_cast<const SListCellText*>(static_cast<std::intptr_t>(event.getLParam()));
    if (record == nullptr || record->text == nullptr || record->item < 0 ||
        record->item >= Context().GetTrackCount()) {
        return;
    }
    // Built from the given length, so the text need not end in a null character.
    const std::u16string text(record->text, static_cast<std::size_t>(record->textLength));
    m_list->SetItem(record->item, record->column, wxutil::toWxString(text));
    const auto row = static_cast<std::int32_t>(record->item);
    if (record->column == kColumnTitle) {
        Context().SetTrackTitle(row, text);
    } else if (record->column == kColumnArtist) {
        Context().SetTrackArtist(row, text);
    }
    // Rewrites the cells from the context, so the list shows what the context made of the new
    // text.
    UpdateControls();
}

// -- The album fields --

void CRipSelectTracksPage::SetTagOfAllTracks(const std::u16string& key,
                                             const std::u16string& value) {
    // Covers each track of the disc, whether ticked or not. An empty value is stored under the key
    // as well; the key is not removed.
    for (std::int32_t i = 0; i < Context().GetTrackCount(); ++i) {
        CRipAudioTrack& track = Context().GetTrack(i);
        CTagMap tags = track.GetTags();
        tags[key] = value;
        track.SetTags(tags);
    }
}

// Stores the album in the context before UpdateControls, which would otherwise put the old name
// back into the field.
void CRipSelectTracksPage::OnAlbumKillFocus() {
    const std::u16string album = wxutil::toU16String(m_album->GetValue());
    Context().SetAlbum(album);
    SetTagOfAllTracks(u"albumtitle", album);
    UpdateControls();
}

void CRipSelectTracksPage::OnArtistKillFocus() {
    const std::u16string artist = wxutil::toU16String(m_artist->GetValue());
    // Read before SetAlbumArtist replaces it, as the loop compares against the former name. With
    // old artist A, new artist C and tracks by A and B, the first track's artist tag becomes C,
    // the second keeps B, and both get C as album artist.
    const std::u16string old = Context().GetAlbumArtist();
    Context().SetAlbumArtist(artist);
    for (std::int32_t i = 0; i < Context().GetTrackCount(); ++i) {
        CRipAudioTrack& track = Context().GetTrack(i);
        CTagMap tags = track.GetTags();
        // Tracks of the album artist follow it; tracks of other artists keep theirs.
        if (track.GetArtist() == old) {
            tags[u"artist"] = artist;
        }
        tags[u"albumartist"] = artist;
        track.SetTags(tags);
    }
    UpdateControls();
}

// Runs when the field loses the focus, when a genre is picked from the list, and from OnLeavePage
// for text still being typed.
void CRipSelectTracksPage::OnGenreKillFocus() {
    const std::u16string genre = wxutil::toU16String(m_genre->GetValue());
    Context().SetGenre(genre);
    SetTagOfAllTracks(u"genre", genre);
    UpdateControls();
}

// Returns false only when a changed year is refused; OnLeavePage then keeps the page open.
bool CRipSelectTracksPage::OnYearKillFocus() {
    const std::u16string year = wxutil::toU16String(m_year->GetValue());
    // An unchanged year is accepted without the digit test, so a year taken from a lookup record
    // does not block the page.
    if (year == Context().GetYear()) {
        return true;
    }
    if (!CRipAudioContext::IsAllDigits(year)) {
        m_app.ShowMessageNoCaption(wxutil::lookupWxText(u"CSelectTracksPage.InvalidCharsInYear",
                                                        u"The year may consist only of numbers."),
                                   48);
        // The context keeps its former year while the refused text stays in the field to be
        // corrected.
        m_year->SetFocus();
        return false;
    }
    Context().SetYear(year);
    SetTagOfAllTracks(u"date", year);
    UpdateControls();
    return true;
}

// -- Playing --

void CRipSelectTracksPage::OnPlay() {
    const long row = GetSelectedRow();
    if (m_app.CheckAudioDevice(false) && row >= 0) {
        PlayTrack(static_cast<std::int32_t>(row));
    }
}

void CRipSelectTracksPage::OnTrackDoubleClick() {
    const long row = GetSelectedRow();
    if (row >= 0) {
        PlayTrack(static_cast<std::int32_t>(row));
    }
    UpdateRowButtons();
}

// Plays one track in a modal preview. The disc is first tested with a short read, then the stream
// is wrapped in an extractor as the player's source. A row outside the disc's tracks does nothing.
void CRipSelectTracksPage::PlayTrack(std::int32_t row) {
    if (row < 0 || row >= Context().GetTrackCount()) {
        return;
    }
    wxWindow* const parent = DialogParent();
    try {
        CRipAudioTrack& track = Context().GetTrack(row);
        const vorx::Ref<vorx::IAudioDiscTrack> engine = track.GetEngineTrack();
        // A track without an engine track gives an empty stream, which the test below reports as a
        // read error.
        const auto stream = engine
                                ? vorx::Ref<vorx::IReadStream>::adopt(engine->CreateReadingStream())
                                : vorx::Ref<vorx::IReadStream>();
        char probe[kTestReadBytes] = {};
        // The checks run from left to right, so a missing stream is never used.
        if (!stream || !stream->Rewind() || !stream->ReadExact(probe, kTestReadBytes)) {
            m_app.ShowMessageNoCaption(wxutil::lookupWxText(u"VORX.ErrorReadingDisc",
                                                            u"Error reading audio data from disc."),
                                       16);
            return;
        }
        // The test read moved the stream on by 200 bytes; without this the preview would start
        // after them.
        if (!stream->Rewind()) {
            return;
        }
        const auto source =
            vanto::newObject<CCDAudioExtractor>(stream.get(), m_app.GetMemoryManager());
        const std::unique_ptr<IAudioPreviewPlayer> player = MakePlayer();
        // Keeps the window from being used while the preview runs.
        parent->Disable();
        // The parent must be enabled again on both ways out, or it would stay unusable after a
        // failed preview. The exception is passed on to the outer handler, which absorbs those
        // derived from std::exception.
        try {
            player->playModal(parent, source, wxutil::toWxString(Context().GetTrackTitle(row)));
        } catch (...) {
            parent->Enable();
            throw;
        }
        parent->Enable();
    } catch (const std::exception&) {
        // A preview that fails ends quietly (framework errors included); the page goes on.
    }
}

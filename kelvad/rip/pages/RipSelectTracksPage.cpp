// The select-tracks page's window: its controls in the template's places with their anchors,
// the list's columns, the skin of the image buttons, activation and leaving, and the rows and
// fields written from the rip context.
#include "kelvad/rip/pages/RipSelectTracksPage.h"

#include <algorithm>
#include <cstdio>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/editlist/EditableListCtrl.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/rip/FreeDBInfoRetriever.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipNaming.h"
#include "kelvad/rip/pages/AppFreeDBLookupHost.h"
#include "kelvad/rip/pages/RipSelectTracksTexts.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/util/ImageHelpers.h"
#include "playlist/GenreNames.h"
#include "tinyxml.h"

namespace ids = selecttracksids;
using selecttracks::text;

namespace {

// The build's feature of the cover picture in ripped files.
constexpr std::uint32_t kFeatureCoverArt = 46;

// The track list's columns.
constexpr int kColumnTrack = 0;
// The values are the positions at which InsertColumns adds the columns, and the editing code uses
// the same title and artist indexes.
constexpr int kColumnTitle = 1;
constexpr int kColumnArtist = 2;
constexpr int kColumnLength = 3;

// Anchored to both sides, a control grows and shrinks with the page's width.
constexpr std::int32_t kStretchX = anchor::kLeft | anchor::kRight;
constexpr std::int32_t kStretchBoth =
    anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom;
// Keeps a control at its distance from the upper right corner without resizing it.
constexpr std::int32_t kRightTop = anchor::kRight | anchor::kTop;

// "%02d:%02d" of a track length in CD frames: more than 37 frames count as one more second.
std::u16string lengthText(std::int32_t minutes, std::int32_t seconds, std::int32_t frames) {
    // A CD second has 75 frames, so this rounds to the nearest second. 3 minutes, 59 seconds and
    // 40 frames become 60 seconds here, and the carry below turns them into "04:00"; with 37
    // frames the result stays "03:59".
    if (frames > 37) {
        ++seconds;
    }
    minutes += seconds / 60;
    seconds %= 60;
    // Large enough for two 32-bit numbers with signs and the colon. A length of 100 minutes or
    // more simply prints three digits.
    char buffer[32] = {};
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
    return wxutil::toU16String(wxString::FromUTF8(buffer));
}

}  // namespace

// Creates no controls; the control pointers are filled in OnInitDialog. The timer sends its events
// to this page under the id that BindHandlers binds.
CRipSelectTracksPage::CRipSelectTracksPage(CKelvadApp& app)
    : CMainPage(wxSize(406, 286)), m_app(app), m_lookupTimer(this, ids::kLookupTimer) {}

// Takes the lookup down in the reverse order of its creation. The timer stops first so that no
// further step begins, then the retriever goes before the host it was given, and the host before
// the wait window it was given.
CRipSelectTracksPage::~CRipSelectTracksPage() {
    m_lookupTimer.Stop();
    m_lookup.reset();
    m_lookupHost.reset();
    m_wait.reset();
}

// Asked from the application at each use, so the page holds no pointer of its own to the context.
CRipAudioContext& CRipSelectTracksPage::Context() {
    return m_app.GetRipAudioContext();
}

bool CRipSelectTracksPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// Zero before the controls exist, which lets the row loops run harmlessly at that stage.
std::int32_t CRipSelectTracksPage::RowCount() const {
    return m_list ? m_list->GetItemCount() : 0;
}

// The owner for dialogs and the wait window: the top-level window, or the page itself if there is
// none.
wxWindow* CRipSelectTracksPage::DialogParent() {
    return wxGetTopLevelParent(this) ? wxGetTopLevelParent(this) : this;
}

// Gives null if no control has this id.
wxWindow* CRipSelectTracksPage::GetControl(int id) const {
    return FindWindow(id);
}

// Sets the page up once, in a fixed order: controls, captions and empty fields, then columns,
// anchors and skin, and the handlers after all of them. Rows are not added here; they come with
// the disc in OnActivatePage.
void CRipSelectTracksPage::OnInitDialog() {
    m_filling = false;
    CreateControls();
    CMainPage::OnInitDialog();
    SetPageTitle(wxutil::lookupWxText(u"CSelectTracksPage.Title", u"Select Tracks"));
    m_capitalization->SetLabel(
        wxutil::lookupWxText(u"CSelectTracksPage.CapitalizationButton", u"Capitalization"));
    m_selectAll->SetLabel(
        wxutil::lookupWxText(u"CSelectTracksPage.SelectAllButton", u"Select &All"));
    m_selectNone->SetLabel(
        wxutil::lookupWxText(u"CSelectTracksPage.SelectNoneButton", u"Select N&one"));
    m_play->SetLabel(wxutil::lookupWxText(u"CSelectTracksPage.PlayButton", u"&Play"));
    m_rename->SetLabel(wxutil::lookupWxText(u"CSelectTracksPage.RenameButton", u"&Rename"));
    m_change->SetLabel(wxutil::lookupWxText(u"CSelectTracksPage.ChangeCoverArtButton", u"&Change"));
    // Without the cover feature the button stays hidden, and with it the only way into the cover
    // menu.
    m_change->Show(m_app.IsFeatureEnabled(kFeatureCoverArt));
    m_artistLabel->SetLabel(wxutil::lookupWxText(u"CSelectTracksPage.ArtistText", u"Artist:"));
    m_albumLabel->SetLabel(wxutil::lookupWxText(u"CSelectTracksPage.AlbumText", u"Album:"));
    m_yearLabel->SetLabel(wxutil::lookupWxText(u"CSelectTracksPage.YeatText", u"Year:"));
    m_genreLabel->SetLabel(wxutil::lookupWxText(u"CSelectTracksPage.GenreText", u"Genre:"));
    m_artist->ChangeValue(wxString());
    m_album->ChangeValue(wxString());
    m_genre->SetValue(wxString());
    // The combo box sorts its entries, so the order of the names does not matter here.
    for (const vanto::String& genre : playlist::getGenreNames()) {
        m_genre->Append(wxutil::toWxString(genre));
    }
    m_year->ChangeValue(wxString());
    // Limits typing to four characters; whether they are digits is tested in OnYearKillFocus.
    m_year->SetMaxLength(4);
    m_list->EnableCheckBoxes(true);
    InsertColumns();
    CreateToolTips();
    AnchorControls();
    ApplySkin();
    BindHandlers();
    RefreshAppearance();
}

// Positions and sizes are given in the template's units, and DialogRect turns them into pixels.
// The page is the parent of each control and deletes it, so the members are plain pointers. The
// order of creation is also the Tab order, so moving a line changes how the keyboard walks through
// the page.
void CRipSelectTracksPage::CreateControls() {
    const auto place = [this](int x, int y, int width, int height) {
        return DialogRect(x, y, width, height);
    };
    // Labels are created empty and get their text in OnInitDialog. Without automatic resizing they
    // keep the template's width whatever the translation's length.
    const auto label = [&](int id, int x, int y, int width, int height) {
        const wxRect rect = place(x, y, width, height);
        return new wxStaticText(this, id, wxString(), rect.GetPosition(), rect.GetSize(),
                                wxST_NO_AUTORESIZE);
    };
    const auto edit = [&](int id, int x, int y, int width, int height) {
        const wxRect rect = place(x, y, width, height);
        return new wxTextCtrl(this, id, wxString(), rect.GetPosition(), rect.GetSize());
    };
    const auto painted = [&](int id, const wxString& caption, int x, int y) {
        // Only the position of this rectangle is used; the size comes from the fixed tile below.
        const wxRect rect = place(x, y, 24, 24);
        auto* const button = new CPaintedButtonCtrl(nullptr, 0);
        // Square tiles of 36 pixels at 96 dpi, as the skin's image buttons are drawn.
        button->Create(this, id, caption, rect.GetPosition(), FromDIP(wxSize(36, 36)));
        return button;
    };
    m_artistLabel = label(ids::kArtistLabel, 87, 8, 51, 10);
    m_albumLabel = label(ids::kAlbumLabel, 87, 28, 50, 10);
    m_yearLabel = label(ids::kYearLabel, 87, 48, 50, 10);
    m_genreLabel = label(ids::kGenreLabel, 87, 68, 50, 10);
    m_artist = edit(ids::kArtist, 151, 5, 252, 14);
    m_album = edit(ids::kAlbum, 151, 26, 252, 14);
    m_year = edit(ids::kYear, 151, 46, 63, 14);
    m_rename = painted(ids::kRename, "Rename", 344, 143);
    m_selectNone = painted(ids::kSelectNone, "Select None", 372, 87);
    m_selectAll = painted(ids::kSelectAll, "Select All", 344, 87);
    const wxRect change = place(0, 67, 78, 14);
    m_change =
        new wxButton(this, ids::kChangeCover, "Change", change.GetPosition(), change.GetSize());
    // With single selection there is at most one selected row, which GetSelectedRow and the Rename
    // and Play buttons rely on.
    const wxRect list = place(0, 87, 334, 199);
    m_list = new CEditableListCtrl(this, ids::kList, list.GetPosition(), list.GetSize(),
                                   wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_THEME);
    m_play = painted(ids::kPlay, "Play", 372, 143);
    m_capitalization = painted(ids::kCapitalization, "Capitalization", 344, 115);
    // One template unit gives the position and width; the height is set to two pixels instead.
    const wxRect line = place(0, 83, 406, 1);
    m_separator = new wxStaticLine(this, ids::kSeparator, line.GetPosition(),
                                   wxSize(line.GetWidth(), 2), wxLI_HORIZONTAL);
    const wxRect cover = place(1, 0, 77, 67);
    m_cover = new CImageControl(this, ids::kCoverPreview, cover.GetPosition(), cover.GetSize());
    // The drop-down's height is its list's; the field itself takes the edits' height.
    const wxRect genre = place(151, 66, 252, 14);
    m_genre = new wxComboBox(this, ids::kGenre, wxString(), genre.GetPosition(),
                             wxSize(genre.GetWidth(), -1), 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
}

// Adds the columns in the order of their constants. The widths here only last until
// UpdateControls, which sizes all four columns again.
void CRipSelectTracksPage::InsertColumns() {
    // Scaling 100 gives the display's scale in percent: at 150 percent this is 150, so a width of
    // 500 becomes 500 * 150 / 100 = 750.
    const int scale = FromDIP(100);
    const auto scaled = [scale](int width) { return width * scale / 100; };
    m_list->InsertColumn(kColumnTrack,
                         wxutil::lookupWxText(u"CSelectTracksPage.ColumnTrack", u"Track"),
                         wxLIST_FORMAT_LEFT);
    m_list->InsertColumn(kColumnTitle,
                         wxutil::lookupWxText(u"CSelectTracksPage.ColumnTitle", u"Title"),
                         wxLIST_FORMAT_LEFT, scaled(500));
    m_list->InsertColumn(kColumnArtist,
                         wxutil::lookupWxText(u"CSelectTracksPage.ArtistText", u"Artist:"),
                         wxLIST_FORMAT_LEFT, scaled(500));
    m_list->InsertColumn(
        kColumnLength, wxutil::lookupWxText(u"CEqualizerDialog.ListCtrl.Columns.Length", u"Length"),
        wxLIST_FORMAT_LEFT, scaled(80));
}

// Registers the controls with the base page's layout. The list is tied to all four edges and takes
// up the change in size, while the buttons beside it move with the right edge.
void CRipSelectTracksPage::AnchorControls() {
    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_artistLabel, anchor::kLeft);
    layout.AddWindow(m_artist, kStretchX);
    layout.AddWindow(m_genre, kStretchX);
    layout.AddWindow(m_albumLabel, anchor::kLeft);
    layout.AddWindow(m_album, kStretchX);
    layout.AddWindow(m_list, kStretchBoth);
    layout.AddWindow(m_separator, kStretchX | anchor::kTop);
    // The casts give the list one element type, as the buttons would otherwise be of a different
    // pointer type than the loop variable.
    for (wxWindow* const button :
         {static_cast<wxWindow*>(m_rename), static_cast<wxWindow*>(m_play),
          static_cast<wxWindow*>(m_capitalization), static_cast<wxWindow*>(m_selectAll),
          static_cast<wxWindow*>(m_selectNone)}) {
        layout.AddWindow(button, kRightTop);
    }
    layout.AddWindow(m_cover, anchor::kLeft | anchor::kTop);
}

// Skins the image buttons from the skin's XML, then the rest of the page with the general
// skinning. Windows must be excluded before SkinWxWindow runs on the page, or it would treat them
// like ordinary controls.
void CRipSelectTracksPage::ApplySkin() {
    const CSkinManager* const skins = m_app.GetSkinManager();
    // The document stays null without a skin manager or a skin path, and the image buttons then
    // skip their own skinning.
    const std::unique_ptr<TiXmlDocument> document =
        skins != nullptr && !skins->GetSkinXmlPath().empty() ? skins->LoadSkinXmlDocument()
                                                             : nullptr;
    if (const TiXmlElement* const root = document ? document->RootElement() : nullptr) {
        // Rename serves as the model: it reads the button skin from the XML, and the others copy
        // it in the loop. This call must therefore come first.
        m_rename->ApplySkin(true, root, "imagebuttons", false);
        const TiXmlElement* const icons = root->FirstChildElement("common_imagebutton_icons");
        const std::pair<CPaintedButtonCtrl*, const char*> buttons[] = {
            {m_rename, "iconrename"},
            {m_play, "iconplay"},
            {m_capitalization, "iconcapitalize"},
            {m_selectAll, "iconselectall"},
            {m_selectNone, "iconselectnone"},
        };
        std::vector<wxWindow*> excluded;
        for (const auto& [button, icon] : buttons) {
            // Rename already has the skin and must not be copied onto itself.
            if (button != m_rename) {
                button->CopySkinFrom(m_rename, false);
            }
            // A skin may lack the icon section; the buttons then have the common look but no icon
            // from here.
            if (icons) {
                button->ApplyIconSkin(icons, icon, false);
            }
            button->SetFocusAsHover(false);
            excluded.push_back(button);
        }
        m_app.ExcludeWindowsFromSkin(excluded);
    }
    m_app.ExcludeWindowFromSkin(m_cover);
    m_app.SkinWxWindow(this);
}

// The tips cover the five buttons that ApplySkin gives icons, so that each can still be identified
// by its name.
void CRipSelectTracksPage::CreateToolTips() {
    const std::pair<wxWindow*, wxString> tips[] = {
        {m_rename, wxutil::lookupWxText(u"CSelectTracksPage.RenameButtonToolTip", u"Rename")},
        {m_play, wxutil::lookupWxText(u"CSelectTracksPage.PlayButtonToolTip", u"Play")},
        {m_capitalization,
         wxutil::lookupWxText(u"CSelectTracksPage.CapitalizationButtonToolTip", u"Capitalization")},
        {m_selectAll,
         wxutil::lookupWxText(u"CSelectTracksPage.SelectAllButtonToolTip", u"Select All")},
        {m_selectNone,
         wxutil::lookupWxText(u"CSelectTracksPage.SelectNoneButtonToolTip", u"Select None")},
    };
    for (const auto& [window, tip] : tips) {
        window->SetToolTip(tip);
    }
}

// Draws the preview from the context's cover path, an empty one included. The lookup, the cover
// menu and UpdateControls all come through here after a change.
void CRipSelectTracksPage::RefreshAppearance() {
    if (m_cover) {
        m_cover->SetImage(discPreviewImage(Context().GetCoverArtPath()));
    }
}

// Prepares the page each time it is shown: the encoder is checked, the disc is put into the
// context, the rows are built and filled, and a lookup starts if this disc visit has not had one.
// Returns false if the page may not be shown.
bool CRipSelectTracksPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    CMainDlg* const host = GetHost();
    // Without a usable encoder the flow goes back to page 0 before the disc is touched.
    if (!Context().CheckEncoder()) {
        if (host) {
            host->ShowPage(0, false);
        }
        return false;
    }
    m_filling = false;
    if (host) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        host->SetHelpTopic("#120740");
    }
    // A disc source set on the page takes precedence over the application's current disc.
    const vorx::Ref<vorx::IAudioDisc> disc = m_discSource ? m_discSource() : m_app.GetCurrentDisc();
    // Must precede FillRows, which takes its number of rows from the context's tracks.
    Context().SetDisc(disc.get());
    FillRows();
    UpdateControls();
    // The flag is still set when the user comes back from the next page, so edited names are not
    // overwritten by a second lookup.
    if (!Context().IsLookupDone()) {
        StartLookup();
    }
    UpdateRowButtons();
    return true;
}

// Builds one row per track with only its number and clears the album fields. UpdateControls must
// follow to write names, check marks and lengths.
void CRipSelectTracksPage::FillRows() {
    m_list->DeleteAllItems();
    m_artist->ChangeValue(wxString());
    m_album->ChangeValue(wxString());
    m_year->ChangeValue(wxString());
    m_genre->SetValue(wxString());
    // Makes OnTrackChecked ignore check events raised while rows are being inserted.
    m_filling = true;
    for (std::int32_t i = 0; i < Context().GetTrackCount(); ++i) {
        // Tracks are counted from 0 in the context but shown from 1, so index 0 appears as "1".
        const long row = m_list->InsertItem(i, wxutil::toWxString(decimalText(i + 1)));
        m_list->SetItem(row, kColumnTitle, wxString());
        m_list->SetItem(row, kColumnArtist, wxString());
    }
    m_filling = false;
}

// Returns false to keep the page open. Going back is always allowed; going forward needs an
// accepted year and at least one ticked track.
bool CRipSelectTracksPage::OnLeavePage(bool forward) {
    // Comes first on either way out, so no result is applied to a page that has been left. If a
    // lookup was running, this also enables the main window again.
    StopLookup();
    if (!forward) {
        // The next activation then looks the disc up anew, and the fields are neither checked nor
        // stored.
        Context().SetLookupDone(false);
        return true;
    }
    // Fields still being typed in when Next is clicked count as left.
    if (wxutil::toU16String(m_album->GetValue()) != Context().GetAlbum()) {
        OnAlbumKillFocus();
    }
    if (wxutil::toU16String(m_artist->GetValue()) != Context().GetAlbumArtist()) {
        OnArtistKillFocus();
    }
    if (wxutil::toU16String(m_genre->GetValue()) != Context().GetGenre()) {
        OnGenreKillFocus();
    }
    // An unchanged year skips the handler. A refused one has already been reported there, so the
    // page just stays.
    if (wxutil::toU16String(m_year->GetValue()) != Context().GetYear() && !OnYearKillFocus()) {
        return false;
    }
    // Counts the boxes as shown in the list, over the rows that have a track.
    std::int32_t ticked = 0;
    const std::int32_t rows = std::min(RowCount(), Context().GetTrackCount());
    for (std::int32_t row = 0; row < rows; ++row) {
        if (m_list->IsItemChecked(row)) {
            ++ticked;
        }
    }
    if (ticked == 0) {
        m_app.ShowMessageNoCaption(wxutil::lookupWxText(u"CSelectTracksPage.SelectAtLeastOneTrack",
                                                        u"Please select at least one track"),
                                   0);
        return false;
    }
    return true;
}

// Writes everything shown from the context, the one source of the data. Handlers therefore store a
// change in the context first and call this afterwards; text found only in a control is lost.
void CRipSelectTracksPage::UpdateControls() {
    if (!m_list) {
        return;
    }
    // Held until the end so that the CheckItem calls below do not reach the track flags through
    // OnTrackChecked.
    m_filling = true;
    CRipAudioContext& context = Context();
    // ChangeValue sends no text event, so writing the fields does not look like typing.
    m_artist->ChangeValue(wxutil::toWxString(context.GetAlbumArtist()));
    m_album->ChangeValue(wxutil::toWxString(context.GetAlbum()));
    m_year->ChangeValue(wxutil::toWxString(context.GetYear()));
    m_genre->SetValue(wxutil::toWxString(context.GetGenre()));
    const std::int32_t rows = std::min(RowCount(), context.GetTrackCount());
    // Writes a cell only if its text differs, which spares the list needless repainting.
    const auto setCell = [this](long row, int column, const wxString& value) {
        if (m_list->GetItemText(row, column) != value) {
            m_list->SetItem(row, column, value);
        }
    };
    for (std::int32_t row = 0; row < rows; ++row) {
        setCell(row, kColumnTitle, wxutil::toWxString(context.GetTrackTitle(row)));
        setCell(row, kColumnArtist, wxutil::toWxString(context.GetTrackArtist(row)));
        CRipAudioTrack& track = context.GetTrack(row);
        if (m_list->IsItemChecked(row) != track.IsSelected()) {
            m_list->CheckItem(row, track.IsSelected());
        }
        // A track without an engine track keeps its length cell as it is.
        if (const vorx::Ref<vorx::IAudioDiscTrack> engine = track.GetEngineTrack()) {
            std::int32_t minutes = 0;
            std::int32_t seconds = 0;
            std::int32_t frames = 0;
            engine->GetLengthMsf(&minutes, &seconds, &frames);
            setCell(row, kColumnLength, wxutil::toWxString(lengthText(minutes, seconds, frames)));
        }
    }
    m_list->SetColumnWidth(kColumnTrack, wxLIST_AUTOSIZE_USEHEADER);
    m_list->SetColumnWidth(kColumnLength, wxLIST_AUTOSIZE_USEHEADER);
    // Titles and artists fit their content, but never narrower than their heading.
    for (const int column : {kColumnTitle, kColumnArtist}) {
        // The content width must be read before the heading's width replaces it. Content of 240
        // pixels under a heading of 60 gives 240; content of 20 gives 60.
        m_list->SetColumnWidth(column, wxLIST_AUTOSIZE);
        const int content = m_list->GetColumnWidth(column);
        m_list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        m_list->SetColumnWidth(column, std::max(content, m_list->GetColumnWidth(column)));
    }
    RefreshAppearance();
    Refresh();
    m_filling = false;
}

// Rename and Play act on the selected row, so they are enabled only while there is one.
void CRipSelectTracksPage::UpdateRowButtons() {
    const bool selected = GetSelectedRow() >= 0;
    m_rename->Enable(selected);
    m_play->Enable(selected);
}

// Gives -1 if no row is selected or the list does not exist yet; callers test for a negative
// value.
long CRipSelectTracksPage::GetSelectedRow() const {
    return m_list ? m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

// Sets the state of each row, so the former selection is cleared in the same pass. A row outside
// the list, such as -1, leaves nothing selected.
void CRipSelectTracksPage::SelectRow(long row) {
    for (long i = 0; i < RowCount(); ++i) {
        const long state = i == row ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0;
        m_list->SetItemState(i, state, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    UpdateRowButtons();
}

// Returns the cells as displayed, row by row and in column order, so the first text of each row is
// its track number. Before the list exists the result is empty.
std::vector<std::vector<std::u16string>> CRipSelectTracksPage::GetRowTexts() const {
    std::vector<std::vector<std::u16string>> rows;
    for (std::int32_t row = 0; row < RowCount(); ++row) {
        std::vector<std::u16string> cells;
        for (int column = 0; column < m_list->GetColumnCount(); ++column) {
            cells.push_back(wxutil::toU16String(m_list->GetItemText(row, column)));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The index in the result is the row. These are the list's boxes, not the tracks' selection flags.
std::vector<bool> CRipSelectTracksPage::GetRowChecks() const {
    std::vector<bool> checks;
    for (std::int32_t row = 0; row < RowCount(); ++row) {
        checks.push_back(m_list->IsItemChecked(row));
    }
    return checks;
}

// A factory set on the page replaces the standard player. The caller owns the new player, and
// PlayTrack asks for one per preview.
std::unique_ptr<IAudioPreviewPlayer> CRipSelectTracksPage::MakePlayer() {
    return m_playerFactory ? m_playerFactory() : createAudioPreviewPlayer(m_app);
}

// The audio-CD page's window: its controls in the template's places with their anchors, the
// list's columns, the skin of the image buttons, activation and leaving, the rows and totals
// and the time scale of the disc.
#include "kelvad/audiocd/pages/PlaylistDlg.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audiocd/PlaylistPageRules.h"
#include "kelvad/audiocd/pages/PlaylistPageSupport.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/listctrl/ListCtrlExTypes.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinPixels.h"
#include "tinyxml.h"

namespace ids = playlistids;
using playlistpage::ELook;
using playlistpage::text;

namespace {

// Features of the build the page asks.
constexpr std::uint32_t kFeatureArtist = 83;
// Governs both the list's equalizer column and whether the Equalizer button is shown.
constexpr std::uint32_t kFeatureEqualizer = 43;
constexpr std::uint32_t kFeatureShuffle = 72;

constexpr std::int32_t kRightTop = anchor::kRight | anchor::kTop;
constexpr std::int32_t kRightBottom = anchor::kRight | anchor::kBottom;
constexpr std::int32_t kStretchBottom = anchor::kLeft | anchor::kRight | anchor::kBottom;
constexpr std::int32_t kStretchBoth =
    anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom;

// The time scale: 90 minutes, the CD's 80 marked, a tick every five minutes.
constexpr double kScaleSeconds = 5400;
// 80 times 60. SetupTimeScale compares its ticks with a literal 80 minutes, so the two must change
// together.
constexpr double kDiscSeconds = 4800;
// Must divide kDiscSeconds, or no step falls on minute 80 and the colour change just before it is
// not added. 300 gives 19 steps, from 0 to 5400.
constexpr int kTickSeconds = 300;
// Red goes in the low byte: rgb(0, 101, 215) is 0xD76500. Each part must be 0 to 255, or it spills
// into its neighbour.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}

// One button of a template. The place is in the template's units and goes through DialogRect
// before use.
struct SButtonPlace {
    int id;
    int x, y, width, height;
    std::int32_t anchor;
};

// Template 106: push buttons in a column at the right.
const SButtonPlace kPlainButtons[] = {
    {ids::kAdd, 351, 5, 80, 14, kRightTop},
    {ids::kRemove, 351, 22, 80, 14, kRightTop},
    {ids::kMoveUp, 351, 39, 80, 14, kRightTop},
    {ids::kMoveDown, 351, 56, 80, 14, kRightTop},
    {ids::kPlay, 351, 79, 80, 14, kRightTop},
    {ids::kEqualizer, 351, 96, 80, 14, kRightTop},
    {ids::kNormalizeChange, 363, 177, 59, 14, kRightBottom},
    {ids::kPauseChange, 364, 216, 59, 14, kRightBottom},
};

// Template 1083: square image buttons.
const SButtonPlace kImageButtons[] = {
    {ids::kMoveUp, 335, 5, 24, 24, kRightTop},
    {ids::kAdd, 335, 37, 24, 24, kRightTop},
    {ids::kRemove, 362, 37, 24, 24, kRightTop},
    {ids::kShuffle, 389, 37, 24, 24, kRightTop},
    {ids::kPlay, 335, 64, 24, 24, kRightTop},
    {ids::kEqualizer, 362, 64, 24, 24, kRightTop},
    {ids::kNormalizeChange, 404, 129, 24, 24, kRightBottom},
    {ids::kPauseChange, 404, 172, 24, 24, kRightBottom},
    {ids::kMoveDown, 335, 215, 24, 24, kRightBottom},
};

// In the image-button look the two move buttons and the two settings buttons take fixed English
// captions; in the plain look theirs go through text. An id without a case gives an empty string.
wxString buttonText(int id, bool imageButtons) {
    switch (id) {
        case ids::kAdd:
            return playlistpage::wx(text(u"CPlaylistDlg.ctrlAdd", u"&Add"));
        case ids::kRemove:
            return playlistpage::wx(text(u"CPlaylistDlg.ctrlRemove", u"&Remove"));
        case ids::kMoveUp:
            return imageButtons ? wxString("Move Up")
                                : playlistpage::wx(text(u"CPlaylistDlg.ctrlMoveUp", u"Move &Up"));
        case ids::kMoveDown:
            return imageButtons
                       ? wxString("Move Down")
                       : playlistpage::wx(text(u"CPlaylistDlg.ctrlMoveDown", u"Move &Down"));
        case ids::kPlay:
            return playlistpage::wx(text(u"CPlaylistDlg.ctrlPlay", u"&Play"));
        case ids::kEqualizer:
            return playlistpage::wx(text(u"CPlaylistDlg.Equalizer", u"Equalizer"));
        case ids::kShuffle:
            return playlistpage::wx(text(u"CPlaylistDlg.Shuffle", u"Shuffle"));
        case ids::kNormalizeChange:
            return imageButtons
                       ? wxString("Normalize settings")
                       : playlistpage::wx(text(u"CPlaylistDlg.ctrlChangeOptions", u"Change..."));
        case ids::kPauseChange:
            return imageButtons ? wxString("Pause Settings")
                                : playlistpage::wx(
                                      text(u"CPlaylistDlg.ctrlChangePauseOptions", u"Change..."));
        default:
            break;
    }
    return {};
}

// Names the icon that ApplySkin looks up under playlist_imagebutton_icons. The normalisation and
// pause buttons have no case of their own and share the default.
const char* iconNameOf(int id) {
    switch (id) {
        case ids::kAdd:
            return "iconadd";
        case ids::kRemove:
            return "iconremove";
        case ids::kShuffle:
            return "iconshuffle";
        case ids::kPlay:
            return "iconplay";
        case ids::kEqualizer:
            return "iconequalizer";
        case ids::kMoveDown:
            return "iconmovedown";
        case ids::kMoveUp:
            return "iconmoveup";
        default:
            break;
    }
    return "iconsettings";
}

}  // namespace

CPlaylistDlg::CPlaylistDlg(CKelvadApp& app, SPlaylistPageVariant variant)
    : CMainPage(wxSize(432, 280)), m_app(app), m_variant(variant) {
    LoadBarBitmaps();
}

CPlaylistDlg::~CPlaylistDlg() = default;

// Only passes the flag on; the methods of CPlaylistDlg branch on m_variant.
CPlaylistDlgEx::CPlaylistDlgEx(CKelvadApp& app) : CPlaylistDlg(app, SPlaylistPageVariant{true}) {}

// Before the controls exist the pointer is just stored, and OnActivatePage fills the list later.
// Afterwards the rows and totals are rebuilt at once. The playlist has to stay alive for as long
// as it is set here.
void CPlaylistDlg::SetPlaylist(CPlaylist* playlist) {
    m_playlist = playlist;
    if (m_list) {
        m_list->DeleteAllItems();
        RewriteAllRows();
        UpdateControls();
        UpdateOptionTexts();
    }
}

bool CPlaylistDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

ELook CPlaylistDlg::Look() const {
    return m_variant.imageButtons ? ELook::imageButtons : ELook::plain;
}

// Used by both InsertColumns and SetTrackRow. The two have to see the same flags, or cells land
// under the wrong heading.
playlistpage::SColumns CPlaylistDlg::Columns() const {
    return {m_app.IsFeatureEnabled(kFeatureArtist), m_app.IsFeatureEnabled(kFeatureEqualizer)};
}

std::u16string CPlaylistDlg::ContentType() {
    return m_app.GetContentTypeName(-1, -1).toStdU16String();
}

std::int32_t CPlaylistDlg::RowCount() const {
    return m_list ? m_list->GetItemCount() : 0;
}

// Searches the windows that CreateButtons stored. Null means that the current look has no such
// button, as with kShuffle in the plain look.
wxWindow* CPlaylistDlg::GetButton(int id) const {
    for (const auto& [buttonId, window] : m_buttons) {
        if (buttonId == id) {
            return window;
        }
    }
    return nullptr;
}

wxWindow* CPlaylistDlg::DialogParent() {
    return wxGetTopLevelParent(this) ? wxGetTopLevelParent(this) : this;
}

// Builds the page in a fixed order: the controls come first, since the later steps use their
// pointers without a test, and the handlers are bound near the end. No rows are inserted here;
// that is left to OnActivatePage and SetPlaylist.
void CPlaylistDlg::OnInitDialog() {
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    CreateControls();
    CMainPage::OnInitDialog();
    SetPageTitle(playlistpage::wx(
        m_app
            .ExpandString(vanto::String(
                text(u"CPlaylistDlg.ctrlPlaylistDesc2",
                     u"All the tracks in the list will be burned to your %CONTENTTYPE%.")
                    .c_str()))
            .toStdU16String()));
    // Until the first activation the labels read no pause and no normalisation.
    m_pauseLabel->SetLabel(
        playlistpage::wx(playlistpage::pauseLabel(Look(), CPlaylist::kPauseNone)));
    m_normalizeLabel->SetLabel(playlistpage::wx(playlistpage::normalizeLabel(Look(), false, 0)));
    InsertColumns();
    AddToolTips();
    UpdateOptionTooltips(false, CPlaylist::kPauseStandard);
    m_list->SetBackgroundImage(u"audiobk");
    m_list->SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_BORDERSELECT | LVS_EX_FULLROWSELECT);
    SetupTimeScale();
    AnchorControls();
    // Both templates have this button, so the pointer is not tested. Shuffle is in the image
    // template only, hence the test below.
    GetButton(ids::kEqualizer)->Show(m_app.IsFeatureEnabled(kFeatureEqualizer));
    if (wxWindow* const shuffle = GetButton(ids::kShuffle)) {
        shuffle->Show(m_app.IsFeatureEnabled(kFeatureShuffle));
    }
    ApplySkin();
    BindHandlers();
    UpdateControls();
}

// m_list is created first, yet UpdateControls takes a set m_list as the sign that the time bar and
// its group exist too. Nothing that leads to UpdateControls may therefore run between these lines.
void CPlaylistDlg::CreateControls() {
    const bool ex = m_variant.imageButtons;
    const wxRect list = ex ? DialogRect(0, 4, 332, 233) : DialogRect(5, 5, 345, 233);
    m_list = new CPlaylistListCtrl(this, ids::kList, list.GetPosition(), list.GetSize());
    CreateButtons();
    CreateOptionControls();
    const wxRect group = DialogRect(0, 240, 431, 36);
    m_timeGroup =
        new wxStaticBox(this, ids::kTimeGroup, wxString(), group.GetPosition(), group.GetSize());
    const wxRect bar = ex ? DialogRect(3, 250, 425, 22) : DialogRect(1, 250, 427, 22);
    m_timeBar = new CTimeOnCDCtrl(this, ids::kTimeBar, bar.GetPosition(), bar.GetSize());
}

void CPlaylistDlg::CreateButtons() {
    const bool ex = m_variant.imageButtons;
    // The two tables differ in length and so in type; copying the chosen one into a vector gives
    // both arms of the conditional the same type. The temporary lives until the loop ends.
    for (const SButtonPlace& place :
         ex ? std::vector<SButtonPlace>(std::begin(kImageButtons), std::end(kImageButtons))
            : std::vector<SButtonPlace>(std::begin(kPlainButtons), std::end(kPlainButtons))) {
        // The table's width and height count only for the plain buttons; image buttons take just
        // the position from it.
        const wxRect rect = DialogRect(place.x, place.y, place.width, place.height);
        wxWindow* button = nullptr;
        if (ex) {
            auto* const painted = new CPaintedButtonCtrl(nullptr, 0);
            // Square tiles of 36 pixels at 96 dpi, as the skin's image buttons are drawn.
            painted->Create(this, place.id, buttonText(place.id, true), rect.GetPosition(),
                            FromDIP(wxSize(36, 36)));
            button = painted;
        } else {
            button = new wxButton(this, place.id, buttonText(place.id, false), rect.GetPosition(),
                                  rect.GetSize());
        }
        m_buttons.emplace_back(place.id, button);
    }
}

// The image look has one frame each for normalisation and pauses, the plain look a single frame
// around both labels. The labels start empty and get their text in OnInitDialog;
// wxST_NO_AUTORESIZE keeps their size when it changes.
void CPlaylistDlg::CreateOptionControls() {
    if (m_variant.imageButtons) {
        const wxRect normalize = DialogRect(334, 121, 97, 36);
        m_optionFrames.push_back(new wxStaticBox(
            this, ids::kNormalizeFrame,
            playlistpage::wx(text(u"CPlaylistDlgEx.ctrlOptionsFrameNormalize", u"Normalization")),
            normalize.GetPosition(), normalize.GetSize()));
        const wxRect pause = DialogRect(334, 164, 97, 36);
        m_optionFrames.push_back(new wxStaticBox(
            this, ids::kPauseFrame,
            playlistpage::wx(text(u"CPlaylistDlgEx.ctrlOptionsFramePause", u"Pauses")),
            pause.GetPosition(), pause.GetSize()));
        const wxRect normalizeLabel = DialogRect(341, 137, 59, 12);
        m_normalizeLabel =
            new wxStaticText(this, ids::kNormalizeLabel, wxString(), normalizeLabel.GetPosition(),
                             normalizeLabel.GetSize(), wxST_NO_AUTORESIZE);
        const wxRect pauseLabel = DialogRect(341, 180, 61, 12);
        m_pauseLabel =
            new wxStaticText(this, ids::kPauseLabel, wxString(), pauseLabel.GetPosition(),
                             pauseLabel.GetSize(), wxST_NO_AUTORESIZE);
    } else {
        const wxRect frame = DialogRect(351, 149, 80, 89);
        m_optionFrames.push_back(
            new wxStaticBox(this, ids::kOptionsFrame,
                            playlistpage::wx(text(u"CPlaylistDlg.ctrlOptionFrame", u"Options")),
                            frame.GetPosition(), frame.GetSize()));
        const wxRect normalizeLabel = DialogRect(357, 159, 73, 17);
        m_normalizeLabel =
            new wxStaticText(this, ids::kNormalizeLabel, wxString(), normalizeLabel.GetPosition(),
                             normalizeLabel.GetSize(), wxST_NO_AUTORESIZE);
        const wxRect pauseLabel = DialogRect(357, 196, 74, 19);
        m_pauseLabel =
            new wxStaticText(this, ids::kPauseLabel, wxString(), pauseLabel.GetPosition(),
                             pauseLabel.GetSize(), wxST_NO_AUTORESIZE);
    }
}

// The insertion order fixes the column numbers, and SetTrackRow writes cell n into column n, so
// trackCells has to give its cells in this order. With both optional columns, track is 0, artist
// 1, title 2, length 3, equalizer 4 and file path 5; without them, title is 1, length 2 and file
// path 3.
void CPlaylistDlg::InsertColumns() {
    const playlistpage::SColumns columns = Columns();
    wxClientDC dc(m_list);
    dc.SetFont(m_list->GetFont());
    const auto headerWidth = [&](const wxString& heading) {
        return dc.GetTextExtent(heading).x + FromDIP(20);
    };
    std::int32_t column = 0;
    const wxString track = playlistpage::wx(text(u"CPlaylistDlg.ctrlPlaylist.Track", u"Track"));
    m_list->InsertColumn(column++, track, LVCFMT_RIGHT, headerWidth(track));
    if (columns.artist) {
        m_list->InsertColumn(column++,
                             playlistpage::wx(text(u"CPlaylistDlg.ctrlPlaylist.Artist", u"Artist")),
                             LVCFMT_LEFT, FromDIP(120));
    }
    m_list->InsertColumn(column++,
                         playlistpage::wx(text(u"CPlaylistDlg.ctrlPlaylist.Title", u"Title")),
                         LVCFMT_LEFT, FromDIP(200));
    const wxString length = playlistpage::wx(text(u"CPlaylistDlg.ctrlPlaylist.Length", u"Length"));
    m_list->InsertColumn(column++, length, LVCFMT_LEFT, headerWidth(length));
    if (columns.equalizer) {
        // Measured with this text instead of the heading, so that a cell of that length fits.
        m_list->InsertColumn(
            column++, playlistpage::wx(text(u"CPlaylistDlg.ctrlPlaylist.Equalizer", u"Equalizer")),
            LVCFMT_LEFT, headerWidth("decrease heights"));
    }
    m_list->InsertColumn(
        column++, playlistpage::wx(text(u"CPlaylistDlg.ctrlPlaylist.Filepath", u"File Path")),
        LVCFMT_LEFT, FromDIP(300));
}

void CPlaylistDlg::AnchorControls() {
    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_list, kStretchBoth);
    // The look is tested as well as the button, since eight of the ids are in both tables. Without
    // the test, Move Down of the image look would also be added with the plain table's top anchor.
    for (const SButtonPlace& place : kImageButtons) {
        if (wxWindow* const button = GetButton(place.id); button && m_variant.imageButtons) {
            layout.AddWindow(button, place.anchor);
        }
    }
    for (const SButtonPlace& place : kPlainButtons) {
        if (wxWindow* const button = GetButton(place.id); button && !m_variant.imageButtons) {
            layout.AddWindow(button, place.anchor);
        }
    }
    for (wxStaticBox* const frame : m_optionFrames) {
        layout.AddWindow(frame, kRightBottom);
    }
    layout.AddWindow(m_normalizeLabel, kRightBottom);
    layout.AddWindow(m_pauseLabel, kRightBottom);
    layout.AddWindow(m_timeGroup, kStretchBottom);
    layout.AddWindow(m_timeBar, kStretchBottom);
}

// The plain look leaves all but the time bar to the application's skinning. The image look first
// skins its buttons from the skin's XML and then excludes them. Exclusions are made before
// SkinWxWindow runs, so that it can leave those windows as they are.
void CPlaylistDlg::ApplySkin() {
    m_app.ExcludeWindowFromSkin(m_timeBar);
    if (!m_variant.imageButtons) {
        m_app.SkinWxWindow(this);
        return;
    }
    const CSkinManager* const skins = m_app.GetSkinManager();
    // Owns the XML tree until the method ends; root and icons point into it. Without a skin
    // manager, an XML path or a loaded document, the buttons are not excluded and get no skin of
    // their own here.
    const std::unique_ptr<TiXmlDocument> document =
        skins != nullptr && !skins->GetSkinXmlPath().empty() ? skins->LoadSkinXmlDocument()
                                                             : nullptr;
    const TiXmlElement* const root = document ? document->RootElement() : nullptr;
    if (root) {
        // The cast holds because CreateButtons makes every button of this look a
        // CPaintedButtonCtrl. The Add button reads the skin once and is the source the others copy
        // from; each button's own icon is applied after the copy.
        auto* const add = static_cast<CPaintedButtonCtrl*>(GetButton(ids::kAdd));
        add->ApplySkin(true, root, "imagebuttons", true);
        std::vector<wxWindow*> buttons;
        const TiXmlElement* const icons = root->FirstChildElement("playlist_imagebutton_icons");
        for (const int id :
             {ids::kAdd, ids::kRemove, ids::kShuffle, ids::kPlay, ids::kEqualizer,
              ids::kNormalizeChange, ids::kPauseChange, ids::kMoveDown, ids::kMoveUp}) {
            auto* const button = static_cast<CPaintedButtonCtrl*>(GetButton(id));
            if (button != add) {
                button->CopySkinFrom(add, false);
            }
            if (icons) {
                button->ApplyIconSkin(icons, iconNameOf(id), false);
            }
            button->SetFocusAsHover(false);
            buttons.push_back(button);
        }
        m_app.ExcludeWindowsFromSkin(buttons);
    }
    m_app.SkinWxWindow(this);
}

void CPlaylistDlg::AddToolTips() {
    if (!m_variant.imageButtons) {
        return;
    }
    const std::pair<int, std::u16string> tips[] = {
        {ids::kAdd, text(u"CPlaylistDlgEx.ctrlAddToolTip", u"Add files")},
        {ids::kRemove, text(u"CPlaylistDlgEx.ctrlRemoveToolTip", u"Remove selected tracks")},
        {ids::kShuffle, text(u"CPlaylistDlgEx.ctrlShuffleToolTip", u"Shuffle all tracks")},
        {ids::kPlay, text(u"CPlaylistDlgEx.ctrlPlayToolTip", u"Play selected track")},
        {ids::kEqualizer,
         text(u"CPlaylistDlgEx.ctrlEqualizerToolTip", u"Change equalizer effects")},
        {ids::kNormalizeChange,
         text(u"CPlaylistDlgEx.ctrlChangeOptionsToolTip", u"Change normalization")},
        {ids::kPauseChange, text(u"CPlaylistDlgEx.ctrlChangePausesToolTip", u"Change pauses")},
        {ids::kMoveDown, text(u"CPlaylistDlgEx.ctrlMoveDownToolTip", u"Move selected tracks down")},
        {ids::kMoveUp, text(u"CPlaylistDlgEx.ctrlMoveUpToolTip", u"Move selected tracks up")},
    };
    // The nine ids are all in the image table, so GetButton finds each of them. A tip for an id
    // outside that table would dereference null.
    for (const auto& [id, tip] : tips) {
        GetButton(id)->SetToolTip(playlistpage::wx(tip));
    }
}

void CPlaylistDlg::LoadBarBitmaps() {
    std::string folder = m_app.GetSkinImagesFolder().toStdString();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    const auto load = [&](const char* name) {
        // The pointer owns the created bitmap. Copies of a wxBitmap share their data by reference
        // count, so the returned copy stays valid after the pointer is gone. A null result becomes
        // an empty wxBitmap.
        const std::unique_ptr<wxBitmap> bitmap(createSkinBitmap(
            vanto::String::fromUTF8Bytes(folder + name), kSkinBitmapComposite, buttonFaceColour()));
        return bitmap ? *bitmap : wxBitmap();
    };
    m_barFree = load("bar_free");
    m_barUsed = load("bar_used");
    m_barLimit = load("bar_limit");
    m_barTooMuch = load("bar_toomuch");
}

// With the controls in place the scale is rebuilt too, so that its ticks are made with the new
// images, and UpdateControls sets the bar's value again. Before that only the bitmaps are loaded.
void CPlaylistDlg::LoadSkinImages() {
    ReleaseCachedImages();
    LoadBarBitmaps();
    if (m_timeBar) {
        SetupTimeScale();
        UpdateControls();
    }
}

// Can be repeated, as the old scale is cleared first. Positions are in seconds, like the value
// UpdateControls sets. Ticks before minute 80 get the free and used images, those from minute 80
// on the limit and too-much images.
void CPlaylistDlg::SetupTimeScale() {
    if (!m_timeBar) {
        return;
    }
    const std::uint32_t black = 0;
    m_timeBar->ClearScales();
    m_timeBar->SetRange(0, kScaleSeconds);
    m_timeBar->AddScale(kScaleSeconds);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_timeBar->SetOutline(rgb(face.Red(), face.Green(), face.Blue()), black);
    m_timeBar->AddMarker(0, kDiscSeconds,
                         playlistpage::wx(m_app.GetMediumTypeName(0, false).toStdU16String()),
                         rgb(255, 255, 255));
    m_timeBar->SetScaleLabelHeight(0, 13);
    m_timeBar->SetScaleTextColor(0, black);
    const std::u16string minuteFormat = text(u"Global.TimeMin", u"%02dmin");
    for (int seconds = 0; seconds <= static_cast<int>(kScaleSeconds); seconds += kTickSeconds) {
        const int minutes = seconds / 60;
        // True for 0, 20, 40, 60 and 80 minutes, so every fourth tick has a caption: 20 reads
        // 20min in the default format, while 85 leaves a remainder of 5 and stays blank.
        const bool captioned = minutes % 20 == 0;
        const wxString caption =
            captioned ? playlistpage::wx(playlistpage::formatInts(minuteFormat, {minutes}))
                      : wxString();
        if (minutes < 80) {
            m_timeBar->AddTick(0, seconds, captioned ? 0.5 : 0.3, rgb(56, 77, 115),
                               rgb(0, 101, 215), &m_barFree, &m_barUsed, caption, black);
            continue;
        }
        // An additional tick at 4799 seconds; the regular one at 4800 still follows below with its
        // caption.
        if (minutes == 80) {
            // The colour change sits right at the disc's end.
            m_timeBar->AddTick(0, kDiscSeconds - 1, 0, rgb(128, 0, 0), rgb(255, 0, 0), &m_barLimit,
                               &m_barTooMuch, wxString(), black);
        }
        m_timeBar->AddTick(0, seconds, captioned ? 0.5 : 0.3, rgb(128, 0, 0), rgb(255, 0, 0),
                           &m_barLimit, &m_barTooMuch, caption, black);
    }
}

// Fills the list on each activation, as OnLeavePage empties it. If the base class refuses, nothing
// is touched. UpdateControls follows RewriteAllRows because the button states depend on the row
// count.
bool CPlaylistDlg::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // The first page, index 0, has nothing to go back to.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, true);
        host->SetHelpTopic("#10640");
    }
    m_list->DeleteAllItems();
    RewriteAllRows();
    UpdateControls();
    UpdateOptionTexts();
    return true;
}

// Only a forward move can be refused here. A refusal returns before the log line is written and
// leaves the rows in place.
bool CPlaylistDlg::OnLeavePage(bool forward) {
    CloseAddingWait();
    if (forward) {
        // Judges by the rows in the list and the minutes stored by the last UpdateControls, so a
        // change to the playlist has to be followed by that call. The check must come before
        // DeleteAllItems, after which RowCount is 0.
        const playlistpage::ELeaveRefusal refusal =
            playlistpage::leaveRefusal(RowCount(), m_totalMinutes);
        if (refusal != playlistpage::ELeaveRefusal::none) {
            m_app.ShowMessageNoCaption(
                playlistpage::wx(playlistpage::leaveMessage(refusal, ContentType())), 0x30);
            return false;
        }
    }
    LogAudioCdParameters();
    m_list->DeleteAllItems();
    return true;
}

// Overwrites an existing row or appends a new one: with 3 rows in the list, row 1 is overwritten
// and row 3 appended. An append goes to the list's end whatever the number, so missing rows must
// be added in ascending order, as RewriteAllRows does. Rows outside the playlist are ignored.
void CPlaylistDlg::SetTrackRow(std::int32_t row) {
    if (!m_list || !m_playlist || row < 0 || row >= m_playlist->GetCount()) {
        return;
    }
    const std::vector<std::u16string> cells =
        playlistpage::trackCells(*m_playlist, row, Columns(), engineUrlText);
    if (row >= m_list->GetItemCount()) {
        row = m_list->InsertItem(m_list->GetItemCount(), playlistpage::wx(cells.front()));
    }
    for (std::size_t column = 0; column < cells.size(); ++column) {
        m_list->SetItemText(row, static_cast<std::int32_t>(column),
                            playlistpage::wx(cells[column]));
    }
    m_list->SetItemData(row, static_cast<std::uintptr_t>(row));
}

// Brings the list in line with the playlist without emptying it first. With 5 rows and 3 tracks,
// rows 0 to 2 are rewritten, then 4 and 3 are deleted. Deleting from the end keeps the numbers of
// the remaining rows.
void CPlaylistDlg::RewriteAllRows() {
    for (std::int32_t row = 0; row < PlaylistCount(); ++row) {
        SetTrackRow(row);
    }
    while (m_list && m_list->GetItemCount() > PlaylistCount()) {
        m_list->DeleteItem(m_list->GetItemCount() - 1);
    }
}

std::vector<std::int32_t> CPlaylistDlg::GetSelectedRows() const {
    std::vector<std::int32_t> rows;
    if (!m_list) {
        return rows;
    }
    // -1 starts the search before the first row and a negative answer ends it, so the rows come in
    // ascending order without duplicates.
    for (std::int32_t row = m_list->GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

// Makes the selection exactly the given rows and clears the others. The third argument limits each
// call to one state bit, so selecting leaves the focus alone. The focus goes to the first element,
// not the lowest row: {4, 1} focuses row 4. That element has to be an existing row.
void CPlaylistDlg::SelectRows(const std::vector<std::int32_t>& rows) {
    for (std::int32_t row = 0; row < RowCount(); ++row) {
        const bool wanted = std::find(rows.begin(), rows.end(), row) != rows.end();
        m_list->SetItemState(row, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    if (!rows.empty()) {
        m_list->SetItemState(rows.front(), LVIS_FOCUSED, LVIS_FOCUSED);
    }
    UpdateControls();
}

// Reads the texts back from the control, not from the playlist, so they show what was last written
// there.
std::vector<std::vector<std::u16string>> CPlaylistDlg::GetRowTexts() const {
    std::vector<std::vector<std::u16string>> rows;
    for (std::int32_t row = 0; row < RowCount(); ++row) {
        std::vector<std::u16string> cells;
        for (std::int32_t column = 0; column < m_list->GetColumnCount(); ++column) {
            cells.push_back(playlistpage::u16(m_list->GetItemText(row, column)));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Has to run after a change to the rows, the selection or the playlist. The button states come
// from the list but the total from the playlist, so the two agree only once the rows have been
// rewritten.
void CPlaylistDlg::UpdateControls() {
    if (!m_list) {
        return;
    }
    const playlistpage::SCommandStates states =
        playlistpage::commandStates(GetSelectedRows(), RowCount());
    const std::pair<int, bool> enables[] = {
        {ids::kRemove, states.remove},       {ids::kMoveUp, states.moveUp},
        {ids::kMoveDown, states.moveDown},   {ids::kPlay, states.play},
        {ids::kEqualizer, states.equalizer}, {ids::kShuffle, states.shuffle},
    };
    for (const auto& [id, enabled] : enables) {
        if (wxWindow* const button = GetButton(id)) {
            button->Enable(enabled);
        }
    }
    const std::uint32_t total = m_playlist ? playlistpage::totalLength(*m_playlist) : 0;
    // Milliseconds to the scale's seconds: 4800000 gives 4800.0, the disc's end. Dividing by a
    // double keeps the fraction.
    m_timeBar->SetValue(total / 1000.0);
    m_totalMinutes = playlistpage::totalMinutes(total);
    m_timeGroup->SetLabel(playlistpage::wx(playlistpage::durationCaption(total, ContentType())));
}

// Runs on each accepted leave, forward or back; without a playlist nothing is logged.
void CPlaylistDlg::LogAudioCdParameters() {
    if (m_playlist) {
        m_app.GetSessionReport().AddLog(playlistpage::audioCdParametersLine(*m_playlist));
    }
}

// The video-CD page's window: its controls in the template's places with their anchors, the
// list's columns and background picture, the size bar's pictures and scale, the skin of the
// image buttons and their tool tips.
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/listctrl/ListCtrlExTypes.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinPixels.h"
#include "kelvad/videocd/MovieListDlg.h"
#include "kelvad/videocd/MovieListTexts.h"
#include "kelvad/videocd/MovieListView.h"
#include "kelvad/videocd/MovieSizeScale.h"
#include "tinyxml.h"

namespace ids = movielistids;
using movielistview::localized;

namespace {

constexpr std::int32_t kStretchX = anchor::kLeft | anchor::kRight;
constexpr std::int32_t kRight = anchor::kRight;
constexpr std::int32_t kRightBottom = anchor::kRight | anchor::kBottom;
constexpr std::int32_t kStretchBottom = anchor::kLeft | anchor::kRight | anchor::kBottom;
constexpr std::int32_t kStretchBoth =
    anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom;

// One row per button, walked by CreateButtons, AnchorControls and ApplySkin. Both tables below
// hold the same five ids, so GetButton finds each of them whichever table made the buttons.
struct SButtonPlace {
    int id;
    // Dialog units without the page margin, which CreateButtons adds to x: 328 becomes 328 + 7 =
    // 335.
    int x;
    int y;
    std::int32_t anchor;
    const char* icon;
};

// Template 1125: push buttons of 63 x 14 below each other.
constexpr SButtonPlace kPlainButtons[] = {
    {ids::kAdd, 328, 24, kRight, "iconadd"},
    {ids::kRemove, 328, 42, kRight, "iconremove"},
    {ids::kMoveUp, 328, 60, kRight, "iconmoveup"},
    {ids::kMoveDown, 328, 78, kRight, "iconmovedown"},
    {ids::kPlay, 328, 104, kRight, "iconplay"},
};
// Template 1186: square image buttons; Move down stays at the list's foot.
constexpr SButtonPlace kImageButtons[] = {
    {ids::kAdd, 328, 56, kRight, "iconadd"},
    {ids::kRemove, 355, 56, kRight, "iconremove"},
    {ids::kMoveUp, 328, 24, kRight, "iconmoveup"},
    {ids::kMoveDown, 328, 154, kRightBottom, "iconmovedown"},
    {ids::kPlay, 328, 84, kRight, "iconplay"},
};

// Play is also the answer for an id without a case, so a new button needs a case of its own here
// and in toolTipOf.
wxString captionOf(int id) {
    switch (id) {
        case ids::kAdd:
            return localized(u"CPlaylistDlg.ctrlAdd", u"&Add");
        case ids::kRemove:
            return localized(u"CPlaylistDlg.ctrlRemove", u"&Remove");
        case ids::kMoveUp:
            return localized(u"CPlaylistDlg.ctrlMoveUp", u"Move &Up");
        case ids::kMoveDown:
            return localized(u"CPlaylistDlg.ctrlMoveDown", u"Move &Down");
        default:
            break;
    }
    return localized(u"CPlaylistDlg.ctrlPlay", u"&Play");
}

wxString toolTipOf(int id) {
    switch (id) {
        case ids::kAdd:
            return localized(u"CAddFilesAndDirsDlg.AddToolTip", u"Add");
        case ids::kRemove:
            return localized(u"CAddFilesAndDirsDlg.RemoveToolTip", u"Remove");
        case ids::kMoveUp:
            return localized(u"CMovieListDlg.ctrlMoveUpTooltip", u"Move Up");
        case ids::kMoveDown:
            return localized(u"CMovieListDlg.ctrlMoveDownTooltip", u"Move Down");
        default:
            break;
    }
    return localized(u"CPlaylistDlg.PlayToolTip", u"Play");
}

}  // namespace

// The order matters: CreateControls fills the pointers that the later steps use, texts and columns
// go into those windows, ApplySkin and AddToolTips work on the buttons in m_buttons, and
// UpdateControls runs last, on the finished page.
void CMovieListDlg::OnInitDialog() {
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    CreateControls();
    CMainPage::OnInitDialog();
    SetTexts();
    InsertColumns();
    m_list->SetBackgroundImage(u"videobk");
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER |
                             LVS_EX_BORDERSELECT | LVS_EX_FULLROWSELECT);
    SetupSizeScale();
    AnchorControls();
    ApplySkin();
    AddToolTips();
    BindHandlers();
    UpdateControls();
}

void CMovieListDlg::CreateControls() {
    const auto at = [this](int x, int y, int width, int height) {
        return DialogRect(x + movielistview::kMargin, y, width, height);
    };
    const wxRect label = at(0, 7, 29, 8);
    // The text comes later from SetTexts; without wxST_NO_AUTORESIZE that SetLabel call would
    // resize the label away from its template size.
    m_titleLabel = new wxStaticText(this, ids::kTitleLabel, wxString(), label.GetPosition(),
                                    label.GetSize(), wxST_NO_AUTORESIZE);
    const wxRect edit = at(35, 4, 284, 14);
    m_titleEdit =
        new wxTextCtrl(this, ids::kTitleEdit, wxString(), edit.GetPosition(), edit.GetSize());
    const wxRect line = at(0, 20, 391, 1);
    m_separator = new wxStaticLine(this, ids::kSeparator, line.GetPosition(), line.GetSize());
    const wxRect list = at(0, 24, 320, 154);
    m_list = new CPlaylistListCtrl(this, ids::kList, list.GetPosition(), list.GetSize());
    CreateButtons();
    const wxRect group = at(0, 181, 391, 31);
    m_group = new wxStaticBox(this, ids::kGroup, wxString(), group.GetPosition(), group.GetSize());
    // The bar lies inside the group box: 4 to 387 of its 391 units across, and 190 to 209 between
    // its 181 and 212 down.
    const wxRect bar = at(4, 190, 383, 19);
    m_sizeBar = new CTimeOnCDCtrl(this, ids::kSizeBar, bar.GetPosition(), bar.GetSize());
}

// Makes the buttons as children of the page, which destroys them with itself; m_buttons only pairs
// each id with its pointer for GetButton and the loops over the buttons.
void CMovieListDlg::CreateButtons() {
    // Both tables must have the same length. With equal array types the reference binds to the
    // chosen table; with different ones the expression would decay to a pointer, which the loop
    // cannot walk. AnchorControls relies on the same.
    const auto& places = m_imageButtons ? kImageButtons : kPlainButtons;
    for (const SButtonPlace& place : places) {
        if (m_imageButtons) {
            // Only the position is taken from the dialog units; the 1 x 1 size is dropped, and the
            // button becomes a square of 36 pixels at 96 dpi or 72 at 192 dpi.
            const wxPoint position =
                DialogRect(place.x + movielistview::kMargin, place.y, 1, 1).GetPosition();
            auto* const button = new CPaintedButtonCtrl(nullptr, 0);
            button->Create(this, place.id, captionOf(place.id), position, FromDIP(wxSize(36, 36)));
            m_buttons.emplace_back(place.id, button);
        } else {
            const wxRect rect = DialogRect(place.x + movielistview::kMargin, place.y, 63, 14);
            m_buttons.emplace_back(place.id, new wxButton(this, place.id, captionOf(place.id),
                                                          rect.GetPosition(), rect.GetSize()));
        }
    }
}

void CMovieListDlg::SetTexts() {
    m_titleLabel->SetLabel(localized(u"CMovieListDlg.TitleDesc", u"Title:"));
    for (const auto& [id, button] : m_buttons) {
        button->SetLabel(captionOf(id));
    }
}

// A fitted column is as wide as its translated header plus a scaled allowance, the others have a
// fixed scaled width. A Track header 40 pixels wide gives 40 + 20 = 60 at 96 dpi; Title gives 240
// there and 480 at 192 dpi.
void CMovieListDlg::InsertColumns() {
    wxClientDC dc(m_list);
    dc.SetFont(m_list->GetFont());
    const auto textWidth = [&](const wxString& text) { return dc.GetTextExtent(text).x; };
    struct SColumn {
        const char16_t* key;
        const char16_t* english;
        std::int32_t format;
        bool fitText;
        int width;
    };
    static constexpr SColumn kColumns[] = {
        {u"CPlaylistDlg.ctrlPlaylist.Track", u"Track", LVCFMT_RIGHT, true, 20},
        {u"CPlaylistDlg.ctrlPlaylist.Title", u"Title", LVCFMT_LEFT, false, 240},
        {u"CPlaylistDlg.ctrlPlaylist.PlayingTime", u"Playing Time", LVCFMT_RIGHT, true, 20},
        {u"CPlaylistDlg.ctrlPlaylist.Size", u"Size", LVCFMT_RIGHT, true, 50},
        {u"CPlaylistDlg.ctrlPlaylist.Filepath", u"File Path", LVCFMT_LEFT, false, 300},
    };
    // The columns stand in the order of the cells in SMovieRowTexts: track, title, playing time,
    // size, path.
    std::int32_t index = 0;
    for (const SColumn& column : kColumns) {
        const wxString header = localized(column.key, column.english);
        // The measured text is already in pixels, so only the constant goes through dpiScale.
        const int width =
            (column.fitText ? textWidth(header) : 0) + movielistview::dpiScale(*this, column.width);
        m_list->InsertColumn(index++, header, column.format, width);
    }
}

// Runs after CreateControls, as it registers the pointers made there. m_imageButtons must still be
// what it was in CreateButtons, so that each button gets the anchor of the table that placed it;
// only Move down differs between the two.
void CMovieListDlg::AnchorControls() {
    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_titleLabel, anchor::kLeft | anchor::kTop);
    layout.AddWindow(m_titleEdit, kStretchX);
    layout.AddWindow(m_separator, kStretchX);
    layout.AddWindow(m_list, kStretchBoth);
    const auto& places = m_imageButtons ? kImageButtons : kPlainButtons;
    for (const SButtonPlace& place : places) {
        layout.AddWindow(GetButton(place.id), place.anchor);
    }
    if (m_sizeBar) {
        layout.AddWindow(m_group, kStretchBottom);
        layout.AddWindow(m_sizeBar, kStretchBottom);
    }
}

// Skins the image buttons one by one from the skin's XML, then the page as a whole. Without image
// buttons, a skin manager, a skin path or a loaded document, root stays null and the button part
// is skipped.
void CMovieListDlg::ApplySkin() {
    if (m_sizeBar) {
        App().ExcludeWindowFromSkin(m_sizeBar);
    }
    const CSkinManager* const skins = App().GetSkinManager();
    const std::unique_ptr<TiXmlDocument> document =
        m_imageButtons && skins != nullptr && !skins->GetSkinXmlPath().empty()
            ? skins->LoadSkinXmlDocument()
            : nullptr;
    // root points into document, which therefore has to live until the button loop is done.
    const TiXmlElement* const root = document ? document->RootElement() : nullptr;
    if (root) {
        // The casts here and in the loop hold because root is only set with m_imageButtons, when
        // CreateButtons made each entry a CPaintedButtonCtrl.
        auto* const add = static_cast<CPaintedButtonCtrl*>(GetButton(ids::kAdd));
        add->ApplySkin(true, root, "imagebuttons", false);
        const TiXmlElement* const icons = root->FirstChildElement("common_imagebutton_icons");
        std::vector<wxWindow*> buttons;
        for (const SButtonPlace& place : kImageButtons) {
            auto* const button = static_cast<CPaintedButtonCtrl*>(GetButton(place.id));
            if (button != add) {
                button->CopySkinFrom(add, false);
            }
            if (icons) {
                button->ApplyIconSkin(icons, place.icon, false);
            }
            button->SetFocusAsHover(false);
            buttons.push_back(button);
        }
        // Registered before SkinWxWindow(this), so that call already finds these buttons excluded,
        // like the bar above.
        App().ExcludeWindowsFromSkin(buttons);
    }
    App().SkinWxWindow(this);
}

void CMovieListDlg::AddToolTips() {
    if (!m_imageButtons) {
        return;
    }
    for (const auto& [id, button] : m_buttons) {
        button->SetToolTip(toolTipOf(id));
    }
}

// Reloads the bar's pictures from the current skin folder and rebuilds the scale. The bar was
// given raw pointers to the old pictures, which reset destroys, so SetupSizeScale has to follow in
// the same call to replace them.
void CMovieListDlg::RefreshAppearance() {
    ReleaseCachedImages();
    std::string folder = App().GetSkinImagesFolder().toStdString();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    for (std::size_t i = 0; i < std::size(movielist::kBarPictureNames); ++i) {
        const std::string name =
            vanto::String::copyOf(movielist::kBarPictureNames[i]).toStdString();
        // The index doubles as the EBarPicture value, so the names must keep the order of the
        // enum.
        m_barPictures[i].reset(createSkinBitmap(vanto::String::fromUTF8Bytes(folder + name),
                                                kSkinBitmapComposite, buttonFaceColour()));
    }
    SetupSizeScale();
}

void CMovieListDlg::SetupSizeScale() {
    if (!m_sizeBar) {
        return;
    }
    // The shift by 20 divides by 1,048,576 and rounds down: 734,003,200 bytes give 700, and a
    // session under 1 MB gives 0 and is drawn like a new disc.
    const std::int64_t used = movielistview::importedSessionSize(App()) >> 20;
    const movielist::SSizeScale scale =
        movielist::buildSizeScale(used, App().GetMediumTypeName(0, false).toStdU16String(),
                                  movielistview::numberFormat(App()));
    // In the order of EBarPicture. The array itself may end with this call, as applySizeScale
    // passes on just the pointers in it.
    const wxBitmap* const pictures[5] = {GetBarPicture(0), GetBarPicture(1), GetBarPicture(2),
                                         GetBarPicture(3), GetBarPicture(4)};
    movielist::applySizeScale(scale, *m_sizeBar, pictures);
    m_sizeBar->Refresh();
}

// Null both before a picture was loaded and after a failed load; the bar then draws that band in
// its colours alone. index must be 0 to 4.
const wxBitmap* CMovieListDlg::GetBarPicture(int index) const {
    const auto& picture = m_barPictures[index];
    return picture && picture->IsOk() ? picture.get() : nullptr;
}

wxWindow* CMovieListDlg::GetButton(int id) const {
    for (const auto& [buttonId, button] : m_buttons) {
        if (buttonId == id) {
            return button;
        }
    }
    return nullptr;
}

// The compilation page's window: its controls in the template's places with their anchors,
// the content list's columns, the splitter between tree and list, the skin of the icon
// buttons and the tool tips.
#include <algorithm>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/IconButton.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/SplitterBar.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/CapacityAppHost.h"
#include "kelvad/datadisc/CapacityDisplay.h"
#include "kelvad/datadisc/ContentListView.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/datadisc/DiscTreeCtrl.h"
#include "kelvad/datadisc/PathCombo.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/skin/SkinManager.h"
#include "tinyxml.h"

namespace ids = addfilesids;
using datadisc::localized;

namespace {

// The splitter's message to the page and its width in pixels.
constexpr std::uint32_t kMsgSplitterDragged = 1253;
// The tree, this bar and the list together fill the width of m_frame, so this value enters each
// calculation that places or limits the split.
constexpr int kSplitterWidth = 5;
// The template's left margin in dialog units: the template's x positions start there.
constexpr int kMargin = 7;
// The narrowest default tree of the icon-button variant, in pixels at 96 dpi.
constexpr int kMinTreeWidthEx = 250;

constexpr std::int32_t kRightFlags = anchor::kRight;
constexpr std::int32_t kStretchX = anchor::kLeft | anchor::kRight;
constexpr std::int32_t kRightBottom = anchor::kRight | anchor::kBottom;
constexpr std::int32_t kStretchBottom = anchor::kLeft | anchor::kRight | anchor::kBottom;
constexpr std::int32_t kStretchBoth =
    anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom;

// A button's id and its template position in dialog units, still without kMargin. Sizes are not
// kept here because the buttons of one variant all share the same size.
struct SButtonPlace {
    int id;
    int x;
    int y;
};

// Gives the icon's name for ApplyIconSkin. The strings are function-local statics, so the returned
// reference and its c_str() stay valid after the call. An id outside the four cases, which for
// this page's buttons means kOpen, gets iconplay or iconopen depending on the play flag.
const wxString& iconNameOf(int id, bool play) {
    static const wxString add("iconadd"), remove("iconremove"), folder("iconnewfolder"),
        rename("iconrename"), playIcon("iconplay"), open("iconopen");
    switch (id) {
        case ids::kAdd:
            return add;
        case ids::kRemove:
            return remove;
        case ids::kNewFolder:
            return folder;
        case ids::kRename:
            return rename;
        default:
            break;
    }
    return play ? playIcon : open;
}

}  // namespace

// The order of the steps matters. CreateControls fills the member pointers that the later steps
// dereference, CreateSplitter reads the rectangle of m_frame, and ApplySkin needs the action
// buttons. The two layout calls at the end give tree, list and labels their first places without
// waiting for a size event.
void CAddFilesAndDirsDlg::OnInitDialog() {
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    CreateControls();
    CMainPage::OnInitDialog();
    InsertListColumns();
    AnchorControls();
    CreateSplitter();
    // Both controls exist in breadcrumb mode too and are merely hidden, so AnchorControls and
    // AddToolTips can use the pointers without asking for the mode.
    m_pathCombo->Show(!m_useBreadCrumb);
    m_upButton->Show(!m_useBreadCrumb);
    ApplySkin();
    AddToolTips();
    BindHandlers();
    // Tree, splitter, list and the fits-on lines follow the frame and the group, which the
    // anchor layout has placed by then.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Without Skip this handler would keep the event from the other size handlers. Without
        // CallAfter the layout methods could still read the old rectangles of the frame and the
        // group.
        event.Skip();
        CallAfter([this] {
            LayoutTreeAndList();
            LayoutFitsOnLabels();
        });
    });
    LayoutTreeAndList();
    LayoutFitsOnLabels();
}

// The plain pointers are child windows, which wxWidgets deletes together with the page, while the
// list view, the capacity host and the capacity display are held by unique_ptr. CreateFitsOnPanel
// must run before the loop at the end, which relabels what that method put into m_fitsOnLabels.
void CAddFilesAndDirsDlg::CreateControls() {
    // Only x is shifted by the margin: at(172, 3, 20, 14) asks DialogRect for x 179 and passes y,
    // width and height on unchanged.
    const auto at = [this](int x, int y, int width, int height) {
        return DialogRect(x + kMargin, y, width, height);
    };
    const wxRect combo = at(0, 3, 170, 14);
    m_pathCombo = new CPathCombo(this, ids::kPathCombo, combo.GetPosition(), combo.GetSize());
    const wxRect up = at(172, 3, 20, 14);
    auto* const upButton = new CIconButton(this, ids::kGoUp, up.GetPosition(), up.GetSize());
    upButton->SetIcon(datadisc::skinIcon(App(), u"dirup.png"));
    m_upButton = upButton;
    m_buttons[ids::kGoUp] = upButton;
    const wxRect caption = at(201, 6, 69, 10);
    m_labelCaption = new wxStaticText(
        this, ids::kLabelCaption, localized(u"CAddFilesAndDirsDlg.Label", u"Title:"),
        caption.GetPosition(), caption.GetSize(), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    const wxRect edit = at(281, 3, 149, 14);
    m_labelEdit =
        new wxTextCtrl(this, ids::kLabelEdit, wxString(), edit.GetPosition(), edit.GetSize());
    const wxRect line = at(1, 20, 430, 1);
    m_line = new wxStaticLine(this, ids::kLine, line.GetPosition(), line.GetSize());
    const wxRect frame = at(0, 24, 353, 188);
    // This window stays hidden and serves as a rectangle: the anchor layout resizes it, and
    // LayoutTreeAndList divides its area between tree, splitter and list.
    m_frame = new wxWindow(this, ids::kFrame, frame.GetPosition(), frame.GetSize());
    m_frame->Hide();
    // The width of one pixel is provisional. LayoutTreeAndList sets the real one once
    // CreateSplitter has determined m_splitPos.
    m_treeCtrl = new CDiscTreeCtrl(this, ids::kTree, frame.GetPosition(), wxSize(1, frame.height));
    m_listView =
        std::make_unique<CContentListView>(this, ids::kList, frame.GetPosition(), frame.GetSize());
    m_listView->Window()->SetBackgroundImage(u"filesbk");
    // The options are read, changed in one field and written back, so that the other fields keep
    // their values.
    SContentTextOptions options = m_listView->Content().GetTextOptions();
    options.extendedSizes = m_variant.iconButtons;
    m_listView->Content().SetTextOptions(options);
    m_listView->Content().SetConvertingMode((m_flags & addfiles::kConvertingMask) != 0);
    if (m_showPlayingTime && m_audio.playingTime) {
        m_listView->Content().SetPlayingTimeReader(m_audio.playingTime);
    }
    CreateActionButtons();
    CreateFitsOnPanel();
    const wxRect group = at(0, 215, 431, 35);
    m_capacityGroup = new wxStaticBox(this, ids::kCapacityGroup, wxString(), group.GetPosition(),
                                      group.GetSize());
    const wxRect bar = at(4, 227, 423, 20);
    m_sizeBar = new CTimeOnCDCtrl(this, ids::kCapacityBar, bar.GetPosition(), bar.GetSize());
    // The host has to be created first, because the display's constructor takes a reference to it.
    m_capacityHost = std::make_unique<CKelvadCapacityHost>(App());
    m_capacity = std::make_unique<CCapacityDisplay>(*m_capacityHost);
    // The bar's right end follows the page's estimate, which a page class may change.
    m_capacity->SetSizeEstimate([this](std::int64_t units) { return EstimateSizeOnDisc(units); });
    m_capacity->LoadSkinImages();
    // Replaces the fixed names from CreateFitsOnPanel with the capacity display's category names.
    // kFitsOnLabelRows turns a label's index into its category, so it needs an entry for each
    // label.
    for (std::size_t i = 0; i < m_fitsOnLabels.size(); ++i) {
        m_fitsOnLabels[i]->SetLabel(
            datadisc::toWx(m_capacity->FitsOnDisc().GetCategoryName(kFitsOnLabelRows[i])));
    }
}

// Creates the five action buttons and records them in m_buttons under their ids. The icon variant
// sets them two to a row with Open alone in the third, the other one stacks text buttons in a
// single column.
void CAddFilesAndDirsDlg::CreateActionButtons() {
    const bool play = (m_flags & addfiles::kPlayButton) != 0;
    const std::vector<std::pair<int, wxString>> captions = {
        {ids::kAdd, localized(u"CAddFilesAndDirsDlg.Add", u"&Add")},
        {ids::kNewFolder, localized(u"CAddFilesAndDirsDlg.NewFolder", u"N&ew Folder")},
        {ids::kRemove, localized(u"CAddFilesAndDirsDlg.Remove", u"&Remove")},
        {ids::kRename, localized(u"CAddFilesAndDirsDlg.Rename", u"Rena&me")},
        {ids::kOpen, m_openText},
    };
    const std::vector<SButtonPlace> places =
        m_variant.iconButtons ? std::vector<SButtonPlace>{{ids::kAdd, 358, 24},
                                                          {ids::kNewFolder, 387, 24},
                                                          {ids::kRemove, 358, 53},
                                                          {ids::kRename, 387, 53},
                                                          {ids::kOpen, 358, 81}}
                              : std::vector<SButtonPlace>{{ids::kAdd, 358, 24},
                                                          {ids::kNewFolder, 358, 41},
                                                          {ids::kRemove, 358, 58},
                                                          {ids::kRename, 358, 75},
                                                          {ids::kOpen, 358, 92}};
    for (const auto& [id, text] : captions) {
        // The result is dereferenced without a comparison with end(), so a new id in captions
        // needs an entry in both tables of places. The capture is written id = id because C++17
        // does not let a lambda capture a structured binding directly.
        const auto place = std::find_if(places.begin(), places.end(),
                                        [id = id](const SButtonPlace& p) { return p.id == id; });
        if (m_variant.iconButtons) {
            // Square icon buttons of 24 x 24 pixels at 96 dpi.
            const wxPoint position = DialogRect(place->x + kMargin, place->y, 1, 1).GetPosition();
            // ApplySkin casts the buttons of this variant to CPaintedButtonCtrl without a check,
            // so the class created here and the cast there must change together.
            auto* const button = new CPaintedButtonCtrl(nullptr, 0);
            button->Create(this, id, text, position, FromDIP(wxSize(36, 36)));
            m_buttons[id] = button;
        } else {
            // Add lands at x 365, its 358 plus the margin of 7. The rows are 17 units apart and
            // the buttons 14 high, which leaves 3 units between them.
            const wxRect rect = DialogRect(place->x + kMargin, place->y, 74, 14);
            m_buttons[id] = new wxButton(this, id, text, rect.GetPosition(), rect.GetSize());
        }
    }
    (void)play;
}

// Creates the group, the size text and the labels for the disc types. The labels all start at one
// and the same place; LayoutFitsOnLabels later moves them apart and hides those that are not to be
// shown.
void CAddFilesAndDirsDlg::CreateFitsOnPanel() {
    const bool ex = m_variant.iconButtons;
    const wxRect group = DialogRect(357 + kMargin, 128, 74, ex ? 83 : 84);
    m_fitsOnGroup = new wxStaticBox(this, ids::kFitsOnGroup,
                                    localized(u"CAddFilesAndDirsDlg.FitsOn", u"Data fit on:"),
                                    group.GetPosition(), group.GetSize());
    const wxRect size =
        ex ? DialogRect(359 + kMargin, 140, 69, 72) : DialogRect(369 + kMargin, 138, 60, 74);
    m_sizeText = new CTransparentStatic(this, ids::kSizeText, wxString(), size.GetPosition(),
                                        size.GetSize());
    // Runs parallel to ids::kFitsOnLabels, entry i naming the label with id i. An id added there
    // needs a name here as well, or the loop would read past the end of this array.
    static const char16_t* const kNames[] = {
        u"CD-R/RW", u"DVD-RAM",    u"DVD\u00B1R/RW",         u"DVD\u00B1R DL",
        u"BD-R/RE", u"BD-R/RE DL", u"BD-R/RE XL TL (100GB)", u"BD-R/RE XL QL (128GB)",
        u"HD-R/RW"};
    for (std::size_t i = 0; i < std::size(ids::kFitsOnLabels); ++i) {
        const wxRect rect = DialogRect((ex ? 363 : 373) + kMargin, 140, 60, 10);
        m_fitsOnLabels.push_back(new wxStaticText(this, ids::kFitsOnLabels[i],
                                                  datadisc::toWx(kNames[i]), rect.GetPosition(),
                                                  rect.GetSize(), wxST_NO_AUTORESIZE));
    }
}

// The tree, the list, the splitter and the fits-on labels are not registered here.
// LayoutTreeAndList and LayoutFitsOnLabels derive their places from m_frame and m_fitsOnGroup, and
// anchors of their own would compete with that.
void CAddFilesAndDirsDlg::AnchorControls() {
    CAnchorLayout& layout = GetLayout();
    // The combo is tied to both sides and takes up a change in width, while the controls to its
    // right are tied to the right edge alone.
    layout.AddWindow(m_pathCombo, kStretchX);
    layout.AddWindow(m_upButton, kRightFlags);
    layout.AddWindow(m_labelCaption, kRightFlags);
    layout.AddWindow(m_labelEdit, kRightFlags);
    layout.AddWindow(m_line, kStretchX);
    layout.AddWindow(m_frame, kStretchBoth);
    for (const int id : {ids::kAdd, ids::kNewFolder, ids::kRename, ids::kRemove, ids::kOpen}) {
        layout.AddWindow(GetButton(id), kRightFlags);
    }
    layout.AddWindow(m_fitsOnGroup, kRightBottom);
    layout.AddWindow(m_sizeText, kRightBottom);
    layout.AddWindow(m_capacityGroup, kStretchBottom);
    layout.AddWindow(m_sizeBar, kStretchBottom);
}

void CAddFilesAndDirsDlg::InsertListColumns() {
    m_listView->InsertColumns(m_flags, m_showPlayingTime);
}

// Determines the tree's width, creates the splitter there and connects the window messages. The
// early return keeps a second call from creating another bar and binding the handler twice.
void CAddFilesAndDirsDlg::CreateSplitter() {
    if (m_pSplitter) {
        return;
    }
    const wxRect frame = m_frame->GetRect();
    // Without a saved SplitterX the tree gets a third of the frame, for example 200 of 600 pixels.
    // With icon buttons at 96 dpi that 200 is raised to 250, as a saved 180 would be, while a
    // saved 300 stays.
    const int fallback = frame.width / 3;
    int split = App().GetSettings().GetProjectProfileInt(vanto::String(u"AddFilesAndDirsDialog"),
                                                         vanto::String(u"SplitterX"), fallback);
    if (m_variant.iconButtons) {
        split = std::max(split, FromDIP(kMinTreeWidthEx));
    }
    m_splitPos = split;
    m_pSplitter = std::make_unique<CSplitterBar>();
    // The edges are left, top, right and bottom, the last two lying just outside the bar.
    // GetBottom of a wxRect is the last row inside it, hence the + 1.
    m_pSplitter->Create(this, ids::kSplitter,
                        SEdges{frame.x + m_splitPos, frame.y, frame.x + m_splitPos + kSplitterWidth,
                               frame.GetBottom() + 1},
                        kMsgSplitterDragged, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE),
                        wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
        // The LParam carries the distance of the drag, not a position. The two messages handled
        // here end in this handler; others are skipped so that further handlers can see them.
        if (event.getMessage() == kMsgSplitterDragged) {
            OnSplitterDragged(static_cast<int>(event.getLParam()));
            return;
        }
        if (event.getMessage() == CPopulateDirectoryFeedback_Impl::kMsgSizeChanged) {
            UpdateSizeDisplay(false);
            return;
        }
        event.Skip();
    });
    m_treeCtrl->Show();
}

// Adds the distance to m_splitPos and keeps the sum between 0 and the client width less the bar.
// With a client width of 800 and a split of 250, a distance of -300 gives 0 and one of 700 gives
// 795.
void CAddFilesAndDirsDlg::OnSplitterDragged(int distance) {
    if (distance == 0) {
        return;
    }
    const int width = GetClientSize().x;
    m_splitPos = std::min(std::max(m_splitPos + distance, 0), width - kSplitterWidth);
    LayoutTreeAndList();
}

// Divides the rectangle of m_frame: with a width of 600 and a split of 250 the tree gets 250
// pixels, the bar 5 and the list 345. The call does nothing until the list and the splitter's
// window exist.
void CAddFilesAndDirsDlg::LayoutTreeAndList() {
    if (!m_listView || !m_pSplitter || !m_pSplitter->GetWindow()) {
        return;
    }
    const wxRect frame = m_frame->GetRect();
    // The split stays inside the frame, so that tree and list keep a width of their own.
    const int split = std::min(m_splitPos, std::max(frame.width - kSplitterWidth, 0));
    // The limit applies to the local split and leaves m_splitPos as it was, so a tree squeezed by
    // a small window regains its width when the window grows.
    m_treeCtrl->SetSize(frame.x, frame.y, split, frame.height);
    m_pSplitter->SetPosition(
        SEdges{frame.x + split, frame.y, frame.x + split + kSplitterWidth, frame.y + frame.height});
    m_listView->Window()->SetSize(frame.x + split + kSplitterWidth, frame.y,
                                  frame.width - split - kSplitterWidth, frame.height);
}

// The capacity display computes the places relative to the group's corner: with the group at (500,
// 200), a place of (10, 12) puts the label at (510, 212). Labels without a matching place are left
// untouched.
void CAddFilesAndDirsDlg::LayoutFitsOnLabels() {
    if (!m_capacity || !m_fitsOnGroup) {
        return;
    }
    const wxPoint corner = m_fitsOnGroup->GetPosition();
    const int dpi = GetDPI().y > 0 ? GetDPI().y : 96;
    const auto places = m_capacity->LayoutFitsOnLabels(dpi, m_variant.iconButtons);
    for (std::size_t i = 0; i < m_fitsOnLabels.size() && i < places.size(); ++i) {
        wxStaticText* const label = m_fitsOnLabels[i];
        label->Show(places[i].shown);
        if (!places[i].shown) {
            continue;
        }
        // This runs after every size event, so position and text are set only where they differ,
        // which avoids needless repainting. A place without a text leaves the label's present one
        // standing.
        datadisc::moveIfMoved(*label, corner.x + places[i].x, corner.y + places[i].y);
        if (places[i].text) {
            datadisc::setLabelIfChanged(*label, datadisc::toWx(*places[i].text));
        }
    }
}

// SkinWxWindow comes last on both paths, so that the windows to be left out have been named before
// the page is skinned.
void CAddFilesAndDirsDlg::ApplySkin() {
    App().ExcludeWindowsFromSkin({m_sizeBar});
    if (!m_variant.iconButtons) {
        App().SkinWxWindow(this);
        return;
    }
    const CSkinManager* const skins = App().GetSkinManager();
    // The document owns the elements that root and icons point to and must live until the buttons
    // are done. With no skin manager, no path or no document, root stays null, and the buttons are
    // then not excluded from SkinWxWindow.
    const std::unique_ptr<TiXmlDocument> document =
        skins != nullptr && !skins->GetSkinXmlPath().empty() ? skins->LoadSkinXmlDocument()
                                                             : nullptr;
    const TiXmlElement* const root = document ? document->RootElement() : nullptr;
    std::vector<wxWindow*> buttons;
    for (const int id : {ids::kAdd, ids::kRemove, ids::kNewFolder, ids::kRename, ids::kOpen}) {
        buttons.push_back(GetButton(id));
    }
    if (root) {
        // Add has to be skinned before the loop, because the other buttons copy their skin from
        // it. The icon is not part of that sharing: each button, Add included, gets its own by id.
        auto* const add = static_cast<CPaintedButtonCtrl*>(GetButton(ids::kAdd));
        add->ApplySkin(true, root, "imagebuttons", false);
        const TiXmlElement* const icons = root->FirstChildElement("common_imagebutton_icons");
        const bool play = (m_flags & addfiles::kPlayButton) != 0;
        for (wxWindow* const window : buttons) {
            auto* const button = static_cast<CPaintedButtonCtrl*>(window);
            if (button != add) {
                button->CopySkinFrom(add, false);
            }
            if (icons) {
                button->ApplyIconSkin(icons, iconNameOf(button->GetId(), play).c_str(), false);
            }
            button->SetFocusAsHover(false);
        }
        // These buttons now have their skin from the imagebuttons element, so they are taken out
        // of the general pass that follows.
        App().ExcludeWindowsFromSkin(buttons);
    }
    App().SkinWxWindow(this);
}

// The text buttons already show their captions, so only the icon variant gets tips for the action
// buttons. kPlayButton chooses between Play and Open here just as it chooses the icon in
// ApplySkin.
void CAddFilesAndDirsDlg::AddToolTips() {
    m_listView->Window()->SetToolTip(m_emptyFolderTip);
    m_upButton->SetToolTip(m_upTip);
    if (!m_variant.iconButtons) {
        return;
    }
    const bool play = (m_flags & addfiles::kPlayButton) != 0;
    GetButton(ids::kAdd)->SetToolTip(localized(u"CAddFilesAndDirsDlg.AddToolTip", u"Add"));
    GetButton(ids::kRemove)->SetToolTip(localized(u"CAddFilesAndDirsDlg.RemoveToolTip", u"Remove"));
    GetButton(ids::kRename)->SetToolTip(localized(u"CPlaylistDlg.RenameToolTip", u"Rename"));
    GetButton(ids::kNewFolder)
        ->SetToolTip(localized(u"CPlaylistDlg.NewFolderToolTip", u"New Folder"));
    GetButton(ids::kOpen)
        ->SetToolTip(play ? localized(u"CPlaylistDlg.PlayToolTip", u"Play")
                          : localized(u"CAddFilesAndDirsDlg.OpenToolTip", u"Open"));
}

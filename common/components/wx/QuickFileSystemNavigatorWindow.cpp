/*
 * Draws a folder path as a row of clickable parts and turns mouse input into navigation. setItems
 * wraps the path entries in measured items, puts the last folder's icon in front and asks for a
 * repaint; the next paint measures the items and stores their rectangles. Mouse motion tests
 * against these rectangles and records the hot item and whether its arrow is meant, and a button
 * press acts on that record. A press on a name notifies the listeners, one on an arrow opens a
 * menu of subfolders, and one elsewhere asks for editing.
 */
#include "common/components/wx/QuickFileSystemNavigatorWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "common/components/wx/FolderIconBitmaps.h"
#include "common/components/wx/FolderLocation.h"
#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinnedPainterBase.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "wxutil/DpiScale.h"
#include "wxutil/WxText.h"

namespace common::components::wx {

using vanto::P;

// A text item: one path component, measured in the paint font.
class CQuickFileSystemNavigatorWindow::CMeasuredItem : public vanto::CObject, public IMeasuredItem {
public:
    explicit CMeasuredItem(const P<IQuickFileSystemNavigatorItem>& item) : m_item(item) {}

    vanto::String getName() override { return m_item->getName(); }
    P<vanto::IFileSystem> getFileSystem() override { return m_item->getFileSystem(); }
    P<vanto::IIconFactory> getIconFactory() override { return m_item->getIconFactory(); }
    P<vanto::IURI> getUri() override { return m_item->getUri(); }

    wxSize measure(wxDC& dc) override {
        // Uses whichever font the DC holds, so paint has to select the font before layout measures
        // and must draw with the same one.
        return dc.GetTextExtent(wxutil::toWxString(m_item->getName()));
    }
    void draw(wxDC& dc, int x, int y) override {
        dc.DrawText(wxutil::toWxString(m_item->getName()), x, y);
    }
    bool hasArrow() override { return true; }
    // A zero width marks an item that layout has yet to place; layout adds 17 to the text width,
    // so even an empty name counts as placed afterwards.
    bool isLaidOut() override { return m_rect.width > 0; }
    wxRect getRect() override { return m_rect; }
    void setRect(const wxRect& rect) override { m_rect = rect; }
    void setSize(const wxSize& size) override { m_size = size; }
    wxSize getSize() override { return m_size; }
    wxRect getArrowRect() override { return m_arrowRect; }
    void setArrowRect(const wxRect& rect) override { m_arrowRect = rect; }
    P<IQuickFileSystemNavigatorItem> getNavigatorItem() override { return m_item; }

private:
    P<IQuickFileSystemNavigatorItem> m_item;
    wxRect m_rect{0, 0, 0, 0};
    wxRect m_arrowRect{0, 0, 0, 0};
    wxSize m_size{0, 0};
};

// The current folder's icon in front of the path.
class CQuickFileSystemNavigatorWindow::CIconItem : public vanto::CObject, public IMeasuredItem {
public:
    explicit CIconItem(const wxBitmap& bitmap) : m_bitmap(bitmap) {}

    vanto::String getName() override { return vanto::String(vanto::null); }
    P<vanto::IFileSystem> getFileSystem() override { return nullptr; }
    P<vanto::IIconFactory> getIconFactory() override { return nullptr; }
    P<vanto::IURI> getUri() override { return nullptr; }

    wxSize measure(wxDC&) override { return m_bitmap.GetSize(); }
    // Drawn without a mask because makeFolderIcon has already combined the icon with a background
    // colour.
    void draw(wxDC& dc, int x, int y) override { dc.DrawBitmap(m_bitmap, x, y, false); }
    // Keeps the icon from becoming hot in onMotion, so a press on it counts as one on the empty
    // strip, and makes paint choose the other arrow picture.
    bool hasArrow() override { return false; }
    bool isLaidOut() override { return m_rect.width > 0; }
    wxRect getRect() override { return m_rect; }
    void setRect(const wxRect& rect) override { m_rect = rect; }
    void setSize(const wxSize&) override {}
    wxSize getSize() override { return m_bitmap.GetSize(); }
    wxRect getArrowRect() override { return wxRect(0, 0, 0, 0); }
    void setArrowRect(const wxRect&) override {}
    P<IQuickFileSystemNavigatorItem> getNavigatorItem() override { return nullptr; }

private:
    wxBitmap m_bitmap;
    wxRect m_rect{0, 0, 0, 0};
};

// The URI is cloned so that the entry does not depend on the caller's object while the menu is
// open.
CQuickFileSystemNavigatorWindow::CPopupMenuRefData::CPopupMenuRefData(
    const P<vanto::IFileSystem>& fileSystem, const P<vanto::IIconFactory>& iconFactory,
    const vanto::IURI& uri)
    : fileSystem(fileSystem), iconFactory(iconFactory), uri(uri.clone()) {}

CQuickFileSystemNavigatorWindow::CQuickFileSystemNavigatorWindow(
    wxWindow* parent, wxWindowID id, const P<vanto::gui::IBaseSkinProvider>& skinProvider,
    const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name), m_skinProvider(skinProvider) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    {
        // A memory DC needs a bitmap selected before it can measure text.
        wxBitmap scratch(100, 100);
        wxMemoryDC dc(scratch);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        const wxSize text = dc.GetTextExtent("Qq");
        SetMinSize(wxSize(-1, text.y + 2 * kMargin));
    }
    m_colours = navigatorColours(m_skinProvider.get());
    const wxImage right = navigatorArrowImage(ENavigatorArrow::Right);
    const wxImage down = navigatorArrowImage(ENavigatorArrow::Down);
    if (m_skinProvider) {
        m_arrowBitmap = tintArrow(right, m_colours.foreground);
        m_iconArrowBitmap = tintArrow(right, m_colours.foreground);
        // The down arrow is drawn on a hot item, hence the hot colour.
        m_downArrowBitmap = tintArrow(down, m_colours.foregroundHot);
    } else {
        m_arrowBitmap = tintArrow(right, *wxBLACK);
        // Black adds 0 to each channel, so the arrows keep their own shade, 0x7E for the grey one.
        m_iconArrowBitmap = tintArrow(navigatorArrowImage(ENavigatorArrow::GreyRight), *wxBLACK);
        m_downArrowBitmap = tintArrow(down, *wxBLACK);
    }
    Bind(wxEVT_PAINT, &CQuickFileSystemNavigatorWindow::onPaint, this);
    Bind(wxEVT_SIZE, &CQuickFileSystemNavigatorWindow::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &CQuickFileSystemNavigatorWindow::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CQuickFileSystemNavigatorWindow::onLeftUp, this);
    Bind(wxEVT_MOTION, &CQuickFileSystemNavigatorWindow::onMotion, this);
    Bind(wxEVT_ENTER_WINDOW, [](wxMouseEvent&) {});
    Bind(wxEVT_LEAVE_WINDOW, &CQuickFileSystemNavigatorWindow::onLeave, this);
    // An id in this range stands for the entry at id - kFirstMenuId in m_popupEntries.
    Bind(wxEVT_MENU, &CQuickFileSystemNavigatorWindow::onMenuCommand, this, kFirstMenuId,
         kLastMenuId);
}

CQuickFileSystemNavigatorWindow::~CQuickFileSystemNavigatorWindow() = default;

void CQuickFileSystemNavigatorWindow::setItems(const vanto::IArray& items) {
    m_items.clear();
    for (std::int32_t i = 0; i < items.getCount(); ++i) {
        auto* item = vanto::interfaceCast<IQuickFileSystemNavigatorItem>(items.get(i));
        if (item != nullptr) {
            m_items.push_back(
                vanto::newObject<CMeasuredItem>(P<IQuickFileSystemNavigatorItem>(item)));
        }
    }
    // Cleared first because makeFolderIcon returns without setting it when a step fails; the new
    // path would otherwise show the old folder's icon.
    m_folderIconBitmap.reset();
    if (!m_items.empty()) {
        makeFolderIcon(*m_items.back()->getNavigatorItem());
    }
    if (m_folderIconBitmap) {
        // With an icon in front, indices such as m_hotIndex count it as 0 and the first path entry
        // as 1.
        m_items.insert(m_items.begin(), vanto::newObject<CIconItem>(*m_folderIconBitmap));
    }
    // The old index would point into the replaced list.
    m_hotIndex = -1;
    m_hotOnArrow = false;
    Refresh();
}

void CQuickFileSystemNavigatorWindow::makeFolderIcon(IQuickFileSystemNavigatorItem& item) {
    const P<vanto::IURI> uri = item.getUri();
    const P<vanto::IFileSystem> fileSystem = item.getFileSystem();
    const P<vanto::IIconFactory> factory = item.getIconFactory();
    if (!uri || !fileSystem || !factory) {
        return;
    }
    P<vanto::IFileObject> object;
    // A folder whose file object cannot be made is shown without an icon; the exception must not
    // stop setItems halfway.
    try {
        object = fileSystem->createFileObject(*uri);
    } catch (const vanto::CException&) {
        return;
    }
    const P<vanto::IURI> iconUri = object ? object->getIconUri(true) : nullptr;
    if (!iconUri) {
        return;
    }
    const std::int32_t side = wxutil::dpiScale(16);
    const P<vanto::IIcon> icon = factory->tryLoadIcon(*iconUri, side, side);
    if (!icon) {
        return;
    }
    const wxColour background =
        m_skinProvider
            ? common::skin::toWxColour(m_skinProvider->getColor(vanto::gui::EColor::FormBackground))
            : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_folderIconBitmap = std::make_unique<wxBitmap>(iconOnBackground(*icon, side, background));
}

void CQuickFileSystemNavigatorWindow::addListener(
    IQuickFileSystemNavigatorPanelListener* listener) {
    m_listeners.push_back(listener);
}

void CQuickFileSystemNavigatorWindow::removeListener(
    IQuickFileSystemNavigatorPanelListener* listener) {
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end()) {
        m_listeners.erase(it);
    }
}

P<IQuickFileSystemNavigatorItem> CQuickFileSystemNavigatorWindow::getLastItem() const {
    if (m_items.empty()) {
        return nullptr;
    }
    // The icon is inserted in front of at least one path entry, so the last element is a path
    // entry.
    return P<IQuickFileSystemNavigatorItem>(m_items.back().get());
}

void CQuickFileSystemNavigatorWindow::layout(wxDC& dc) {
    int x = 0;
    for (const P<IMeasuredItem>& item : m_items) {
        // setItems replaces the whole list, so either all items are placed or none. A skipped item
        // does not advance x, so an item added to a list already laid out would land at the start.
        if (item->isLaidOut()) {
            continue;
        }
        const wxSize size = item->measure(dc);
        item->setSize(size);
        // The 17 is a gap of 5 plus 12 for the arrow: a text 40 wide at x 0 gets a rectangle 57
        // wide with the arrow from 45 to 57, and the next item starts at 62, all shifted by
        // kMargin.
        item->setRect(wxRect(kMargin + x, kMargin, size.x + 17, size.y));
        item->setArrowRect(wxRect(kMargin + x + size.x + 5, kMargin, 12, size.y));
        x += item->getRect().width + 5;
    }
}

void CQuickFileSystemNavigatorWindow::drawTwoToneBox(wxDC& dc, const wxRect& rect,
                                                     const wxColour& outline, const wxColour& fill,
                                                     const wxColour& lower) {
    dc.SetPen(wxPen(outline, 1));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(rect);
    dc.SetPen(wxPen(lower, 1));
    dc.SetBrush(wxBrush(lower));
    // Fills the inside of the lower half and spares the outline: with height 21 it starts at row
    // 10 and is 10 high, so row 20 stays the border.
    dc.DrawRectangle(rect.x + 1, rect.y + rect.height / 2, rect.width - 2,
                     rect.height - rect.height / 2 - 1);
}

void CQuickFileSystemNavigatorWindow::drawPressedShadow(wxDC& dc, const wxRect& rect) {
    const wxImage shadow = pressedShadow(rect.width, rect.height);
    // A box below 5 in either direction yields an invalid image, which cannot be made into a
    // bitmap.
    if (shadow.IsOk()) {
        dc.DrawBitmap(wxBitmap(shadow), rect.x + 1, rect.y + 1, false);
    }
}

void CQuickFileSystemNavigatorWindow::paint(wxDC& dc) {
    dc.SetFont(*wxNORMAL_FONT);
    // Places the items set since the last paint; the rectangles used below and in onMotion come
    // from here.
    layout(dc);
    const wxSize size = GetClientSize();
    const SNavigatorColours& c = m_colours;
    dc.SetPen(wxPen(c.outerBorder, 1));
    dc.SetBrush(wxBrush(c.innerBorder));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Starting 2 pixels in leaves one pixel of the outer and one of the inner border colour around
    // the gradient.
    dc.GradientFillLinear(wxRect(2, 2, size.x - 4, size.y - 4), c.gradientTop, c.gradientBottom,
                          wxSOUTH);
    const int m = kMargin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        IMeasuredItem& item = *m_items[i];
        const wxRect r = item.getRect();
        // For a text 40 wide r is 57 wide, so the body ends 45 past r.x and the arrow box begins
        // at 44. The one pixel overlap lets the two boxes share a border line.
        const wxRect body(r.x - m, r.y - m, r.width - 12 + m, r.height + 2 * m);
        const wxRect arrow(body.x + body.width - 1, body.y, m / 2 + 12, body.height);
        const bool hot = static_cast<std::int32_t>(i) == m_hotIndex;
        if (hot) {
            // With the mouse over the arrow the body turns cold while the arrow box keeps the hot
            // colours; over the name both are hot.
            const wxColour& bodyBorder = m_hotOnArrow ? c.coldBorder : c.hotBorder;
            if (m_pressed) {
                drawTwoToneBox(dc, body, bodyBorder,
                               m_hotOnArrow ? c.coldUpperPressed : c.hotUpperPressed,
                               m_hotOnArrow ? c.coldLowerPressed : c.hotLowerPressed);
                drawTwoToneBox(dc, arrow, c.hotBorder, c.hotUpperPressed, c.hotLowerPressed);
            } else {
                drawTwoToneBox(dc, body, bodyBorder, m_hotOnArrow ? c.coldUpper : c.hotUpper,
                               m_hotOnArrow ? c.coldLower : c.hotLower);
                drawTwoToneBox(dc, arrow, c.hotBorder, c.hotUpper, c.hotLower);
            }
        }
        if (hot && m_pressed) {
            dc.DrawBitmap(m_downArrowBitmap,
                          arrow.x + (arrow.width - m_downArrowBitmap.GetWidth()) / 2 + 1,
                          (size.y - m_downArrowBitmap.GetHeight()) / 2, false);
        } else {
            const wxBitmap& bitmap = item.hasArrow() ? m_arrowBitmap : m_iconArrowBitmap;
            dc.DrawBitmap(bitmap, arrow.x + (arrow.width - bitmap.GetWidth()) / 2,
                          (size.y - bitmap.GetHeight()) / 2, false);
        }
        dc.SetTextForeground(hot ? c.foregroundHot : c.foreground);
        item.draw(dc, r.x, body.y + (body.height - item.getSize().y) / 2);
        // Drawn after the text so that the shadow lies over it too; a skinned strip does without
        // it.
        if (hot && m_pressed && !m_skinProvider) {
            drawPressedShadow(dc, body);
            drawPressedShadow(dc, arrow);
        }
    }
}

void CQuickFileSystemNavigatorWindow::onPaint(wxPaintEvent&) {
    // The strip is composed off screen and copied to the window when dc goes out of scope, which
    // avoids flicker.
    wxBufferedPaintDC dc(this);
    paint(dc);
}

void CQuickFileSystemNavigatorWindow::onSize(wxSizeEvent& event) {
    Refresh();
    event.Skip();
}

void CQuickFileSystemNavigatorWindow::onMotion(wxMouseEvent& event) {
    const wxPoint position = event.GetPosition();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        IMeasuredItem& item = *m_items[i];
        // Items not yet placed have an empty rectangle and cannot match.
        if (!item.getRect().Contains(position) || !item.hasArrow()) {
            continue;
        }
        const bool on = item.getArrowRect().Contains(position);
        if (on != m_hotOnArrow) {
            Refresh();
        }
        m_hotOnArrow = on;
        if (static_cast<std::int32_t>(i) != m_hotIndex) {
            Refresh();
        }
        m_hotIndex = static_cast<std::int32_t>(i);
        return;
    }
    // Reached between items, over the icon and past the last item; the check avoids a repaint when
    // nothing was hot.
    if (m_hotIndex >= 0) {
        m_hotOnArrow = false;
        m_hotIndex = -1;
        Refresh();
    }
}

void CQuickFileSystemNavigatorWindow::onLeftDown(wxMouseEvent& event) {
    m_pressed = true;
    Refresh();
    // Relies on the last motion, not on the position of the press. No hot item means the empty
    // strip or the icon.
    if (m_hotIndex < 0 || m_hotIndex >= static_cast<std::int32_t>(m_items.size())) {
        // The copy lets a listener change the list while it is being told.
        const std::vector<IQuickFileSystemNavigatorPanelListener*> listeners = m_listeners;
        for (IQuickFileSystemNavigatorPanelListener* listener : listeners) {
            listener->onEditRequested();
        }
        return;
    }
    // Holding the item keeps it alive if setItems empties m_items while the menu is open or a
    // listener runs.
    const P<IQuickFileSystemNavigatorItem> item =
        m_items[static_cast<std::size_t>(m_hotIndex)]->getNavigatorItem();
    if (!item) {
        return;
    }
    if (m_hotOnArrow) {
        {
            // The pressed look is painted at once, as the popup menu holds up this handler until
            // it closes. The scope has to end before that, because the buffer reaches the window
            // when dc is destroyed.
            wxClientDC client(this);
            wxBufferedDC dc(&client, GetClientSize());
            paint(dc);
        }
        openSubFolderMenu(*item, event.GetPosition());
        return;
    }
    notifyNavigate(item->getFileSystem(), item->getIconFactory(), item->getUri());
}

void CQuickFileSystemNavigatorWindow::onLeftUp(wxMouseEvent& event) {
    m_pressed = false;
    Refresh();
    event.Skip();
}

void CQuickFileSystemNavigatorWindow::onLeave(wxMouseEvent& event) {
    // Opening the menu can take the mouse off the strip; the item has to stay pressed until
    // openSubFolderMenu resets it.
    if (!m_menuOpen) {
        m_hotIndex = -1;
        m_pressed = false;
        Refresh();
    }
    event.Skip();
}

void CQuickFileSystemNavigatorWindow::fillSubFolderMenu(IQuickFileSystemNavigatorItem& item,
                                                        wxMenu& menu) {
    m_popupEntries.clear();
    const P<vanto::IURI> uri = item.getUri();
    const P<vanto::IFileSystem> fileSystem = item.getFileSystem();
    if (!uri || !fileSystem) {
        return;
    }
    const P<vanto::IIconFactory> factory = item.getIconFactory();
    P<vanto::IFileObjectCursor> cursor;
    // For an empty URI the contents of the first root are listed. Without a root the cursor stays
    // null and the menu empty.
    if (uri->isEmpty()) {
        const std::vector<P<vanto::IURI>> roots = rootUrisOf(*fileSystem);
        if (!roots.empty()) {
            cursor =
                fileSystem->createFolderContentsCursor(*roots.front(), vanto::String(vanto::null));
        }
    } else {
        cursor = fileSystem->createFolderContentsCursor(*uri, vanto::String(vanto::null));
    }
    const std::int32_t side = wxutil::dpiScale(16);
    while (cursor && cursor->next()) {
        if (cursor->isFile()) {
            continue;
        }
        // Counts the folders taken over so far; files were passed over above and do not use up the
        // limit.
        if (static_cast<std::int32_t>(m_popupEntries.size()) >= kMaxMenuEntries) {
            break;
        }
        const P<vanto::IURI> entryUri = cursor->getUri();
        if (!entryUri) {
            continue;
        }
        // Pushed before the id is computed: the first entry makes the size 1 and gets
        // kFirstMenuId, so id and index stay in step. A folder to be left out must be skipped
        // before this point.
        m_popupEntries.push_back(
            vanto::newObject<CPopupMenuRefData>(fileSystem, factory, *entryUri));
        auto* menuItem =
            new wxMenuItem(&menu, kFirstMenuId - 1 + static_cast<int>(m_popupEntries.size()),
                           wxutil::toWxString(cursor->getName()), wxEmptyString);
        const P<vanto::IURI> iconUri = cursor->getIconUri(false);
        if (iconUri && factory) {
            const P<vanto::IIcon> icon = factory->tryLoadIcon(*iconUri, side, side);
            if (icon) {
                // The bitmap has to be set before Append; wxWidgets does not guarantee that a
                // later one shows.
                menuItem->SetBitmap(iconOnTransparent(*icon, side));
            }
        }
        menu.Append(menuItem);
    }
}

void CQuickFileSystemNavigatorWindow::openSubFolderMenu(IQuickFileSystemNavigatorItem& item,
                                                        const wxPoint& position) {
    if (!item.getUri() || !item.getFileSystem()) {
        return;
    }
    {
        // A null argument disables all top-level windows of the application; they are enabled
        // again when the scope ends, after the menu is gone.
        const wxWindowDisabler disabler(static_cast<wxWindow*>(nullptr));
        wxMenu menu;
        fillSubFolderMenu(item, menu);
        m_menuOpen = true;
        PopupMenu(&menu, position);
    }
    m_menuOpen = false;
    // From here on a late command finds no entry and is dropped by the range check in
    // onMenuCommand.
    m_popupEntries.clear();
    m_hotIndex = -1;
    m_pressed = false;
    Refresh();
}

void CQuickFileSystemNavigatorWindow::onMenuCommand(wxCommandEvent& event) {
    const std::int32_t k = event.GetId() - kFirstMenuId;
    if (k < 0 || k >= static_cast<std::int32_t>(m_popupEntries.size())) {
        return;
    }
    // Keeps the entry alive even if m_popupEntries is cleared while the listeners run.
    const P<CPopupMenuRefData> entry = m_popupEntries[static_cast<std::size_t>(k)];
    P<vanto::IURI> uri;
    // An entry with an empty URI leads to the first root, matching what fillSubFolderMenu lists
    // for such a URI, or to a new empty URI when there is no root.
    if (!entry->uri->isEmpty()) {
        uri = entry->uri->clone();
    } else {
        const std::vector<P<vanto::IURI>> roots =
            entry->fileSystem ? rootUrisOf(*entry->fileSystem) : std::vector<P<vanto::IURI>>();
        uri = !roots.empty() ? roots.front() : P<vanto::IURI>(vanto::newObject<vanto::CURI>());
    }
    notifyNavigate(entry->fileSystem, entry->iconFactory, uri);
}

void CQuickFileSystemNavigatorWindow::notifyNavigate(const P<vanto::IFileSystem>& fileSystem,
                                                     const P<vanto::IIconFactory>& iconFactory,
                                                     const P<vanto::IURI>& uri) {
    // As in onLeftDown, the copy allows a listener to remove itself during the call.
    const std::vector<IQuickFileSystemNavigatorPanelListener*> listeners = m_listeners;
    for (IQuickFileSystemNavigatorPanelListener* listener : listeners) {
        listener->onNavigate(fileSystem, iconFactory, uri);
    }
}

}  // namespace common::components::wx

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "common/components/wx/QuickFileSystemNavigatorItem.h"
#include "common/components/wx/QuickFileSystemNavigatorLook.h"
#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxDC;
class wxMenu;

namespace vanto::gui {
class IBaseSkinProvider;
}

namespace common::components::wx {

// The drawn breadcrumb strip: the path from a file system's root to the current folder as a
// row of items, each followed by an arrow, with the current folder's icon in front. Clicking
// an item asks the listeners to navigate there, clicking its arrow opens a menu of the item's
// sub-folders, clicking elsewhere asks them to start editing the location. The window holds
// the skin provider by reference; listeners are not owned. GUI thread only.
class CQuickFileSystemNavigatorWindow : public wxWindow {
public:
    // Menu command ids of the sub-folder entries, and how many entries a menu shows at most
    // (a longer menu would be unusable, and the id range is reserved for it).
    static constexpr int kFirstMenuId = 13431;
    static constexpr int kLastMenuId = 14431;
    static constexpr std::int32_t kMaxMenuEntries = 1000;
    // Space around the items, in pixels.
    static constexpr std::int32_t kMargin = 5;

    // An item the strip measures, lays out and draws.
    class IMeasuredItem : public IQuickFileSystemNavigatorItem {
    public:
        virtual wxSize measure(wxDC& dc) = 0;
        virtual void draw(wxDC& dc, int x, int y) = 0;
        virtual bool hasArrow() = 0;
        virtual bool isLaidOut() = 0;
        virtual wxRect getRect() = 0;
        virtual void setRect(const wxRect& rect) = 0;
        virtual void setSize(const wxSize& size) = 0;
        virtual wxSize getSize() = 0;
        virtual wxRect getArrowRect() = 0;
        virtual void setArrowRect(const wxRect& rect) = 0;
        virtual vanto::P<IQuickFileSystemNavigatorItem> getNavigatorItem() = 0;
    };
    class CMeasuredItem;
    class CIconItem;

    // What one entry of the open sub-folder menu stands for.
    class CPopupMenuRefData : public vanto::CObject {
    public:
        CPopupMenuRefData(const vanto::P<vanto::IFileSystem>& fileSystem,
                          const vanto::P<vanto::IIconFactory>& iconFactory, const vanto::IURI& uri);
        const vanto::P<vanto::IFileSystem> fileSystem;
        const vanto::P<vanto::IIconFactory> iconFactory;
        const vanto::P<vanto::IURI> uri;
    };

    CQuickFileSystemNavigatorWindow(wxWindow* parent, wxWindowID id,
                                    const vanto::P<vanto::gui::IBaseSkinProvider>& skinProvider,
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, long style = 0,
                                    const wxString& name = wxPanelNameStr);
    ~CQuickFileSystemNavigatorWindow() override;

    // Shows the path: an array of IQuickFileSystemNavigatorItem, root first. Raises the
    // framework's cast error when the current folder's icon is not one of the system layer.
    void setItems(const vanto::IArray& items);
    void addListener(IQuickFileSystemNavigatorPanelListener* listener);
    void removeListener(IQuickFileSystemNavigatorPanelListener* listener);
    // The current folder's item; null for an empty path.
    vanto::P<IQuickFileSystemNavigatorItem> getLastItem() const;

    // Fills the menu with the item's sub-folders (at most kMaxMenuEntries, files left out) and
    // remembers what each entry stands for until the next menu is built; nothing without a URI
    // or file system. Raises the file system's errors and, for an icon that is not one of the
    // system layer, the framework's cast error.
    void fillSubFolderMenu(IQuickFileSystemNavigatorItem& item, wxMenu& menu);

    // The items as laid out by the last paint, the icon item first when there is one.
    const std::vector<vanto::P<IMeasuredItem>>& getItems() const { return m_items; }
    std::int32_t getHotIndex() const { return m_hotIndex; }
    bool isHotOnArrow() const { return m_hotOnArrow; }
    bool isPressed() const { return m_pressed; }
    bool isMenuOpen() const { return m_menuOpen; }
    const SNavigatorColours& getColours() const { return m_colours; }

private:
    void layout(wxDC& dc);
    void paint(wxDC& dc);
    void drawTwoToneBox(wxDC& dc, const wxRect& rect, const wxColour& outline, const wxColour& fill,
                        const wxColour& lower);
    void drawPressedShadow(wxDC& dc, const wxRect& rect);
    void openSubFolderMenu(IQuickFileSystemNavigatorItem& item, const wxPoint& position);
    void notifyNavigate(const vanto::P<vanto::IFileSystem>& fileSystem,
                        const vanto::P<vanto::IIconFactory>& iconFactory,
                        const vanto::P<vanto::IURI>& uri);
    void makeFolderIcon(IQuickFileSystemNavigatorItem& item);

    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onMenuCommand(wxCommandEvent& event);

    std::vector<vanto::P<IMeasuredItem>> m_items;
    std::vector<vanto::P<CPopupMenuRefData>> m_popupEntries;
    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    SNavigatorColours m_colours;
    wxBitmap m_arrowBitmap;
    wxBitmap m_iconArrowBitmap;
    wxBitmap m_downArrowBitmap;
    std::unique_ptr<wxBitmap> m_folderIconBitmap;
    std::vector<IQuickFileSystemNavigatorPanelListener*> m_listeners;
    std::int32_t m_hotIndex = -1;
    bool m_hotOnArrow = false;
    bool m_pressed = false;
    bool m_menuOpen = false;
};

}  // namespace common::components::wx

#pragma once

#include <map>
#include <memory>
#include <set>

#include <wx/bitmap.h>
#include <wx/event.h>

#include "common/skin/SkinItemDrawing.h"
#include "common/skin/SkinScrollBar.h"
#include "common/skin/SkinnedPainterBase.h"

class wxListCtrl;
class wxListBox;
class wxTreeCtrl;
class wxWindow;

namespace common::skin {

// The private message a skinned view posts to itself to bring its scroll bars up to date
// after keys, wheel turns and item changes (coalesced: at most one is queued per view).
// The event's int is the message number, its extra long the parameter: 0 scrolls both bars
// to the top first, 1 only refreshes.
inline constexpr int kRefreshScrollBarsMessage = 0x1634;
wxDECLARE_EVENT(EVT_SKIN_VIEW_MESSAGE, wxThreadEvent);

// Skins the three item views: report and list views (mode 0, wx's own list control, hooked
// on the window that draws its items), tree views (mode 1, wx's own tree control) and list
// boxes (mode 2, GTK's tree view inside its scrolled window). The painter draws every visible
// row itself from the control's item queries (selection, focus, check box, icon, column texts
// and alignment, tree buttons), the view's scroll bars from the skin (attached on the view's
// first message) and a one-pixel border; hit-testing, selection and scrolling stay the
// control's own. One painter per mode and provider serves all its views; per-window state
// (labels being edited) is keyed by window. GUI thread only; skin look-ups raise
// vanto::CException (the constructor for the thumb images).
class CSkinnedListViewPainter : public CSkinnedPainterBase {
public:
    static constexpr int kModeListView = 0;
    static constexpr int kModeTreeView = 1;
    static constexpr int kModeListBox = 2;

    CSkinnedListViewPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider, int mode);
    ~CSkinnedListViewPainter() override;

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
    void afterMessage(WindowHandle window, SSkinMessage& message) override;

    int getMode() const { return m_mode; }
    // The scrolled window whose bars belong to the view served through window.
    GtkWidget* scrolledWindowOf(WindowHandle window) const;
    // The look of the skinned scroll bars (arrows at their own size).
    const SScrollBarLook& scrollBarLook() const { return m_scrollLook; }

private:
    void attachScrollBars(WindowHandle window);
    void postRefresh(WindowHandle window, bool onlyRefresh);
    void onViewMessage(WindowHandle window, wxThreadEvent& event);
    void watchLabelEdits(WindowHandle window);
    SItemViewColours colours() const;
    const wxBitmap& checkBoxBitmap(bool checked, int side);
    const STreeButtons& treeButtons(int side);

    void paintList(wxListCtrl& list, const wxSize& size, wxDC& dc, WindowHandle window);
    void paintTree(wxTreeCtrl& tree, const wxSize& size, wxDC& dc, WindowHandle window);
    void paintListBox(wxListBox& box, WindowHandle window, const wxSize& size, wxDC& dc);

    int m_mode;
    SScrollBarLook m_scrollLook;
    // Check boxes rendered at the side last asked for (0: not yet).
    int m_checkSide = 0;
    wxBitmap m_unchecked;
    wxBitmap m_checked;
    int m_buttonSide = 0;
    STreeButtons m_buttons;
    // The item whose label is being edited, by window.
    std::map<WindowHandle, long> m_labelEdits;
    // Views with a refresh message queued: one at a time each, and a view that goes before
    // its message arrives holds up no other view.
    std::set<WindowHandle> m_refreshPosted;
    // Lets the event handlers bound on views know whether the painter still lives.
    std::shared_ptr<CSkinnedListViewPainter*> m_alive;
};

// Draws the column header of a list view: the skin's header background, each column's title
// shortened to fit, and a gripper line at its right edge, following the list's horizontal
// scrolling. Everything else is the base's. GUI thread only.
class CSkinnedListViewHeaderPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedListViewHeaderPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider);

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
};

}  // namespace common::skin

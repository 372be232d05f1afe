/*
 * Paints the rows of list controls, trees and list boxes in the skin's look, and the header of
 * list controls. One painter serves the three kinds of view, told apart by its mode. Every message
 * first makes sure that the skin's scroll bars and the event handlers are attached; a paint then
 * goes through the buffered path to the routine for the mode, which reads the visible items from
 * the control and hands them, one at a time, to the shared drawing functions. Label edits in
 * progress and queued refreshes are remembered per window, and scrolling is answered later through
 * a queued event.
 */
#include "common/skin/ListViewPainter.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/checklst.h>
#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/treectrl.h>

#include "common/skin/SkinBitmaps.h"
#include "common/skin/SkinScrollBars.h"
#include "common/skin/WidgetQueries.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

// Carries its request as the event's integer, so that one event type can serve several messages.
wxDEFINE_EVENT(EVT_SKIN_VIEW_MESSAGE, wxThreadEvent);

using vanto::gui::EColor;
using vanto::gui::EImage;
using vanto::gui::ESize;

namespace {

// Check boxes of list rows at 96 DPI, at most as high as the row allows.
constexpr int kCheckBoxSide = 16;
// Room on either side of a tree label's text, and between a tree button and the pictures.
constexpr int kLabelInset = 2;
constexpr int kButtonGap = 2;

// A picture that could not be made becomes an empty wxBitmap, so callers get a value instead of a
// null pointer.
SMarginBitmap skinPicture(vanto::gui::IBaseSkinProvider& provider, EImage image) {
    auto [bitmap, margins] = makeSkinBitmap(provider, image);
    return {bitmap ? *bitmap : wxBitmap(), margins};
}

// Renders the image at exactly the given size, unlike naturalImage, which takes the bitmap as
// makeSkinBitmap delivers it. The entry must have a file, because its uri is dereferenced.
wxBitmap renderedImage(vanto::gui::IBaseSkinProvider& provider, EImage image, int width,
                       int height) {
    const vanto::gui::SSkinImage entry = provider.getImage(image);
    const std::unique_ptr<wxBitmap> bitmap = renderSkinImage(*entry.uri, width, height);
    return bitmap ? *bitmap : wxBitmap();
}

wxBitmap naturalImage(vanto::gui::IBaseSkinProvider& provider, EImage image) {
    return skinPicture(provider, image).bitmap;
}

// Any format other than right or centre counts as left.
EColumnAlign alignOf(wxListColumnFormat format) {
    switch (format) {
        case wxLIST_FORMAT_RIGHT:
            return EColumnAlign::Right;
        case wxLIST_FORMAT_CENTRE:
            return EColumnAlign::Centre;
        default:
            return EColumnAlign::Left;
    }
}

// Draws at an offset: the drawing functions draw at (0, 0).
class CDeviceOrigin {
public:
    // The offset is added to the origin in force, so that an origin already set on the context is
    // kept: (10, 20) moved by (5, 30) gives (15, 50).
    CDeviceOrigin(wxDC& dc, const wxPoint& at) : m_dc(dc) {
        m_dc.GetDeviceOrigin(&m_x, &m_y);
        m_dc.SetDeviceOrigin(m_x + at.x, m_y + at.y);
    }
    // Puts the old origin back at the end of the scope. In the row loops this happens after each
    // row; otherwise the offsets would add up from row to row.
    ~CDeviceOrigin() { m_dc.SetDeviceOrigin(m_x, m_y); }
    // A copy would reset the origin a second time, at the end of its own scope.
    CDeviceOrigin(const CDeviceOrigin&) = delete;
    CDeviceOrigin& operator=(const CDeviceOrigin&) = delete;

private:
    wxDC& m_dc;
    wxCoord m_x = 0;
    wxCoord m_y = 0;
};

}  // namespace

CSkinnedListViewPainter::CSkinnedListViewPainter(vanto::P<vanto::gui::IBaseSkinProvider> skin,
                                                 int mode)
    : CSkinnedPainterBase(std::move(skin)),
      m_mode(mode),
      m_alive(std::make_shared<CSkinnedListViewPainter*>(this)) {
    // The scroll bar look is gathered once here and used for every window that the painter
    // attaches to, while the colours of the rows are asked for again at each paint.
    vanto::gui::IBaseSkinProvider& skinProvider = provider();
    m_scrollLook.background = getColour(EColor::ScrollbarBackground);
    m_scrollLook.buttonBackground = getColour(EColor::ScrollbarButtonBackground);
    m_scrollLook.thumb = skinPicture(skinProvider, EImage::ScrollbarThumb);
    m_scrollLook.thumbHot = skinPicture(skinProvider, EImage::ScrollbarThumbHover);
    m_scrollLook.thumbDisabled = skinPicture(skinProvider, EImage::ScrollbarThumbDisabled);
    m_scrollLook.arrowNormal = naturalImage(skinProvider, EImage::ScrollbarButton_Normal);
    m_scrollLook.arrowPressed = naturalImage(skinProvider, EImage::ScrollbarButton_Pressed);
    m_scrollLook.arrowDisabled = naturalImage(skinProvider, EImage::ScrollbarButton_Disabled);
}

CSkinnedListViewPainter::~CSkinnedListViewPainter() {
    *m_alive = nullptr;
}

SItemViewColours CSkinnedListViewPainter::colours() const {
    SItemViewColours c;
    c.foreground = getColour(EColor::FormForeground);
    c.background = getColour(EColor::ListViewBackground);
    c.selectionBackground = getColour(EColor::ListViewSelectionBackground);
    c.selectionForeground = getColour(EColor::ListViewSelectionForeground);
    c.headerBackground = getColour(EColor::ListViewHeaderBackground);
    c.headerGripper = getColour(EColor::ListViewHeaderGripper);
    c.border = getColour(EColor::ListViewBorder);
    return c;
}

// Gives null in list mode when the window has no wx counterpart or no parent. In the other modes
// the painted window itself is the scrolled one.
GtkWidget* CSkinnedListViewPainter::scrolledWindowOf(WindowHandle window) const {
    if (m_mode == kModeListView) {
        // The list's items are drawn by a window inside the list; the bars are the list's.
        wxWindow* drawn = findWxWindow(window);
        if (drawn != nullptr && drawn->GetParent() != nullptr) {
            return drawn->GetParent()->GetHandle();
        }
        return nullptr;
    }
    return window;
}

void CSkinnedListViewPainter::attachScrollBars(WindowHandle window) {
    GtkWidget* scrolled = scrolledWindowOf(window);
    // This runs for every message, so the test does more than save time: it also keeps
    // watchLabelEdits from binding its handlers again and again.
    if (scrolled == nullptr || CSkinScrollBars::isAttached(scrolled)) {
        return;
    }
    const int thickness = wxutil::dpiScale(provider().getSize(ESize::ScrollbarWidthHeight));
    const int margin = wxutil::dpiScale(provider().getSize(ESize::ScrollbarButtonMargin));
    CSkinScrollBars::attachWithMargin(scrolled, m_scrollLook, thickness, margin);
    watchLabelEdits(window);
}

void CSkinnedListViewPainter::watchLabelEdits(WindowHandle window) {
    wxWindow* drawn = findWxWindow(window);
    if (drawn == nullptr) {
        return;
    }
    // The handlers are bound to the view, which may outlive the painter. They therefore hold a
    // weak pointer and look the painter up at each event; once it is gone they do nothing but pass
    // the label events on.
    const std::weak_ptr<CSkinnedListViewPainter*> alive = m_alive;
    const auto painter = [alive]() -> CSkinnedListViewPainter* {
        const auto held = alive.lock();
        return held ? *held : nullptr;
    };
    // List events are sent by the list control, which is the parent of the window that draws the
    // rows.
    wxWindow* view = m_mode == kModeListView ? drawn->GetParent() : drawn;
    if (m_mode == kModeListView && view != nullptr) {
        view->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [painter, window](wxListEvent& event) {
            if (CSkinnedListViewPainter* self = painter()) {
                // The map is shared by both kinds of view: it holds a row index for a list and an
                // item's id for a tree.
                self->m_labelEdits[window] = event.GetIndex();
            }
            // Skipped in every case, so that the program's own handlers still see the edit.
            event.Skip();
        });
        view->Bind(wxEVT_LIST_END_LABEL_EDIT, [painter, window](wxListEvent& event) {
            if (CSkinnedListViewPainter* self = painter()) {
                self->m_labelEdits.erase(window);
                // The entry is erased first, so the repaint draws the row as no longer being
                // edited.
                invalidateWindow(window);
            }
            event.Skip();
        });
    } else if (m_mode == kModeTreeView) {
        view->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [painter, window](wxTreeEvent& event) {
            if (CSkinnedListViewPainter* self = painter()) {
                // The item's pointer serves as a number. paintTree must convert its ids in the
                // same way for the comparison to match.
                self->m_labelEdits[window] =
                    static_cast<long>(reinterpret_cast<std::intptr_t>(event.GetItem().GetID()));
            }
            event.Skip();
        });
        view->Bind(wxEVT_TREE_END_LABEL_EDIT, [painter, window](wxTreeEvent& event) {
            if (CSkinnedListViewPainter* self = painter()) {
                self->m_labelEdits.erase(window);
                invalidateWindow(window);
            }
            event.Skip();
        });
    }
    // The view cannot be null here: for a list window without a parent, scrolledWindowOf gives
    // null and attachScrollBars returns before calling this method.
    view->Bind(EVT_SKIN_VIEW_MESSAGE, [painter, window](wxThreadEvent& event) {
        if (CSkinnedListViewPainter* self = painter()) {
            self->onViewMessage(window, event);
        }
    });
}

// Puts the refresh of the scroll bars off to a later turn of the event loop. With onlyRefresh
// false the view is also scrolled to its top.
void CSkinnedListViewPainter::postRefresh(WindowHandle window, bool onlyRefresh) {
    // At most one refresh per window is waiting. Ten scroll messages in a row lead to one event,
    // and the mark is cleared when onViewMessage has run.
    if (m_refreshPosted.count(window) != 0) {
        return;
    }
    wxWindow* drawn = findWxWindow(window);
    wxWindow* view = drawn != nullptr && m_mode == kModeListView ? drawn->GetParent() : drawn;
    if (view == nullptr) {
        return;
    }
    auto* event = new wxThreadEvent(EVT_SKIN_VIEW_MESSAGE);
    event->SetInt(kRefreshScrollBarsMessage);
    event->SetExtraLong(onlyRefresh ? 1 : 0);
    // QueueEvent takes ownership of the event, so it must not be deleted or used afterwards.
    view->GetEventHandler()->QueueEvent(event);
    m_refreshPosted.insert(window);
}

void CSkinnedListViewPainter::onViewMessage(WindowHandle window, wxThreadEvent& event) {
    // Other requests are passed on to further handlers.
    if (event.GetInt() != kRefreshScrollBarsMessage) {
        event.Skip();
        return;
    }
    GtkWidget* scrolled = scrolledWindowOf(window);
    if (event.GetExtraLong() == 0) {
        CSkinScrollBars::scroll(scrolled, true, EScrollRequest::Top);
        CSkinScrollBars::scroll(scrolled, false, EScrollRequest::Top);
    }
    CSkinScrollBars::refresh(scrolled);
    // Cleared only after the scrolling and the refresh, so that a postRefresh for this window made
    // meanwhile queues nothing.
    m_refreshPosted.erase(window);
    invalidateWindow(window);
}

MessageResult CSkinnedListViewPainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                      bool& handled) {
    // Done before any message is looked at, since the painter is not told separately when a window
    // is new.
    attachScrollBars(window);
    switch (message.kind) {
        case EMessage::Paint: {
            handled = paintBuffered(window, message);
            if (handled && m_mode == kModeListBox && message.cairo != nullptr) {
                // The rows are drawn; the bars inside the scrolled window draw themselves.
                for (const bool vertical : {true, false}) {
                    // For a list box the painted window is the scrolled window itself, and GTK
                    // draws no children once the paint is handled. Only the bars are passed on;
                    // drawing the inner tree view as well would cover the skinned rows.
                    GtkWidget* bar = CSkinScrollBars::bar(window, vertical);
                    if (bar != nullptr && gtk_widget_get_visible(bar)) {
                        gtk_container_propagate_draw(GTK_CONTAINER(window), bar, message.cairo);
                    }
                }
            }
            return 0;
        }
        case EMessage::EraseBackground:
            handled = true;
            return 1;
        case EMessage::Size:
        case EMessage::ButtonUp:
            // These messages leave handled as it was, since they only bring the bars and the
            // picture up to date.
            CSkinScrollBars::refresh(scrolledWindowOf(window));
            invalidateWindow(window);
            return 0;
        case EMessage::Enable:
        case EMessage::StateChanged:
            CSkinScrollBars::refresh(scrolledWindowOf(window));
            invalidateWindow(window);
            // Lists and trees end the message here, while a list box still lets it through.
            handled = m_mode != kModeListBox;
            return 0;
        case EMessage::Scroll:
            postRefresh(window, true);
            return 0;
        case EMessage::SetFocus:
        case EMessage::KillFocus:
        case EMessage::SelectionChanged:
            invalidateWindow(window);
            return 0;
        default:
            return 0;
    }
}

void CSkinnedListViewPainter::afterMessage(WindowHandle window, SSkinMessage& message) {
    CSkinnedPainterBase::afterMessage(window, message);
}

// Keeps one size at a time and renders both states together when the size changes. The result
// refers to a member, so its content changes with the next call for a different side; it has to be
// drawn before that.
const wxBitmap& CSkinnedListViewPainter::checkBoxBitmap(bool checked, int side) {
    if (side != m_checkSide) {
        m_unchecked = renderedImage(provider(), EImage::CheckBox_Normal, side, side);
        m_checked = renderedImage(provider(), EImage::CheckBox_Checked, side, side);
        m_checkSide = side;
    }
    return checked ? m_checked : m_unchecked;
}

// Works like checkBoxBitmap: both pictures are rendered again only when the side differs from the
// last one.
const STreeButtons& CSkinnedListViewPainter::treeButtons(int side) {
    if (side != m_buttonSide) {
        m_buttons.closed = renderedImage(provider(), EImage::TreeView_Tree_Closed, side, side);
        m_buttons.expanded = renderedImage(provider(), EImage::TreeView_Tree_Expanded, side, side);
        m_buttonSide = side;
    }
    return m_buttons;
}

void CSkinnedListViewPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    const SItemViewColours c = colours();
    // The whole view is cleared first, so the area beside and below the items shows the background
    // even when there is nothing else to draw. The pen has the same colour, because the
    // rectangle's outline is drawn with it.
    dc.SetPen(wxPen(c.background));
    dc.SetBrush(wxBrush(c.background));
    dc.DrawRectangle(0, 0, size.x, size.y);
    wxWindow* drawn = findWxWindow(window);
    if (drawn == nullptr) {
        return;
    }
    if (m_mode == kModeListView) {
        // The window belongs to the rows alone; the items are read from the list control above it.
        // A parent of another type leaves just the background.
        if (auto* list = dynamic_cast<wxListCtrl*>(drawn->GetParent())) {
            paintList(*list, size, dc, window);
        }
    } else if (m_mode == kModeTreeView) {
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(drawn)) {
            paintTree(*tree, size, dc, window);
        }
    } else if (auto* box = dynamic_cast<wxListBox*>(drawn)) {
        paintListBox(*box, window, size, dc);
    }
}

void CSkinnedListViewPainter::paintList(wxListCtrl& list, const wxSize& size, wxDC& dc,
                                        WindowHandle window) {
    const SItemViewColours c = colours();
    const wxFont font = getFont();
    const int count = list.GetItemCount();
    if (count == 0) {
        return;
    }
    const bool report = list.InReportView();
    const auto edit = m_labelEdits.find(window);
    wxImageList* icons = list.GetImageList(wxIMAGE_LIST_SMALL);
    const int first = std::max(0L, list.GetTopItem());
    // Goes past a full page to include rows that are cut off at the bottom, but not past the last
    // item: with 100 items, the top item 20 and 10 per page, rows 20 to 31 are visited.
    const int last = std::min(count - 1, first + list.GetCountPerPage() + 1);
    wxWindow* rows = findWxWindow(window);
    const wxPoint rowsOrigin = rows != nullptr ? rows->GetPosition() : wxPoint();
    std::vector<SItemColumn> columns;
    // Position, width and alignment are the same for every row, so they are collected once. Widths
    // of 80, 120 and 50 give the positions 0, 80 and 200, counted from the row's left edge.
    if (report) {
        int x = 0;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            wxListItem info;
            info.SetMask(wxLIST_MASK_FORMAT);
            list.GetColumn(column, info);
            const int width = list.GetColumnWidth(column);
            columns.push_back({x, width, wxString(), alignOf(info.GetAlign())});
            x += width;
        }
    }
    for (int index = first; index <= last; ++index) {
        wxRect row;
        // A row whose rectangle the list cannot give is left out, and the loop goes on.
        if (!list.GetItemRect(index, row, wxLIST_RECT_BOUNDS)) {
            continue;
        }
        // The list reports rows in its own coordinates; the rows window lies below the header.
        row.Offset(-rowsOrigin.x, -rowsOrigin.y);
        // Drops rows that lie wholly outside. A row 20 high at y = -20 ends at -1 and is skipped,
        // while one at -19 still shows a pixel.
        if (row.y >= size.y || row.GetBottom() < 0) {
            continue;
        }
        SListItem item;
        item.selected = list.GetItemState(index, wxLIST_STATE_SELECTED) != 0;
        item.focused = list.GetItemState(index, wxLIST_STATE_FOCUSED) != 0;
        item.editing = edit != m_labelEdits.end() && edit->second == index;
        if (list.HasCheckBoxes()) {
            // At 96 DPI a row 14 high gets a box of 12 and a row 30 high one of 16. The lower
            // limit of 1 keeps the size valid for very flat rows.
            const int side = std::min(wxutil::dpiScale(kCheckBoxSide), std::max(1, row.height - 2));
            item.checkBox = &checkBoxBitmap(list.IsItemChecked(index), side);
        }
        // Declared out here because the item keeps a pointer to it, which must stay valid until
        // drawListItem has run.
        wxBitmap icon;
        if (icons != nullptr) {
            wxListItem info;
            info.SetId(index);
            info.SetMask(wxLIST_MASK_IMAGE);
            if (list.GetItem(info) && info.GetImage() >= 0) {
                icon = icons->GetBitmap(info.GetImage());
                item.icon = &icon;
            }
        }
        if (report) {
            // Each row gets its own copy of the columns, and only the texts are filled in.
            item.columns = columns;
            for (std::size_t column = 0; column < item.columns.size(); ++column) {
                item.columns[column].text = list.GetItemText(index, static_cast<int>(column));
            }
        } else {
            // Other layouts are drawn as a single column over the width of the row.
            item.columns = {{0, row.width, list.GetItemText(index)}};
        }
        // Rows reach across the whole view, as wide as their columns at least.
        const int width = std::max(row.width, size.x - row.x);
        // drawListItem starts at (0, 0), so the origin is moved to the row. In a view 300 wide, a
        // row scrolled to x = -50 has been widened to at least 350 and so reaches the right edge.
        CDeviceOrigin origin(dc, row.GetTopLeft());
        drawListItem(dc, wxSize(width, row.height), item, c, font);
    }
}

void CSkinnedListViewPainter::paintTree(wxTreeCtrl& tree, const wxSize& size, wxDC& dc,
                                        WindowHandle window) {
    const SItemViewColours c = colours();
    const wxFont font = getFont();
    const auto edit = m_labelEdits.find(window);
    wxImageList* icons = tree.GetImageList();
    wxImageList* states = tree.GetStateImageList();
    const int indent = static_cast<int>(tree.GetIndent());
    // Follows the displayed order from the top, so children of closed items are not met, and ends
    // at the first item that the tree calls invisible.
    for (wxTreeItemId id = tree.GetFirstVisibleItem(); id.IsOk() && tree.IsVisible(id);
         id = tree.GetNextVisible(id)) {
        wxRect full;
        wxRect text;
        // The first rectangle covers the item's row and the second just its text; both are needed
        // to place the parts.
        if (!tree.GetBoundingRect(id, full, false) || !tree.GetBoundingRect(id, text, true)) {
            continue;
        }
        // The items come from top to bottom, so the first one below the view ends the loop.
        if (full.y >= size.y) {
            break;
        }
        // The tree measures its labels while it paints them itself; the label's box is
        // measured here instead, a little wider than the text.
        dc.SetFont(font);
        const int textWidth = dc.GetTextExtent(tree.GetItemText(id)).x;
        STreeItem item;
        item.row = wxRect(0, full.y, size.x, full.height);
        // A text 40 pixels wide gets a label 44 wide, with the inset on either side.
        item.label = wxRect(text.x, text.y, textWidth + 2 * kLabelInset, text.height);
        item.text = tree.GetItemText(id);
        item.selected = tree.IsSelected(id);
        item.expanded = tree.IsExpanded(id);
        item.editing =
            edit != m_labelEdits.end() &&
            edit->second == static_cast<long>(reinterpret_cast<std::intptr_t>(id.GetID()));
        // Both bitmaps stay in scope until drawTreeItem, which reaches them through the item's
        // pointers. They are also needed for the button's position, so they are fetched before it.
        wxBitmap icon;
        wxBitmap stateIcon;
        // A negative image number means that the item has no picture; the same goes for the state
        // below.
        if (icons != nullptr && tree.GetItemImage(id) >= 0) {
            icon = icons->GetBitmap(tree.GetItemImage(id));
            item.icon = &icon;
        }
        if (states != nullptr && tree.GetItemState(id) >= 0) {
            stateIcon = states->GetBitmap(tree.GetItemState(id));
            item.stateIcon = &stateIcon;
        }
        if (tree.ItemHasChildren(id)) {
            // The button sits in the indent before the item's pictures and text.
            const int pictures =
                (icon.IsOk() ? icon.GetWidth() : 0) + (stateIcon.IsOk() ? stateIcon.GetWidth() : 0);
            const int left = text.x - pictures - indent - kButtonGap;
            // With the text at x = 60, a picture 16 wide, an indent of 20 and a row 18 high, left
            // is 60 - 16 - 20 - 2 = 22 and the side is 18 - 4 = 14. The button is centred in the
            // indent at x = 25, two pixels below the row's top.
            const int side = std::max(1, std::min(indent, full.height) - 4);
            item.button =
                wxRect(left + (indent - side) / 2, full.y + (full.height - side) / 2, side, side);
        }
        drawTreeItem(dc, item, treeButtons(treeButtonSide(item.button)), c, font);
    }
}

void CSkinnedListViewPainter::paintListBox(wxListBox& box, WindowHandle window, const wxSize& size,
                                           wxDC& dc) {
    // The rows are painted on the scrolled window, but their positions have to come from the tree
    // view inside it.
    GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
    if (child == nullptr || !GTK_IS_TREE_VIEW(child)) {
        return;
    }
    GtkTreeView* view = GTK_TREE_VIEW(child);
    int viewX = 0;
    int viewY = 0;
    // Finds the tree view's corner within the painted window; every row position below is moved by
    // it.
    gtk_widget_translate_coordinates(child, window, 0, 0, &viewX, &viewY);
    const wxRect viewRect(viewX, viewY, gtk_widget_get_allocated_width(child),
                          gtk_widget_get_allocated_height(child));
    GtkTreePath* start = nullptr;
    GtkTreePath* end = nullptr;
    // Without a visible range, as in an empty list box, there are no rows to draw.
    if (!gtk_tree_view_get_visible_range(view, &start, &end)) {
        return;
    }
    // A list box is a flat list, so the first number of a path is the row's index.
    const int first = gtk_tree_path_get_indices(start)[0];
    const int last = gtk_tree_path_get_indices(end)[0];
    // The caller owns both paths, which are released as soon as their numbers have been read.
    gtk_tree_path_free(start);
    gtk_tree_path_free(end);
    const SItemViewColours c = colours();
    const wxFont font = getFont();
    // Null for a plain list box, whose rows then get no check boxes.
    auto* checks = dynamic_cast<wxCheckListBox*>(&box);
    // Keeps rows that are only partly visible from drawing over the frame and the bars.
    dc.SetClippingRegion(viewRect);
    for (int index = first; index <= last && index < static_cast<int>(box.GetCount()); ++index) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        GdkRectangle area;
        // The background area includes the spacing between rows, so neighbouring rows meet without
        // gaps. No column is given, so only y and height are of use; the width is taken from
        // viewRect.
        gtk_tree_view_get_background_area(view, path, nullptr, &area);
        gtk_tree_path_free(path);
        int x = 0;
        int y = 0;
        // The area is given in the coordinates of the tree view's inner window. It is turned into
        // widget coordinates here, and viewX and viewY then lead to the painted window.
        gtk_tree_view_convert_bin_window_to_widget_coords(view, area.x, area.y, &x, &y);
        SListItem item;
        item.selected = box.IsSelected(index);
        if (checks != nullptr) {
            const int side =
                std::min(wxutil::dpiScale(kCheckBoxSide), std::max(1, area.height - 2));
            item.checkBox = &checkBoxBitmap(checks->IsChecked(index), side);
        }
        item.columns = {{0, viewRect.width, box.GetString(index)}};
        CDeviceOrigin origin(dc, wxPoint(viewX + x, viewY + y));
        drawListItem(dc, wxSize(viewRect.width, area.height), item, c, font);
    }
    // Lifted before the frame is drawn, because the frame follows the edge of the whole window and
    // not that of viewRect.
    dc.DestroyClippingRegion();
    // The list box's frame, in the skin's border colour instead of the theme's.
    if (GTK_IS_SCROLLED_WINDOW(window) &&
        gtk_scrolled_window_get_shadow_type(GTK_SCROLLED_WINDOW(window)) != GTK_SHADOW_NONE) {
        // Drawn last, over the rows, and only when the scrolled window was set up with a frame.
        drawViewBorder(dc, size, c.border);
    }
}

CSkinnedListViewHeaderPainter::CSkinnedListViewHeaderPainter(
    vanto::P<vanto::gui::IBaseSkinProvider> provider)
    : CSkinnedPainterBase(std::move(provider)) {}

// Builds one section per column from the list control that owns the header window. When there is
// no such list, the header is still drawn, with no sections.
void CSkinnedListViewHeaderPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    SItemViewColours c;
    c.foreground = getColour(EColor::FormForeground);
    c.headerBackground = getColour(EColor::ListViewHeaderBackground);
    c.headerGripper = getColour(EColor::ListViewHeaderGripper);
    std::vector<SHeaderSection> sections;
    wxWindow* header = findWxWindow(window);
    auto* list = header != nullptr ? dynamic_cast<wxListCtrl*>(header->GetParent()) : nullptr;
    if (list != nullptr) {
        // The header follows the list's horizontal scrolling.
        int x = 0;
        // Turns the list's position 0 into its place on the screen: scrolled by 30 pixels, x
        // starts at -30, and columns 100 and 50 wide begin at -30 and 70. A list that does not
        // scroll this way starts at 0.
        if (auto* scrolling = dynamic_cast<wxScrollHelper*>(list)) {
            scrolling->CalcScrolledPosition(0, 0, &x, nullptr);
        }
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem info;
            info.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(column, info);
            const int width = list->GetColumnWidth(column);
            sections.push_back({wxRect(x, 0, width, size.y), info.GetText()});
            x += width;
        }
    }
    drawListHeader(dc, size, sections, c, getFont());
}

}  // namespace common::skin

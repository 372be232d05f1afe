#pragma once
// The main program's owner-drawn report list: a header control over a scrolled list area
// that this class paints entirely itself. Every cell is clipped exactly between its
// neighbouring columns in display order and shows either its icon or its text (drawn
// transparently in the list's text colour); the cells of a selected row get a translucent
// overlay of the highlight colour at alpha 80 of 255, never over an icon; the list's
// background colour and an optional background picture lie under the cells. Labels are
// edited in place by a CListCtrlExEdit laid over the text of the cell.
//
// The owner is told through wx list events sent to it: wxEVT_LIST_ITEM_SELECTED and
// _DESELECTED, _ITEM_ACTIVATED (double click, Enter), _ITEM_RIGHT_CLICK, _COL_CLICK,
// _KEY_DOWN, _BEGIN_LABEL_EDIT (veto to refuse the edit) and _END_LABEL_EDIT (label and
// whether the edit was cancelled; veto to keep the old label). Points and rectangles of the
// list operations are in the list's client coordinates (the header included). Styles:
// wxLC_SINGLE_SEL, wxLC_EDIT_LABELS (a click on the focused, selected item's label edits it),
// wxLC_VIRTUAL (see below).
//
// A virtual list (wxLC_VIRTUAL) stores no texts or images: the owner gives the number of rows
// (SetItemCount) and a display-info handler that answers each text, image and state image
// when a row is painted, measured or edited; only the rows on screen are asked for, so the
// list fills at once however many rows it has. Its selection, focus and state images set
// through SetItemState are kept by the list as in the other mode.
//
// In group view (EnableGroupView) a header row with the group's text stands before each run
// of items of one group (SetItemGroupId); the owner keeps a group's items together. Header rows
// are no items: they are never selected, hit or counted.
//
// A state image list (LVSIL_STATE) reserves room at the left of column 0 for the item's state
// image (LVIS_STATEIMAGEMASK). With SetIconsBesideText a cell with an icon shows its text to
// the right of the icon, as file lists do; otherwise it shows the icon alone.
// Child window of its parent; the image lists stay the caller's. GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/listbase.h>
#include <wx/timer.h>

#include "kelvad/controls/SmallControlsModel.h"
#include "kelvad/listctrl/ListCellLayout.h"
#include "kelvad/listctrl/ListCtrlExData.h"
#include "kelvad/listctrl/ListSelection.h"

class wxDC;
class wxImageList;
class wxHeaderCtrlEvent;
class CListCtrlExArea;
class CListCtrlExEdit;
class CListCtrlExHeader;

class CListCtrlEx : public wxControl {
public:
    CListCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    ~CListCtrlEx() override;

    // Columns. A width of -1 takes the default width.
    std::int32_t InsertColumn(std::int32_t column, const wxString& heading,
                              std::int32_t format = LVCFMT_LEFT, std::int32_t width = -1);
    bool DeleteColumn(std::int32_t column);
    std::int32_t GetColumnCount() const { return m_data.GetColumnCount(); }
    bool SetColumnWidth(std::int32_t column, std::int32_t width);
    std::int32_t GetColumnWidth(std::int32_t column) const { return m_data.GetColumnWidth(column); }
    bool SetColumnOrderArray(const std::vector<std::int32_t>& order);
    std::vector<std::int32_t> GetColumnOrderArray() const { return m_data.GetColumnOrder(); }

    // Virtual lists. SetItemCount keeps the state of the rows that remain; a label edit in
    // progress ends first, keeping its text.
    bool IsVirtual() const { return m_data.IsVirtual(); }
    bool SetItemCount(std::int32_t count);
    void SetDisplayInfoHandler(ListDisplayInfoHandler handler);
    // Repaints the rows first to last (after the owner's data for them changed).
    void RedrawItems(std::int32_t first, std::int32_t last);

    // Items.
    std::int32_t InsertItem(std::int32_t item, const wxString& text, std::int32_t image = -1);
    bool DeleteItem(std::int32_t item);
    bool DeleteAllItems();
    std::int32_t GetItemCount() const { return m_data.GetItemCount(); }
    bool SetItemText(std::int32_t item, std::int32_t subItem, const wxString& text);
    wxString GetItemText(std::int32_t item, std::int32_t subItem) const {
        return m_data.GetItemText(item, subItem);
    }
    bool SetItemImage(std::int32_t item, std::int32_t subItem, std::int32_t image);
    std::int32_t GetItemImage(std::int32_t item, std::int32_t subItem) const {
        return m_data.GetItemImage(item, subItem);
    }
    bool SetItemData(std::int32_t item, std::uintptr_t data) {
        return m_data.SetItemData(item, data);
    }
    std::uintptr_t GetItemData(std::int32_t item) const { return m_data.GetItemData(item); }
    bool SetItemIndent(std::int32_t item, std::int32_t indent);

    // State and selection. Changing the selection through these tells the owner nothing,
    // as the list operations do; clicks and keys tell it.
    bool SetItemState(std::int32_t item, std::uint32_t state, std::uint32_t mask);
    std::uint32_t GetItemState(std::int32_t item, std::uint32_t mask) const {
        return m_data.GetItemState(item, mask);
    }
    std::int32_t GetSelectedCount() const { return m_data.GetSelectedCount(); }
    std::int32_t GetNextItem(std::int32_t start, std::uint32_t flags) const {
        return m_data.GetNextItem(start, flags);
    }
    std::int32_t GetSelectionMark() const { return m_selection.GetAnchor(); }
    void SetSelectionMark(std::int32_t item) { m_selection.SetAnchor(item); }

    // Groups: the group view and its header rows. InsertGroup adds a group (or gives a known
    // one its new header); an item's group is -1 (none) until it is set.
    void EnableGroupView(bool on);
    bool IsGroupViewEnabled() const { return m_data.IsGroupViewEnabled(); }
    void InsertGroup(std::int32_t groupId, const wxString& header);
    void RemoveAllGroups();
    bool SetItemGroupId(std::int32_t item, std::int32_t groupId);
    std::int32_t GetItemGroupId(std::int32_t item) const { return m_data.GetItemGroupId(item); }
    // The colour of the item's texts (an invalid colour: the list's text colour again).
    bool SetItemTextColour(std::int32_t item, const wxColour& colour);
    wxColour GetItemTextColour(std::int32_t item) const { return m_data.GetItemTextColour(item); }
    // The header rows as they stand now: row index (0 at the top of the list) and group id.
    std::vector<std::pair<std::int32_t, std::int32_t>> GetGroupHeaderRows() const;

    // Orders the items by their values; the selection and focus move with their items.
    bool SortItems(const std::function<int(std::uintptr_t, std::uintptr_t)>& compare);
    // Scrolls the least so that the item is visible (with partialOk a partly visible item is
    // left where it is).
    bool EnsureVisible(std::int32_t item, bool partialOk);
    std::int32_t GetTopIndex() const;
    std::int32_t GetCountPerPage() const;

    // The item under the point (-1 none) and where it lies (LVHT_*).
    std::int32_t HitTest(const wxPoint& point, std::uint32_t* flags = nullptr) const;
    // The item and its column under the point.
    std::int32_t SubItemHitTest(const wxPoint& point, std::int32_t* subItem,
                                std::uint32_t* flags = nullptr) const;
    // Bounds of a sub-item as a report list gives them (sub-item 0: the whole row); LVIR_ICON
    // and LVIR_LABEL give the icon's and the text's place in the cell.
    bool GetSubItemRect(std::int32_t item, std::int32_t subItem, std::int32_t area,
                        wxRect& rect) const;
    bool GetItemRect(std::int32_t item, wxRect& rect) const {
        return GetSubItemRect(item, 0, LVIR_BOUNDS, rect);
    }
    // The cell clipped between its neighbours, and the label editor's place over its text.
    SEdges GetCellRect(std::int32_t item, std::int32_t column) const;
    SEdges GetEditRect(std::int32_t item, std::int32_t subItem) const;

    // Label editing: asks the owner (wxEVT_LIST_BEGIN_LABEL_EDIT), then lays the editor over
    // the cell's text; null when refused or the cell does not exist. An edit in progress
    // ends first, keeping its text.
    CListCtrlExEdit* EditLabel(std::int32_t item, std::int32_t subItem = 0);
    CListCtrlExEdit* GetEditControl() const { return m_editor; }
    // Ends the edit in progress: its text is kept unless cancel is true or the owner vetoes.
    void EndEditLabel(bool cancel);

    // Look. The image list is not owned. Colours default to the system's window colours.
    void SetImageList(wxImageList* images, std::int32_t kind);
    wxImageList* GetImageList(std::int32_t kind) const;
    void SetIconsBesideText(bool beside);
    // Pixels kept free at both sides of every cell's text (0 by default).
    void SetTextPadding(std::int32_t pixels);
    bool GetIconsBesideText() const { return m_iconsBesideText; }
    void SetExtendedStyle(std::uint32_t style) { m_extendedStyle = style; }
    std::uint32_t GetExtendedStyle() const { return m_extendedStyle; }
    void SetBkColor(const wxColour& colour);
    wxColour GetBkColor() const;
    void SetTextColor(const wxColour& colour);
    wxColour GetTextColor() const;
    // The picture under the cells, placed at the offsets in percent of the free space (100,
    // 100: the lower right corner); an invalid bitmap removes it.
    void SetBkImage(const wxBitmap& picture, std::int32_t xPercent, std::int32_t yPercent);

    wxWindow* GetListArea() const;
    CListCtrlExHeader* GetHeader() const { return m_header; }
    void DragAcceptFiles(bool accept) override;

    // The height of a row: the text height with a little air, or the small icons' height.
    std::int32_t GetRowHeight() const;
    // The colour of the selection overlay, taken from the system when first needed and again
    // after every change of the system's colours.
    wxColour GetSelectionColour();

protected:
    // The system's highlight colour; the overlay's colour source.
    virtual wxColour QueryHighlightColour() const;

private:
    friend class CListCtrlExArea;
    friend class CListCtrlExEdit;

    SListGeometry Geometry() const;
    // The size of the item's icon in the column; false when the cell shows no icon.
    bool IconSize(std::int32_t item, std::int32_t subItem, STextSize& size) const;
    // Where the cell's icon and its text are laid out (with the item's indent): the cell, in
    // column 0 without the room of the state images at its left, and for a text beside an
    // icon also without the icon's width; the text's cell also without the padding.
    SEdges IconCell(const SEdges& cell, std::int32_t item, std::int32_t subItem) const;
    SEdges TextCell(const SEdges& cell, std::int32_t item, std::int32_t subItem) const;
    std::int32_t StateImageRoom() const;
    wxPoint AreaOffset() const;
    wxRect ToListRect(const SEdges& edges) const;
    // Where the sub-item's text lies in the list area.
    SEdges TextRect(std::int32_t item, std::int32_t subItem) const;
    void Changed();
    void SyncHeader();
    void SyncHeaderScroll();
    void SendListEvent(wxEventType type, std::int32_t item, std::int32_t column = -1);
    bool SendLabelEvent(wxEventType type, std::int32_t item, std::int32_t column,
                        const wxString& label, bool cancelled);
    void Notify(const std::vector<SSelectionChange>& changes);

    // Painting of the list area (ListCtrlExPaint.cpp).
    void PaintArea(wxDC& dc, const wxRect& update);
    void DrawCell(wxDC& dc, std::int32_t item, std::int32_t subItem);
    void DrawCellText(wxDC& dc, const SEdges& cell, const SEdges& row, std::int32_t indent,
                      const wxString& text, std::int32_t alignment, bool selected);
    void DrawCellIcon(wxDC& dc, const SEdges& cell, const SEdges& row, std::int32_t indent,
                      std::int32_t image, std::int32_t alignment, bool selected);
    void DrawStateImage(wxDC& dc, const SEdges& cell, const SEdges& row, std::int32_t item);
    void DrawGroupHeader(wxDC& dc, const SEdges& row, const wxString& header);
    // The rows of the group view, made again after every change of the items or groups.
    const SListGroupLayout& GroupRows() const;
    void GroupsChanged();
    void FillSelection(wxDC& dc, const SEdges& rect);
    void BuildSelectionColour();
    STextSize MeasureText(wxDC& dc, const wxString& text) const;

    // Input of the list area (ListCtrlExInput.cpp).
    void OnAreaMouse(wxMouseEvent& event);
    void OnAreaKey(wxKeyEvent& event);
    void OnAreaScrolled();
    void OnEditTimer();
    void OnHeaderResizing(wxHeaderCtrlEvent& event);
    void OnHeaderReordered(wxHeaderCtrlEvent& event);
    void OnHeaderClick(wxHeaderCtrlEvent& event);

    CListCtrlExData m_data;
    CListSelection m_selection{m_data};
    CListCtrlExHeader* m_header = nullptr;
    CListCtrlExArea* m_area = nullptr;
    CListCtrlExEdit* m_editor = nullptr;
    wxImageList* m_smallImages = nullptr;
    wxImageList* m_normalImages = nullptr;
    wxImageList* m_stateImages = nullptr;
    bool m_iconsBesideText = false;
    std::int32_t m_textPadding = 0;
    std::uint32_t m_extendedStyle = 0;
    wxColour m_bkColour;
    wxColour m_textColour;
    wxBitmap m_bkImage;
    std::int32_t m_bkImageX = 100;
    std::int32_t m_bkImageY = 100;
    wxColour m_selectionColour;
    bool m_selectionReady = false;
    std::int32_t m_headerScroll = 0;
    wxTimer m_editTimer;
    std::int32_t m_pendingEdit = -1;
    mutable std::shared_ptr<const SListGroupLayout> m_groupRows;
    mutable std::shared_ptr<const std::vector<std::int32_t>> m_itemRows;
};

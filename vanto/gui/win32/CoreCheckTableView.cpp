/*
 * Adds check boxes to the table peer without storing any check state in the list: drawing asks the
 * row through rowChecked, and changes are written to the row, followed by a redraw of its line.
 * Clicks and the space key are caught on the rows' window and take different ways, toggleAt
 * straight to the row and onKeyDown through the state-change report that toRowState translates.
 * Custom check pictures live in m_stateImages and are lent to the rows' window, so they must be
 * withdrawn before that list is replaced or freed.
 */
#include "vanto/gui/win32/CoreCheckTableView.h"

#include <wx/event.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>

#include <exception>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/win32/CheckPictureRenderer.h"
#include "vanto/gui/win32/CoreButton.h"
#include "vanto/win32/DebugOutput.h"
#include "vanto/win32/Icon.h"

namespace vanto::gui::win32 {

namespace {

// The list's room on either side of a row's check box.
constexpr std::int32_t kCheckBoxMargin = 5;

}  // namespace

P<CCoreCheckTableView> CCoreCheckTableView::create(ICheckTableView* owner,
                                                   IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*owner);
    auto* const list = new CTableListControl(parent, allocateControlIdOf(*owner), wxCLIP_SIBLINGS);
    list->EnableCheckBoxes(true);
    list->Show(owner->isVisible());
    return newObject<CCoreCheckTableView>(owner, windowSystem, list);
}

CCoreCheckTableView::CCoreCheckTableView(ICheckTableView* owner, IWin32WindowSystem* windowSystem,
                                         CTableListControl* window)
    : CCoreTableView(owner, windowSystem, window), m_itemArea(window->itemArea()) {
    const P<IIcon> unchecked = owner->getUncheckedIcon();
    const P<IIcon> checked = owner->getCheckedIcon();
    // An owner with only one icon, or none, keeps the theme's boxes; passing a null on would raise
    // CInvalidArgError.
    if (unchecked && checked) {
        setCheckImages(unchecked.get(), checked.get());
    }
    // The first column has room for the boxes.
    if (m_list->GetColumnCount() > 0) {
        // Virtual calls made while the base constructor runs do not reach this class's
        // computeColumnWidth, so a width set there lacks the box and is computed again here.
        m_list->SetColumnWidth(0, computeColumnWidth(0));
    }
    m_itemArea->Bind(wxEVT_LEFT_UP, &CCoreCheckTableView::onLeftUp, this);
    m_itemArea->Bind(wxEVT_KEY_DOWN, &CCoreCheckTableView::onKeyDown, this);
}

CCoreCheckTableView::~CCoreCheckTableView() {
    // Withdrawn first, since m_stateImages is freed right after this body and the rows' window
    // would be left with a dead picture list.
    clearCheckPictures(m_itemArea);
    // Once the list window is gone its rows' window is gone as well, and there is nothing left to
    // unbind from.
    if (m_window) {
        m_itemArea->Unbind(wxEVT_LEFT_UP, &CCoreCheckTableView::onLeftUp, this);
        m_itemArea->Unbind(wxEVT_KEY_DOWN, &CCoreCheckTableView::onKeyDown, this);
    }
}

bool CCoreCheckTableView::onDestroy() {
    clearCheckPictures(m_itemArea);
    return CCoreTableView::onDestroy();
}

void CCoreCheckTableView::setCheckImages(IIcon* unchecked, IIcon* checked) {
    if (!unchecked || !checked) {
        // With both icons missing, the error names the unchecked one.
        throw CInvalidArgError(unchecked ? u"checked" : u"unchecked", u"setCheckImages",
                               static_cast<ICoreWindow*>(this));
    }
    // The old pictures must be withdrawn before the next line, whose assignment frees the list
    // they are in.
    clearCheckPictures(m_itemArea);
    m_stateImages = std::make_unique<wxImageList>(smallIconWidth(), smallIconHeight(), true, 0);
    for (IIcon* icon : {unchecked, checked}) {
        // The cast is made only for its check: an icon of another kind raises here, before the new
        // list is handed to the window. The loop fixes the order of the pictures, 0 for unchecked
        // and 1 for checked.
        strictCast<vanto::win32::CIcon>(icon);
        m_stateImages->Add(smallBitmapOf(*icon, smallIconWidth(), smallIconHeight()));
    }
    if (m_window) {
        setCheckPictures(m_itemArea, m_stateImages.get());
        m_list->Refresh();
    }
}

std::int32_t CCoreCheckTableView::computeColumnWidth(std::int32_t index) {
    std::int32_t width = CCoreTableView::computeColumnWidth(index);
    if (index == 0 && m_window) {
        // A box 13 pixels wide adds 13 + 2 * 5 = 23 to the first column; the other columns keep
        // the base width.
        width += wxRendererNative::Get().GetCheckBoxSize(m_list->itemArea()).GetWidth() +
                 2 * kCheckBoxMargin;
    }
    return width;
}

void CCoreCheckTableView::pushRowState(std::int32_t index, ITableRow& row) {
    CCoreTableView::pushRowState(index, row);
    // The list does not know the check state, so it cannot notice a change of it and the line is
    // redrawn explicitly. An index outside the list's current rows is ignored.
    if (m_window && index >= 0 && index < m_list->GetItemCount()) {
        m_list->RefreshItem(index);
    }
}

bool CCoreCheckTableView::rowChecked(long item) {
    return m_owner->getRow(static_cast<std::int32_t>(item))->getState(kTableRowChecked) != 0;
}

void CCoreCheckTableView::onLeftUp(wxMouseEvent& event) {
    // Skipped before anything can return or raise, so the list still gets the button release for
    // its own handling.
    event.Skip();
    if (!m_window) {
        return;
    }
    try {
        toggleAt(event.GetPosition());
    } catch (const std::exception& error) {
        // The exception ends here as a debug message; it must not travel through the toolkit's
        // event dispatch.
        vanto::win32::outputDebugString(String(u"Error while a table row was checked: ") +
                                        String::fromUTF8Bytes(std::string_view(error.what())));
    }
}

void CCoreCheckTableView::onKeyDown(wxKeyEvent& event) {
    if (!m_window || event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (item < 0) {
        event.Skip();
        return;
    }
    // The key is the box's: the list does not toggle the row's selection with it.
    try {
        const std::int32_t index = static_cast<std::int32_t>(item);
        const bool wasChecked = rowChecked(item);
        const long shown = m_list->GetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // For a selected, focused, unchecked row, shown is 0x0006 and the new state 0x2006. The
        // changed mask is 0x2000 alone, so selection and focus are passed along as they are but
        // not reported as changed.
        onItemStatesChanged(index, index, shown | (wasChecked ? 0 : kListStateChecked),
                            kListStateChecked);
        m_list->RefreshItem(item);
    } catch (const std::exception& error) {
        vanto::win32::outputDebugString(String(u"Error while a table row was checked: ") +
                                        String::fromUTF8Bytes(std::string_view(error.what())));
    }
}

void CCoreCheckTableView::toRowState(std::int32_t& newState, std::int32_t& changedState,
                                     long newBits, long changedBits) {
    CCoreTableView::toRowState(newState, changedState, newBits, changedBits);
    // The bit is added to what the base class worked out. When changedBits has 0x2000 and newBits
    // does not, the row has just been unchecked.
    if (newBits & kListStateChecked) {
        newState |= kTableRowChecked;
    }
    if (changedBits & kListStateChecked) {
        changedState |= kTableRowChecked;
    }
}

void CCoreCheckTableView::toggleAt(const wxPoint& point) {
    int flags = 0;
    const long item = m_list->HitTest(point, flags);
    // A release beside or below the rows toggles nothing.
    if (item < 0 || item >= m_list->GetItemCount() || !(flags & wxLIST_HITTEST_ONITEM)) {
        return;
    }
    // Owner and row are held because stateChanged may run code that drops them.
    const P<ITableView> owner(m_owner);
    const P<ITableRow> row = owner->getRow(static_cast<std::int32_t>(item));
    const bool wasChecked = row->getState(kTableRowChecked) != 0;
    row->stateChanged(wasChecked ? 0 : kTableRowChecked, kTableRowAllStates);
    m_list->RefreshItem(item);
}

}  // namespace vanto::gui::win32

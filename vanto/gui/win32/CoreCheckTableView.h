#pragma once

#include <memory>

#include "vanto/gui/win32/CoreTableView.h"

class wxImageList;
class wxKeyEvent;
class wxMouseEvent;
class wxPoint;

namespace vanto::gui::win32 {

// The peer of a portable table whose rows carry a check box: the table peer with the list's
// own check boxes. The check state is never stored in the list: it is asked of the row
// (state bit kTableRowChecked) whenever the row is drawn, and a left-button release on a row
// toggles it through the row's stateChanged (new state kTableRowChecked or 0, every bit
// changed). The list's own reports of a pressed box are left unused, so a click toggles once.
// The space key toggles the focused row's box and is reported as a change of the check bit
// alone.
//
// Check pictures given by the owner replace the theme's boxes of this list. Ownership, threads and
// errors as the table peer; setCheckImages raises CCastError for an icon that is not one of the
// system layer and CInvalidArgError for a missing one.
class CCoreCheckTableView : public CCoreTableView, public virtual ICoreCheckTableView {
public:
    static P<CCoreCheckTableView> create(ICheckTableView* owner, IWin32WindowSystem* windowSystem);

    CCoreCheckTableView(ICheckTableView* owner, IWin32WindowSystem* windowSystem,
                        CTableListControl* window);
    ~CCoreCheckTableView() override;

    void setCheckImages(IIcon* unchecked, IIcon* checked) override;
    std::int32_t computeColumnWidth(std::int32_t index) override;

    // The list state bit of a checked row in the states the peer reports: the value of a
    // checked box in the state-image field. The list never sets it itself.
    static constexpr long kListStateChecked = 0x2000;

protected:
    bool onDestroy() override;
    void toRowState(std::int32_t& newState, std::int32_t& changedState, long newBits,
                    long changedBits) override;
    void pushRowState(std::int32_t index, ITableRow& row) override;
    bool rowChecked(long item) override;

private:
    void onLeftUp(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    // Toggles the check box of the row at the point of the rows' window.
    void toggleAt(const wxPoint& point);

    // The rows' window: it takes the clicks and draws the boxes.
    wxWindow* m_itemArea;
    std::unique_ptr<wxImageList> m_stateImages;
};

}  // namespace vanto::gui::win32

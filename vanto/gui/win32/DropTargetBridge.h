#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/dnd.h>

#include "vanto/core/Ptr.h"
#include "vanto/gui/MultiFormatData.h"
#include "vanto/gui/win32/DropTarget.h"

namespace vanto::gui::win32 {

// What a wx drop target receives: the formats of framework data it can read (file lists,
// URLs and objects of this program), kept as the blocks wx delivers and offered again for
// reading. wx delivers one format per drop: the first of the drag's formats, in the order the
// source lists them, that this object supports.
class CReceivedDataObject : public wxDataObject {
public:
    CReceivedDataObject();

    bool IsSupportedFormat(const wxDataFormat& format, Direction dir = Get) const override;
    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buf) const override;
    bool SetData(const wxDataFormat& format, size_t len, const void* buf) override;

    void clear() { m_received.clear(); }

private:
    std::vector<wxDataFormat> m_accepted;
    std::vector<std::pair<wxDataFormat, std::vector<std::uint8_t>>> m_received;
};

// The wx drop target of a window: passes each drag step to the window's CDropTarget with the
// keys held and the effects the source allows. A drag of this process is read whole when it
// enters; another program's data arrives at the drop. An error of the handler goes to the
// debug output and refuses the step. GTK tells of a leave just before a drop on the same
// spot; a leave reaches the handler only when no drop followed it. Owned by the wx window
// (SetDropTarget).
class CDropTargetBridge : public wxDropTarget {
public:
    explicit CDropTargetBridge(const P<CDropTarget>& target);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    std::int32_t allowedEffects() const;
    wxDragResult step(wxCoord x, wxCoord y, bool enter);
    // Tells the handler of a leave that no drop followed.
    void flushLeave();

    P<CDropTarget> m_target;
    CReceivedDataObject* m_received;
    bool m_ownDrag = false;
    bool m_leavePending = false;
    // Expires with the bridge: a queued leave finds out whether the bridge still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The key state of a drag step from the keyboard as it is now (Ctrl, Shift).
std::int32_t currentDragKeyState();

// Makes the window accept drags through the target; replaces (and ends) an earlier one.
void registerDragDrop(wxWindow& window, const P<CDropTarget>& target);
void revokeDragDrop(wxWindow& window);

}  // namespace vanto::gui::win32

#pragma once
// The analyse dialog's tree of drive and medium facts: a "Drive information:" and a "Medium
// information:" branch, built again from the engine's drive and disc on every UpdateInfo. The
// items come from DriveInfoItems.h; the roots and the valid sessions start expanded, the drive
// line, the file-system item and the tracks collapsed.
//
// A child window owned by its wx parent; it owns its items and remembers only its two roots
// (their children go with them). The engine objects are borrowed for the call. GUI thread.

#include <vector>

#include <wx/treectrl.h>

#include "kelvad/taskpages/DriveInfoItems.h"
#include "vorx/Drive.h"

namespace kelvat {

class CAnalyzingCtrlEx : public wxTreeCtrl {
public:
    CAnalyzingCtrlEx(wxWindow* parent, wxWindowID id = wxID_ANY,
                     const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);
    ~CAnalyzingCtrlEx() override;
    CAnalyzingCtrlEx(const CAnalyzingCtrlEx&) = delete;
    CAnalyzingCtrlEx& operator=(const CAnalyzingCtrlEx&) = delete;

    // Throws the shown facts away and shows those of the drive and the disc (either may be
    // null: the drive root alone, "No disc found" under the medium root).
    virtual void UpdateInfo(vorx::IDrive* drive, vorx::IDisc* disc);

    // The two roots shown now, drive first; empty before the first update.
    const std::vector<wxTreeItemId>& GetInfoRoots() const { return m_roots; }

protected:
    void RemoveInfo();
    void AddDriveInfo(vorx::IDrive* drive);
    void AddMediumInfo(vorx::IDisc* disc);

private:
    // Inserts the item with its children at the end of parent's children.
    wxTreeItemId InsertInfo(const wxTreeItemId& parent, const SInfoItem& item);
    void AddRootInfo(const SInfoItem& item);

    // The tree's own root, never shown: the branches are its children.
    wxTreeItemId m_hiddenRoot;
    std::vector<wxTreeItemId> m_roots;
    bool m_styled = false;
};

}  // namespace kelvat

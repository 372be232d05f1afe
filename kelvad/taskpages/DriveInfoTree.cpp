/*
 * Shows two item trees as branches of one wx tree. Each update deletes the old branches, builds
 * the drive and medium items anew and inserts them depth first under a hidden root that is made
 * once and kept.
 */
#include "kelvad/taskpages/DriveInfoTree.h"

#include "wxutil/WxText.h"

namespace kelvat {
namespace {

// Several roots, lines between the items and buttons to open them; no editing, no check
// boxes, no lines or buttons at the roots, no row-wide selection.
constexpr long kRemovedStyles = wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxTR_EDIT_LABELS |
                                wxTR_NO_LINES | wxTR_TWIST_BUTTONS;
constexpr long kAddedStyles = wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_SINGLE;

}  // namespace

CAnalyzingCtrlEx::CAnalyzingCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size)
    : wxTreeCtrl(parent, id, position, size, kAddedStyles | wxBORDER_THEME) {}

CAnalyzingCtrlEx::~CAnalyzingCtrlEx() {
    RemoveInfo();
}

void CAnalyzingCtrlEx::UpdateInfo(vorx::IDrive* drive, vorx::IDisc* disc) {
    RemoveInfo();
    // The window style is adjusted on the first update only; later updates skip it.
    if (!m_styled) {
        SetWindowStyleFlag((GetWindowStyleFlag() & ~kRemovedStyles) | kAddedStyles);
        m_styled = true;
    }
    // Holds back repainting until both branches are in.
    Freeze();
    AddDriveInfo(drive);
    AddMediumInfo(disc);
    Thaw();
}

void CAnalyzingCtrlEx::RemoveInfo() {
    for (const wxTreeItemId& root : m_roots) {
        if (root.IsOk()) {
            Delete(root);
        }
    }
    // The ids are stale after Delete; clearing them keeps the next update or the destructor from
    // deleting them again.
    m_roots.clear();
}

void CAnalyzingCtrlEx::AddDriveInfo(vorx::IDrive* drive) {
    AddRootInfo(buildDriveInfo(drive));
}

void CAnalyzingCtrlEx::AddMediumInfo(vorx::IDisc* disc) {
    AddRootInfo(buildMediumInfo(disc));
}

void CAnalyzingCtrlEx::AddRootInfo(const SInfoItem& item) {
    // A wx tree takes only one root, so it is added once and reused.
    if (!m_hiddenRoot.IsOk()) {
        m_hiddenRoot = AddRoot(wxString());
    }
    m_roots.push_back(InsertInfo(m_hiddenRoot, item));
}

wxTreeItemId CAnalyzingCtrlEx::InsertInfo(const wxTreeItemId& parent, const SInfoItem& item) {
    const wxTreeItemId inserted =
        AppendItem(parent, wxutil::toWxString(vanto::String(item.text.c_str())));
    for (const SInfoItem& child : item.children) {
        InsertInfo(inserted, child);
    }
    // Expanding comes after the children are in, since an item without children has nothing to
    // open.
    if (item.expanded) {
        Expand(inserted);
    }
    return inserted;
}

}  // namespace kelvat

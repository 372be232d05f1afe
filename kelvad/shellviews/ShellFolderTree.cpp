/*
 * Shows the shell folders as a tree that is filled on demand. Create makes the window, binds its
 * events and builds the start view; after that, expanding or selecting an item fills it once, and
 * selections and mouse presses are passed on to the parent as messages. The data of each item
 * lives in a node owned by the tree control, which NodeOf looks up. m_tree is null before Create
 * and once the window is gone, so the public methods test it first.
 */
#include "kelvad/shellviews/ShellFolderTree.h"

#include <wx/imaglist.h>

#include "kelvad/shellviews/ShellFolderTreeWindow.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/shellviews/ShellItemStateProvider.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "kelvad/util/FileHelpers.h"
#include "kelvad/util/TextConversions.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/win32/WxConversions.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/StandardFolders.h"

CShellFolderTree::CShellFolderTree() = default;

CShellFolderTree::~CShellFolderTree() {
    Destroy();
}

// The handlers are bound before the start view is built, so the selection made there already sends
// a message. The owner must be ready to receive it while Create is still running.
bool CShellFolderTree::Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                              CShellItemStateProvider* provider) {
    m_message = message;
    m_provider = provider;
    m_tree = new CShellFolderTreeWindow(parent, id, rect);
    m_tree->SetImageList(CShellIconCache::Get().GetImageList());
    if (provider != nullptr) {
        m_tree->SetStateImageList(provider->GetImageList());
    }
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING,
                 [this](wxTreeEvent& event) { OnExpanding(event.GetItem()); });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED,
                 [this](wxTreeEvent& event) { OnSelectionChanged(event.GetItem()); });
    m_tree->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        OnLeftDown(event.GetPosition());
        // Lets the control handle the click itself; without it a press would neither select nor
        // expand. The owner hears of the press before that happens.
        event.Skip();
    });
    // The parent may destroy the window before the wrapper goes.
    m_tree->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events also travel up from child windows, so only the tree's own may clear the
        // pointer.
        if (event.GetEventObject() == m_tree) {
            m_tree = nullptr;
        }
        event.Skip();
    });
    BuildStartView();
    SkinShellView(m_tree);
    return true;
}

wxTreeCtrl* CShellFolderTree::GetWindow() const {
    return m_tree;
}

// The cast relies on every item carrying CShellTreeItemData. The returned node lives only as long
// as its item.
SShellTreeNode* CShellFolderTree::NodeOf(const wxTreeItemId& item) const {
    if (m_tree == nullptr || !item.IsOk()) {
        return nullptr;
    }
    auto* data = static_cast<CShellTreeItemData*>(m_tree->GetItemData(item));
    return data != nullptr ? &data->node : nullptr;
}

void CShellFolderTree::BuildStartView() {
    auto desktop = std::make_unique<CShellTreeItemData>();
    desktop->node.idList = vanto::newObject<vanto::win32::CItemIDList>(
        *vanto::win32::specialFolderItemIDList(vanto::win32::kCsidlDesktop));
    desktop->node.displayName =
        vanto::win32::shellItemDisplayName(*desktop->node.idList, vanto::win32::kShellNameInFolder)
            .toStdU16String();
    CShellIconCache& icons = CShellIconCache::Get();
    const std::string icon = vanto::win32::shellItemIconName(*desktop->node.idList, false);
    const int image = icons.IndexOf(icon, true);
    const wxString label = vanto::gui::win32::toWxString(vanto::win32::shellItemDisplayName(
        *desktop->node.idList, vanto::win32::kShellNameInFolder));
    // The tree takes over the item data and deletes it with the item, hence the release.
    const wxTreeItemId root = m_tree->AddRoot(label, image, image, desktop.release());
    // The same state UpdateState gives the root later, since GetItemPath returns an empty path for
    // it.
    if (m_provider != nullptr) {
        m_tree->SetItemState(root, 1);
    }
    // Filled before the expand, so that there are children to show.
    Fill(root, true);
    m_tree->Expand(root);

    const vanto::P<vanto::win32::CItemIDList> documents =
        specialFolderIdList(vanto::win32::kFolderPersonal);
    const std::u16string documentsPath = getSpecialFolderPath(vanto::win32::kFolderPersonal, true);
    const vanto::P<vanto::win32::CItemIDList> computer =
        specialFolderIdList(vanto::win32::kCsidlDrives);
    wxTreeItemIdValue cookie;
    wxTreeItemId found;
    for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
         child = m_tree->GetNextChild(root, cookie)) {
        SShellTreeNode* node = NodeOf(child);
        if (documents && *node->idList == *documents) {
            found = child;
        }
        if (computer && *node->idList == *computer) {
            node->sortGroup = 2;
        }
    }
    // Falls back to comparing paths, without case, when no child has the documents folder's id
    // list. An empty documents path must not get here: it would equal the first child that has no
    // path.
    if (!found.IsOk() && !documentsPath.empty()) {
        for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
             child = m_tree->GetNextChild(root, cookie)) {
            if (compareTextLocale(GetItemPath(child), documentsPath, false) == 0) {
                found = child;
                break;
            }
        }
    }
    if (found.IsOk()) {
        Fill(found, true);
        m_tree->Expand(found);
        // Raises the selection event and so runs OnSelectionChanged. The item is already filled by
        // then.
        m_tree->SelectItem(found);
        NodeOf(found)->sortGroup = 3;
    }
    // Expanding and selecting may have scrolled the tree, so the root is brought back into view.
    m_tree->EnsureVisible(root);
}

void CShellFolderTree::RefreshRoot() {
    if (m_tree != nullptr && m_tree->GetRootItem().IsOk()) {
        Fill(m_tree->GetRootItem(), true);
    }
}

void CShellFolderTree::RefreshSelected() {
    if (m_tree != nullptr && m_tree->GetSelection().IsOk()) {
        Fill(m_tree->GetSelection(), true);
    }
}

void CShellFolderTree::RefreshStates() {
    if (m_tree != nullptr && m_tree->GetRootItem().IsOk()) {
        UpdateStates(m_tree->GetRootItem());
    }
}

// Walks only the items already in the tree; folders not yet enumerated are not opened for this.
void CShellFolderTree::UpdateStates(const wxTreeItemId& item) {
    UpdateState(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie)) {
        UpdateStates(child);
    }
}

void CShellFolderTree::UpdateState(const wxTreeItemId& item) {
    if (m_provider == nullptr) {
        return;
    }
    // State 1 stays for items without a path and for those whose query fails with a CError. A
    // provider answer of 3 sets image 3.
    int state = 1;
    const std::u16string path = GetItemPath(item);
    if (!path.empty()) {
        try {
            state = m_provider->GetState(path);
        } catch (const vanto::CError&) {
            state = 1;
        }
    }
    // State image 0 is never shown: state 0 shows none.
    m_tree->SetItemState(item, state > 0 ? state : wxTREE_ITEMSTATE_NONE);
}

const SShellTreeNode* CShellFolderTree::GetSelectedNode() const {
    return m_tree != nullptr ? NodeOf(m_tree->GetSelection()) : nullptr;
}

bool CShellFolderTree::IsSelectedInaccessible() const {
    const SShellTreeNode* node = GetSelectedNode();
    return node != nullptr && node->inaccessible;
}

// Compares with case and looks only at children already in the tree. Selecting a child also fills
// it, so calls with "a" and then "b" step down to the folder b inside a.
bool CShellFolderTree::SelectChildByName(const std::u16string& name) {
    if (m_tree == nullptr || !m_tree->GetSelection().IsOk()) {
        return false;
    }
    const wxTreeItemId parent = m_tree->GetSelection();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_tree->GetNextChild(parent, cookie)) {
        if (NodeOf(child)->displayName == name) {
            m_tree->SelectItem(child);
            return true;
        }
    }
    return false;
}

std::u16string CShellFolderTree::GetItemPath(const wxTreeItemId& item) const {
    const SShellTreeNode* node = NodeOf(item);
    // The null test has to come first: a node exists only when m_tree does, which makes the root
    // lookup valid.
    if (node == nullptr || item == m_tree->GetRootItem()) {
        return {};
    }
    return ShellItemPath(*node->idList);
}

void CShellFolderTree::OnExpanding(const wxTreeItemId& item) {
    const SShellTreeNode* node = NodeOf(item);
    // A filled item is not enumerated again when it is collapsed and reopened; RefreshSelected
    // does that on request.
    if (node != nullptr && !node->filled) {
        Fill(item, true);
    }
}

void CShellFolderTree::OnSelectionChanged(const wxTreeItemId& item) {
    // Fills the item before the message goes out, so an owner that asks for children or
    // IsSelectedInaccessible in its handler gets the current answer.
    OnExpanding(item);
    SendShellViewMessage(m_tree->GetParent(), m_message, kShellTreeSelectionChanged,
                         std::int64_t{0});
}

void CShellFolderTree::OnLeftDown(const wxPoint& point) {
    SShellTreeHitTest hit;
    hit.point = point;
    hit.item = m_tree->HitTest(point, hit.flags);
    // The hit record is a local variable, so the receiver may use the pointer only during the
    // call.
    SendShellViewMessage(m_tree->GetParent(), m_message, kShellTreeButtonDown, &hit);
    m_tree->Refresh(true);
}

// May be called repeatedly, and the destructor calls it too. If the parent destroyed the window
// first, the destroy handler has cleared m_tree and nothing is left to do.
void CShellFolderTree::Destroy() {
    if (m_tree != nullptr) {
        m_tree->Destroy();
        m_tree = nullptr;
    }
}

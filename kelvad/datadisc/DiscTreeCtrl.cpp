/*
 * Mirrors the folders of an engine volume in a wx tree without rebuilding items that can stay.
 * Refresh creates or relabels the root item and hands it to Synchronise, which matches one level
 * of items to folders by lower-cased name, adds and deletes items, then recurses. The record in
 * each item links the two sides: its path serves lookups, its name serves matching and comparing,
 * and its seen flag marks items that still have a folder during a pass. Records hold only texts,
 * so no engine reference outlives Refresh.
 */
#include "kelvad/datadisc/DiscTreeCtrl.h"

#include <utility>
#include <vector>

#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/util/TextConversions.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

// The owned record of an item, as the tree keeps it.
class CDiscTreeItemData final : public wxTreeItemData {
public:
    explicit CDiscTreeItemData(SDiscTreeItem record) : record(std::move(record)) {}
    SDiscTreeItem record;
};

// The volume must not be null; Refresh tests it first.
vanto::String labelOf(vorx::IVolume* volume) {
    const auto label = vorx::Ref<vorx::IString>::adopt(volume->GetLabel());
    return vanto::String::copyOf(engineTextOf(label.get()).c_str());
}

std::u16string lower(const vanto::String& text) {
    return toLowerUnicode(text.toStdU16String());
}

// A sub-folder of the folder being synchronised, with its name.
struct SChildFolder {
    vorx::Ref<vorx::IDirectory> folder;
    vanto::String name;
    std::u16string key;
};

// The references in the result keep the folders alive while Synchronise descends into them.
// Without an enumerator the list is empty, which makes Synchronise remove the items below.
std::vector<SChildFolder> childFolders(vorx::IDirectory* folder) {
    std::vector<SChildFolder> folders;
    const auto children = vorx::Ref<vorx::IEnum>::adopt(folder->Enumerate(vorx::kEnumDirectories));
    while (children && children->HasMore()) {
        const auto child = vorx::Ref<vorx::IInterface>::adopt(children->Next(vorx::kIdDirectory));
        auto directory = vorx::query<vorx::IDirectory>(child.get(), vorx::kIdDirectory);
        if (!directory) {
            continue;
        }
        vanto::String name = engineNodeName(static_cast<vorx::INode*>(directory.get()));
        // Taken before name is moved into the entry, and stored so that matching does not
        // lower-case the folder's name for each item.
        std::u16string key = lower(name);
        folders.push_back({std::move(directory), std::move(name), std::move(key)});
    }
    return folders;
}

}  // namespace

CDiscTreeCtrl::CDiscTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size)
    : wxTreeCtrl(parent, id, position, size,
                 wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_SINGLE | wxBORDER_THEME) {
    CShellIconCache& icons = CShellIconCache::Get();
    // SetImageList leaves ownership with the caller, unlike AssignImageList, so the list stays the
    // cache's and must outlive its use here.
    SetImageList(icons.GetImageList());
    m_folderIcon = icons.IndexOf("folder", true);
    m_rootIcon = icons.IndexOf("media-optical", true);
}

CDiscTreeCtrl::~CDiscTreeCtrl() {
    // The records go with their items.
    DeleteAllItems();
}

SDiscTreeItem* CDiscTreeCtrl::Record(const wxTreeItemId& item) const {
    if (!item.IsOk()) {
        return nullptr;
    }
    // The cast holds because items are created in this class with a CDiscTreeItemData. Adding
    // items with another data type would break it.
    auto* const data = static_cast<CDiscTreeItemData*>(GetItemData(item));
    return data ? &data->record : nullptr;
}

const SDiscTreeItem* CDiscTreeCtrl::GetItemRecord(const wxTreeItemId& item) const {
    return Record(item);
}

// Expects lowerPath already lower-cased. For "\a\b\" the search goes from the root "\" to the
// child "\a\", whose path is a prefix, and from there to the exact match.
wxTreeItemId CDiscTreeCtrl::FindBelow(const wxTreeItemId& item,
                                      const std::u16string& lowerPath) const {
    const SDiscTreeItem* const record = Record(item);
    if (record && lower(record->path) == lowerPath) {
        return item;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
         child = GetNextChild(item, cookie)) {
        const SDiscTreeItem* const childRecord = Record(child);
        // Only a folder whose path begins the wanted one can hold it.
        if (childRecord && lowerPath.rfind(lower(childRecord->path), 0) == 0) {
            // No sibling needs trying after this. The closing backslash keeps "\a\" from being a
            // prefix of "\ab\", and names on one level differ regardless of case.
            return FindBelow(child, lowerPath);
        }
    }
    return {};
}

wxTreeItemId CDiscTreeCtrl::FindItemByPath(const vanto::String& path) const {
    const wxTreeItemId root = GetRootItem();
    return root.IsOk() ? FindBelow(root, lower(path)) : wxTreeItemId();
}

int CDiscTreeCtrl::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) {
    const SDiscTreeItem* const a = Record(first);
    const SDiscTreeItem* const b = Record(second);
    // Items without a record count as equal, so they get no defined place.
    if (!a || !b) {
        return 0;
    }
    return lower(a->name).compare(lower(b->name));
}

void CDiscTreeCtrl::Refresh(vorx::IVolume* volume, vorx::IDirectory* selectFolder) {
    if (!volume) {
        DeleteAllItems();
        return;
    }
    const auto rootFolder = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    wxTreeItemId root = GetRootItem();
    // An existing root is reused even when another volume is passed; the synchronising below then
    // replaces what differs.
    if (!root.IsOk() && rootFolder) {
        const vanto::String name = labelOf(volume);
        root = AddRoot(vanto::gui::win32::toWxString(name), m_rootIcon, m_rootIcon,
                       new CDiscTreeItemData({vanto::String(u"\\"), name, true}));
        SetItemHasChildren(root, true);
    }
    if (!root.IsOk() || !rootFolder) {
        return;
    }
    const vanto::String name = labelOf(volume);
    Record(root)->name = name;
    SetItemText(root, vanto::gui::win32::toWxString(name));
    Synchronise(root, rootFolder.get(), selectFolder);
    // Comes after Synchronise because only then do the root's child items exist.
    Expand(root);
}

void CDiscTreeCtrl::Synchronise(const wxTreeItemId& item, vorx::IDirectory* folder,
                                vorx::IDirectory* selectFolder) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
         child = GetNextChild(item, cookie)) {
        // Clears the marks of the previous pass. Items that are still unmarked after the matching
        // below are deleted.
        Record(child)->seen = false;
    }
    const vanto::String parentPath = Record(item)->path;
    const std::vector<SChildFolder> folders = childFolders(folder);
    // Points into folders, which must therefore stay unchanged until the recursion at the end is
    // done.
    std::vector<std::pair<wxTreeItemId, const SChildFolder*>> kept;
    wxTreeItemId previous;
    for (const SChildFolder& child : folders) {
        wxTreeItemId found;
        for (wxTreeItemId existing = GetFirstChild(item, cookie); existing.IsOk();
             existing = GetNextChild(item, cookie)) {
            SDiscTreeItem* const record = Record(existing);
            // The seen test keeps one item from being claimed by two folders.
            if (!record->seen && lower(record->name) == child.key) {
                found = existing;
                break;
            }
        }
        const vanto::String path = parentPath + child.name + vanto::String(u"\\");
        if (found.IsOk()) {
            SDiscTreeItem* const record = Record(found);
            record->name = child.name;
            // Rewritten for kept items too, since the letter case of this name or of a folder
            // above may have changed. Parent "\a\" and name "b" give "\a\b\".
            record->path = path;
            record->seen = true;
            SetItemText(found, vanto::gui::win32::toWxString(child.name));
        } else {
            // Only the volume's own item stands at the top level; every folder is below it.
            const int icon = m_folderIcon;
            // Created as seen, or the sweep below would delete the new item at once. The tree
            // takes ownership of the data.
            auto* const data = new CDiscTreeItemData({path, child.name, true});
            // New items go right after the previous folder's item, or to the front when there is
            // none.
            found = previous.IsOk()
                        ? InsertItem(item, previous, vanto::gui::win32::toWxString(child.name),
                                     icon, icon, data)
                        : PrependItem(item, vanto::gui::win32::toWxString(child.name), icon, icon,
                                      data);
            SetItemHasChildren(found, true);
        }
        previous = found;
        kept.emplace_back(found, &child);
    }
    // Items whose folder went, with everything below them.
    std::vector<wxTreeItemId> gone;
    // Collected first and deleted afterwards, because deleting during the walk would disturb the
    // GetFirstChild/GetNextChild iteration.
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
         child = GetNextChild(item, cookie)) {
        if (!Record(child)->seen) {
            gone.push_back(child);
        }
    }
    for (const wxTreeItemId& child : gone) {
        Delete(child);
    }
    for (const auto& [child, source] : kept) {
        Synchronise(child, source->folder.get(), selectFolder);
    }
    // Counts direct children only and replaces the provisional true that a new item was given, so
    // a folder without subfolders loses its button.
    SetItemHasChildren(item, GetChildrenCount(item, false) > 0);
    SortChildren(item);
    if (selectFolder && folder == selectFolder) {
        SelectItem(item);
    }
}

// Building the folder tree: the file systems' nodes and roots, lazy filling of folders, the
// order of siblings, icons and finding the item of a URI.
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/FolderIconBitmaps.h"
#include "common/components/wx/FolderLocation.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringComparer.h"
#include "wxutil/DpiScale.h"
#include "wxutil/WxText.h"
#include "zub_lang/LanguageLog.h"

namespace common::components::wx {

using vanto::P;

namespace {

const vanto::String kLogComponent("common_wx_filedialog");
// Stock icons of the process-wide icon factory.
constexpr std::int32_t kStockFolder = 3;
constexpr std::int32_t kStockOpenFolder = 4;
constexpr std::int32_t kStockNetwork = 5;
constexpr std::int32_t kStockDrive = 6;

// The path always ends in a slash, so a prefix test between two results stops at folder borders:
// "/home/ab" becomes "/home/ab/", which "/home/abc/" does not start with. A URI without a path
// gives "/".
std::u16string folderPathOf(const vanto::IURI& uri) {
    std::u16string path = uri.hasPath() ? uri.getPath().toStdU16String() : std::u16string();
    if (path.empty() || path.back() != u'/') {
        path += u'/';
    }
    return path;
}

// A null URI counts as not local, so callers can pass the URI of a node that has none.
bool isFileScheme(const vanto::IURI* uri) {
    return uri != nullptr && uri->isScheme(vanto::String("file"));
}

}  // namespace

// The item keeps its own clone of the URI. A null URI is legal and marks a node that stands for a
// file system or a group; fillItem and searchBelow branch on it.
CFilesFoldersTreeCtrl::CItemData::CItemData(std::int32_t fileSystemIndex, const vanto::IURI* uri)
    : fileSystemIndex(fileSystemIndex),
      uri(uri != nullptr ? uri->clone() : P<vanto::IURI>()),
      name(u"") {}

// Entries are kept unique by their text, so adding the same URI twice leaves one entry.
void CFilesFoldersTreeCtrl::CItemData::addUri(const vanto::IURI& entry) {
    if (!hasUri(entry)) {
        checkedEntries.push_back(entry.clone());
    }
}

// Compares by text, not by object, and stops at the first match because the erase invalidates the
// iterator. The result tells whether an entry was removed.
bool CFilesFoldersTreeCtrl::CItemData::removeUri(const vanto::IURI& entry) {
    const std::u16string text = entry.toString().toStdU16String();
    for (auto it = checkedEntries.begin(); it != checkedEntries.end(); ++it) {
        if ((*it)->toString().toStdU16String() == text) {
            checkedEntries.erase(it);
            return true;
        }
    }
    return false;
}

bool CFilesFoldersTreeCtrl::CItemData::hasUri(const vanto::IURI& entry) const {
    const std::u16string text = entry.toString().toStdU16String();
    for (const P<vanto::IURI>& checked : checkedEntries) {
        if (checked->toString().toStdU16String() == text) {
            return true;
        }
    }
    return false;
}

// Takes a snapshot of the direct children, so callers may delete or insert items while they walk
// the result. An invalid item gives an empty list.
std::vector<wxTreeItemId> CFilesFoldersTreeCtrl::childrenOf(const wxTreeItemId& item) const {
    std::vector<wxTreeItemId> children;
    if (!item.IsOk()) {
        return children;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
         child = GetNextChild(item, cookie)) {
        children.push_back(child);
    }
    return children;
}

// Returns null both for an index outside the array, such as the -1 of the shared online node, and
// for a file system that lacks the remote interface.
vanto::IRemoteFileSystem* CFilesFoldersTreeCtrl::remoteFileSystem(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_fileSystems.size()) {
        return nullptr;
    }
    return vanto::interfaceCast<vanto::IRemoteFileSystem>(
        m_fileSystems[static_cast<std::size_t>(index)]);
}

bool CFilesFoldersTreeCtrl::isOnline(std::int32_t index) const {
    return remoteFileSystem(index) != nullptr;
}

// A file system that is not remote counts as connected, so callers need to hold back only for a
// remote one without a connection.
bool CFilesFoldersTreeCtrl::isConnected(std::int32_t index) const {
    vanto::IRemoteFileSystem* const remote = remoteFileSystem(index);
    return remote == nullptr || remote->isConnected();
}

// A negative m_favoritesIndex means there are no favorites. Testing it first keeps the index -1 of
// the online node from matching it.
bool CFilesFoldersTreeCtrl::isFavoritesIndex(std::int32_t index) const {
    return m_favoritesIndex >= 0 && index == m_favoritesIndex;
}

// The root is added without item data, and that missing data is what makes fillItem build the top
// level. AddRoot needs a tree that has no root yet.
void CFilesFoldersTreeCtrl::rebuildItems() {
    const wxTreeItemId root = AddRoot(wxEmptyString, -1, -1, nullptr);
    fillItem(root, false);
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = GetFirstChild(root, cookie);
    if (first.IsOk()) {
        Expand(first);
    }
}

// Reads a folder at most once: fillItem sets childrenFetched at its end, and later calls return at
// once. Items without data are left alone. The disabler lasts until the fill is done.
void CFilesFoldersTreeCtrl::fillIfNeeded(const wxTreeItemId& item) {
    const CItemData* data = itemData(item);
    if (data != nullptr && !data->childrenFetched) {
        const wxWindowDisabler disabler(this);
        fillItem(item, false);
    }
}

// Fills one level of the tree in one of three ways: an item without data is the bare root and gets
// the top level, an item with a URI gets its subfolders, and an item with data but no URI gets the
// roots of its file system. With update set, existing children are matched and kept instead of
// being added again. The count is both the number of children placed and the order value of the
// next one.
void CFilesFoldersTreeCtrl::fillItem(const wxTreeItemId& item, bool update) {
    const wxBusyCursor busy(&m_busyCursor);
    CItemData* data = itemData(item);
    std::int32_t count = 0;
    // First half of a mark and sweep: each child starts as unseen, updateOrInsertItem marks the
    // ones that still exist, and the loop after the listing deletes the rest.
    if (update) {
        for (const wxTreeItemId& child : childrenOf(item)) {
            if (CItemData* childData = itemData(child)) {
                childData->seen = false;
            }
        }
    }
    if (data == nullptr) {
        m_topItems.clear();
        // A single file system gets no node of its own unless m_alwaysGroupRoots asks for it; its
        // roots then hang directly below the tree's root.
        const bool group = m_fileSystems.size() != 1 || m_alwaysGroupRoots;
        if (group) {
            // Online file systems share one node, which follows the others.
            wxTreeItemId online;
            for (std::size_t i = 0; i < m_fileSystems.size(); ++i) {
                // The node is made at the first online file system and then reused, and without an
                // online file system it is not made at all. It has to exist before the next loop,
                // which uses it as a parent.
                if (online.IsOk() || !isOnline(static_cast<std::int32_t>(i))) {
                    continue;
                }
                wxString text;
                wxutil::lookupWxText(
                    text, vanto::String("common.wx.dialogs.CFilesFoldersTreeCtrl.onlinefilesystem"),
                    vanto::String("Online"));
                // The index -1 selects the process-wide icon factory, and the default of -1 leaves
                // the node without an image if the icon cannot be loaded.
                const std::int32_t image =
                    getIconImageIndex(-1,
                                      vanto::globalObject<vanto::IIconFactory>()
                                          ->getStockIconUri(kStockNetwork)
                                          .get(),
                                      -1);
                online = AppendItem(item, text, image, image, nullptr);
                auto* onlineData = new CItemData(-1, nullptr);
                onlineData->childrenFetched = true;
                onlineData->sortByName = false;
                // One more than the highest file-system index, so sorting puts this node last.
                // With three file systems of which the second is online, the top level sorts as 0,
                // 2, 3.
                onlineData->order = static_cast<std::int32_t>(m_fileSystems.size());
                SetItemData(online, onlineData);
                SetItemHasChildren(online, true);
                SetItemBold(online, true);
            }
            for (std::size_t i = 0; i < m_fileSystems.size(); ++i) {
                const auto index = static_cast<std::int32_t>(i);
                const bool remote = isOnline(index);
                const wxTreeItemId node = AppendItem(
                    remote ? online : item, wxutil::toWxString(m_rootNames[i]), 0, 0, nullptr);
                auto* nodeData = new CItemData(index, nullptr);
                // The children are added below in this same pass, so fillIfNeeded must not fill
                // the node again.
                nodeData->childrenFetched = true;
                nodeData->sortByName = false;
                // File-system nodes keep the order of the arrays.
                nodeData->order = index;
                nodeData->name = m_rootNames[i];
                SetItemData(node, nodeData);
                SetItemHasChildren(node, true);
                // A file system without an icon of its own shows the theme's drive.
                const P<vanto::IURI> iconUri = m_fileSystems[i]->getIconUri();
                const std::int32_t image =
                    iconUri ? getIconImageIndex(index, iconUri.get(), 0)
                            : getIconImageIndex(-1,
                                                vanto::globalObject<vanto::IIconFactory>()
                                                    ->getStockIconUri(kStockDrive)
                                                    .get(),
                                                0);
                SetItemImage(node, image, wxTreeItemIcon_Normal);
                SetItemImage(node, image, wxTreeItemIcon_Selected);
                SetItemBold(node, !remote);
                // Added for online and local nodes alike, in array order, because findItem walks
                // this list and reads the file system from each node's data.
                m_topItems.push_back(node);
                if (remote && !isConnected(index)) {
                    // Read only once the user opens it: connecting may ask for a login.
                    continue;
                }
                // Each node counts from zero, so its children get order values of their own; the
                // sum goes to the total for the root.
                std::int32_t nodeCount = 0;
                addRootItems(index, node, update, nodeCount);
                count += nodeCount;
                // An empty file system loses its expander. One with children is sorted here, as
                // the sort at the end of fillItem covers only the direct children of the item
                // being filled.
                if (nodeCount == 0) {
                    SetItemHasChildren(node, false);
                } else {
                    Expand(node);
                    SortChildren(node);
                }
            }
            // The online node counts as a child even if none of its file systems is connected, so
            // the root does not pass for empty.
            if (online.IsOk()) {
                ++count;
                Expand(online);
            }
        } else if (!m_fileSystems.empty()) {
            // The root itself stands for the only file system. Its new data also goes into the
            // local pointer, so the steps at the end treat it as an item with data, and a later
            // fill of the root takes the branch that reads the roots.
            auto* rootData = new CItemData(0, nullptr);
            rootData->childrenFetched = true;
            rootData->sortByName = false;
            SetItemData(item, rootData);
            data = rootData;
            addRootItems(0, item, update, count);
            m_topItems.push_back(item);
        }
    } else if (data->uri) {
        const auto index = static_cast<std::size_t>(data->fileSystemIndex);
        try {
            const P<vanto::IFileObjectCursor> cursor =
                m_fileSystems.at(index)->createFolderContentsCursor(*data->uri,
                                                                    vanto::String(vanto::null));
            wxTreeItemId previous;
            while (cursor && cursor->next()) {
                // Files, folders that hold only virtual items and, unless m_showHidden is set,
                // names with a leading dot are passed over before they are counted, so order
                // values have no gaps.
                if (!cursor->isFolder() || !cursor->mightContainNonVirtualItems() ||
                    (!m_showHidden && isHiddenName(cursor->getName()))) {
                    continue;
                }
                // An update hands on the item placed last, so that a new folder goes in right
                // behind it. A first fill passes an invalid item, which makes insertItem append.
                previous =
                    update
                        ? updateOrInsertItem(data->fileSystemIndex, *cursor, count, item, previous)
                        : insertItem(data->fileSystemIndex, *cursor, count, item, wxTreeItemId());
                ++count;
            }
        } catch (const vanto::CException& error) {
            zub_lang::logException(kLogComponent, vanto::String("Listing a folder failed"), error);
        }
    } else {
        addRootItems(data->fileSystemIndex, item, update, count);
    }
    // The sweep must come after the whole listing, since only then have all surviving children
    // been marked. It walks a snapshot because Delete changes the list of children.
    if (update) {
        for (const wxTreeItemId& child : childrenOf(item)) {
            const CItemData* childData = itemData(child);
            if (childData != nullptr && !childData->seen) {
                Delete(child);
            }
        }
    }
    if (count == 0) {
        if (item != GetRootItem() || data != nullptr) {
            SetItemHasChildren(item, false);
        }
    } else {
        // Needed after updates as well as first fills: order values and names may have changed,
        // and OnCompareItems decides the final places from them.
        SortChildren(item);
    }
    if (m_checkBoxes && data != nullptr) {
        childrenTakeState(item, *data);
    }
    // Set even if the listing failed or found nothing, so fillIfNeeded does not read the folder
    // again on each visit.
    if (data != nullptr) {
        data->childrenFetched = true;
    }
}

// Adds one item for each root, or the places of the desktop if addPlaces takes over. Returns the
// item placed last, or an invalid one if addPlaces did the work or nothing was added. The caller's
// count goes up by one for each item.
wxTreeItemId CFilesFoldersTreeCtrl::addRootItems(std::int32_t index, const wxTreeItemId& parent,
                                                 bool update, std::int32_t& count) {
    vanto::IFileSystem& fileSystem = *m_fileSystems.at(static_cast<std::size_t>(index));
    wxTreeItemId previous;
    std::vector<P<vanto::IURI>> roots;
    // If the roots cannot be read, the list stays empty and the node simply gets no children.
    try {
        roots = rootUrisOf(fileSystem);
    } catch (const vanto::CException& error) {
        zub_lang::logException(kLogComponent, vanto::String("Reading the roots failed"), error);
    }
    // Only a file system with a node of its own shows the desktop's places. When the parent is the
    // tree's root, the desktop appears as an ordinary root item.
    if (parent != GetRootItem() && addPlaces(index, roots, parent, update, count)) {
        return wxTreeItemId();
    }
    for (const P<vanto::IURI>& root : roots) {
        P<vanto::IFileObject> object;
        // The error is caught for each root separately, so one that fails is skipped and the
        // others still appear.
        try {
            object = fileSystem.createFileObject(*root);
        } catch (const vanto::CException& error) {
            zub_lang::logException(kLogComponent, vanto::String("A root has no file object"),
                                   error);
        }
        if (!object) {
            continue;
        }
        previous = update ? updateOrInsertItem(index, *object, count, parent, previous)
                          : insertItem(index, *object, count, parent, wxTreeItemId());
        ++count;
    }
    return previous;
}

// Replaces a lone "shellid:/" root by what lies on the desktop, with virtual folders opened by one
// level. A desktop with a real folder A and a virtual folder V that holds B and C gives A, B and C
// side by side, without V. False means that nothing was added and the caller has to add the roots
// itself.
bool CFilesFoldersTreeCtrl::addPlaces(std::int32_t index, const std::vector<P<vanto::IURI>>& roots,
                                      const wxTreeItemId& parent, bool update,
                                      std::int32_t& count) {
    if (roots.size() != 1 || roots.front()->toString() != vanto::String("shellid:/")) {
        return false;
    }
    vanto::IFileSystem& fileSystem = *m_fileSystems.at(static_cast<std::size_t>(index));
    wxTreeItemId previous;
    // Both loops share the previous item and the count, so entries from inside a virtual folder
    // continue the numbering of the desktop.
    const auto add = [&](vanto::IFileObjectCursor& cursor) {
        previous = update ? updateOrInsertItem(index, cursor, count, parent, previous)
                          : insertItem(index, cursor, count, parent, wxTreeItemId());
        ++count;
    };
    try {
        const P<vanto::IFileObjectCursor> desktop =
            fileSystem.createFolderContentsCursor(*roots.front(), vanto::String(vanto::null));
        while (desktop && desktop->next()) {
            if (!desktop->isFolder() || !desktop->mightContainNonVirtualItems()) {
                continue;
            }
            const P<vanto::IURI> uri = desktop->getUri();
            // An entry without a URI cannot be tested for being virtual and is shown as it is.
            if (!uri || !fileSystem.isVirtualUri(*uri)) {
                add(*desktop);
                continue;
            }
            const P<vanto::IFileObjectCursor> inner = desktop->createSubFolderCursor();
            while (inner && inner->next()) {
                if (inner->isFolder() && inner->mightContainNonVirtualItems()) {
                    add(*inner);
                }
            }
        }
    } catch (const vanto::CException& error) {
        zub_lang::logException(kLogComponent, vanto::String("Listing the desktop failed"), error);
    }
    // True even after a failed listing, so the caller does not add the desktop root as a
    // substitute.
    return true;
}

void CFilesFoldersTreeCtrl::setItemImages(const wxTreeItemId& item, std::int32_t index,
                                          vanto::IFileObject& object) {
    // Local folders carry no icon of their own here: they show the icon theme's folder.
    const auto iconOf = [&](bool open, std::int32_t defaultIndex) {
        if (const P<vanto::IURI> icon = object.getIconUri(open)) {
            return getIconImageIndex(index, icon.get(), defaultIndex);
        }
        const P<vanto::IURI> stock = vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(
            open ? kStockOpenFolder : kStockFolder);
        return getIconImageIndex(-1, stock.get(), defaultIndex);
    };
    // The open folder's icon serves the selected and expanded states, the closed one only the
    // normal state. Each has its own default image for when loading fails.
    const std::int32_t selected = iconOf(true, m_defaultSelectedImage);
    const std::int32_t normal = iconOf(false, m_defaultImage);
    SetItemImage(item, normal, wxTreeItemIcon_Normal);
    SetItemImage(item, selected, wxTreeItemIcon_Selected);
    SetItemImage(item, selected, wxTreeItemIcon_Expanded);
    SetItemImage(item, selected, wxTreeItemIcon_SelectedExpanded);
}

// An invalid parent makes the item the tree's root, an invalid previous item appends it, and a
// valid one places it right behind that sibling. The tree takes ownership of the item data.
wxTreeItemId CFilesFoldersTreeCtrl::insertItem(std::int32_t index, vanto::IFileObject& object,
                                               std::int32_t order, const wxTreeItemId& parent,
                                               const wxTreeItemId& previous) {
    const vanto::String name = object.getName();
    wxTreeItemId item;
    if (!parent.IsOk()) {
        item = AddRoot(wxutil::toWxString(name));
    } else if (!previous.IsOk()) {
        item = AppendItem(parent, wxutil::toWxString(name));
    } else {
        item = InsertItem(parent, previous, wxutil::toWxString(name));
    }
    setItemImages(item, index, object);
    const P<vanto::IURI> uri = object.getUri();
    auto* data = new CItemData(index, uri.get());
    // An object that cannot contain folders counts as already read, so fillIfNeeded never lists
    // it.
    data->childrenFetched = !object.mightContainFolders();
    data->order = order;
    data->name = name;
    const CItemData* parentData = parent.IsOk() ? itemData(parent) : nullptr;
    // Only a local folder below a local folder sorts by name. The same folder placed directly
    // under "shellid:/" keeps the order of the listing.
    data->sortByName =
        isFileScheme(uri.get()) && parentData != nullptr && isFileScheme(parentData->uri.get());
    SetItemData(item, data);
    SetItemHasChildren(item, object.mightContainFolders());
    if (m_checkBoxes) {
        showState(item, *data);
    }
    return item;
}

// Finds the child by the text of its URI and refreshes it in place, so its expanded state and its
// loaded children survive. An object that matches no child becomes a new item behind the previous
// one.
wxTreeItemId CFilesFoldersTreeCtrl::updateOrInsertItem(std::int32_t index,
                                                       vanto::IFileObject& object,
                                                       std::int32_t order,
                                                       const wxTreeItemId& parent,
                                                       const wxTreeItemId& previous) {
    const P<vanto::IURI> uri = object.getUri();
    const std::u16string text = uri ? uri->toString().toStdU16String() : std::u16string();
    for (const wxTreeItemId& child : childrenOf(parent)) {
        CItemData* data = itemData(child);
        // Children without data or without a URI can never match, so they are skipped before the
        // comparison.
        if (data == nullptr || !data->uri || data->uri->toString().toStdU16String() != text) {
            continue;
        }
        const vanto::String name = object.getName();
        SetItemText(child, wxutil::toWxString(name));
        setItemImages(child, index, object);
        if (!object.mightContainFolders()) {
            data->childrenFetched = true;
        }
        // The order follows the new listing, so a kept item can move when fillItem sorts.
        data->order = order;
        data->name = name;
        const CItemData* parentData = itemData(parent);
        data->sortByName =
            isFileScheme(uri.get()) && parentData != nullptr && isFileScheme(parentData->uri.get());
        SetItemHasChildren(child, object.mightContainFolders());
        data->seen = true;
        return child;
    }
    const wxTreeItemId item = insertItem(index, object, order, parent, previous);
    // New items need the mark too, or the sweep in fillItem would delete them at once.
    itemData(item)->seen = true;
    return item;
}

// Orders siblings in three groups: items without data, then items with a fixed order, then items
// sorted by name. Keeping the groups apart gives a consistent order even where both kinds share a
// parent.
int CFilesFoldersTreeCtrl::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) {
    const CItemData* a = itemData(first);
    const CItemData* b = itemData(second);
    if (a == nullptr) {
        return b != nullptr ? -1 : 0;
    }
    if (b == nullptr) {
        return 1;
    }
    if (a->sortByName && b->sortByName) {
        const std::int32_t natural =
            vanto::CNumericBasedStringComparer::instance().compare(a->name, b->name);
        if (natural != 0) {
            return natural;
        }
        // Names that differ only in case are different folders here: keep a fixed order.
        const std::u16string x = a->name.toStdU16String();
        const std::u16string y = b->name.toStdU16String();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a->sortByName) {
        return 1;
    }
    if (b->sortByName) {
        return -1;
    }
    return a->order < b->order ? -1 : (a->order == b->order ? 0 : 1);
}

// Maps an icon URI to a position in the image list, loading each icon once. If loading fails it
// tries a stock icon, then falls back to the caller's default; a null URI gives the default at
// once. A negative file-system index selects the process-wide factory.
std::int32_t CFilesFoldersTreeCtrl::getIconImageIndex(std::int32_t fileSystemIndex,
                                                      const vanto::IURI* iconUri,
                                                      std::int32_t defaultIndex) {
    if (iconUri == nullptr) {
        return defaultIndex;
    }
    // The key is the URI's text alone, so file systems that name the same icon URI share one
    // image.
    const std::u16string key = iconUri->toString().toStdU16String();
    if (const auto hit = m_iconCache.find(key); hit != m_iconCache.end()) {
        return hit->second;
    }
    vanto::IIconFactory* factory =
        fileSystemIndex < 0 ? vanto::globalObject<vanto::IIconFactory>().get()
                            : m_iconFactories.at(static_cast<std::size_t>(fileSystemIndex)).get();
    const std::int32_t side = wxutil::dpiScale(16);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Stores the image under the key of the requested icon even when it loads the stock icon. An
    // icon that failed once is therefore answered from the cache with its substitute and not
    // loaded again.
    const auto addImage = [&](const vanto::IURI& uri) -> std::int32_t {
        const P<vanto::IIcon> icon = factory->loadIcon(uri, 16, 16);
        if (!icon) {
            return -1;
        }
        const std::int32_t index = GetImageList()->Add(iconOnBackground(*icon, side, background));
        if (index >= 0) {
            m_iconCache[key] = index;
        }
        return index;
    };
    // No failure may leave this block, since a missing icon must not stop the tree from being
    // filled. Each handler only logs and falls through to the stock icon.
    try {
        const std::int32_t index = addImage(*iconUri);
        if (index >= 0) {
            return index;
        }
    } catch (const vanto::CException& error) {
        zub_lang::logException(kLogComponent, vanto::String("Making an icon failed"), error);
    } catch (const std::exception& error) {
        zub_lang::logException(kLogComponent, vanto::String("Making an icon failed"), error);
    } catch (...) {
        vanto::String message("Error in 'CFilesFoldersTreeCtrl::getIconImageIndex' (");
        message += iconUri->toString();
        message += ")";
        zub_lang::logError(kLogComponent, message);
    }
    try {
        const P<vanto::IURI> stock = vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(1);
        if (stock) {
            const std::int32_t index = addImage(*stock);
            if (index >= 0) {
                return index;
            }
        }
    } catch (const std::exception& error) {
        zub_lang::logException(kLogComponent, vanto::String("Making the stock icon failed"), error);
    }
    // The default is not cached, so the next request for this icon tries to load it again.
    return defaultIndex;
}

// Searches the file systems in the order of their nodes and returns the first hit, or an invalid
// item. The search reads folders on its way, so a call can add items to the tree.
wxTreeItemId CFilesFoldersTreeCtrl::findItem(const vanto::IURI& uri) {
    const P<vanto::IURI> target = toFolderUri(uri);
    for (std::size_t i = 0; i < m_topItems.size(); ++i) {
        const wxTreeItemId top = m_topItems[i];
        const CItemData* data = itemData(top);
        // Favorites are left out, so a hit is the folder's place in a real file system. The test
        // for a negative index must come before m_fileSystems is indexed.
        if (data == nullptr || isFavoritesIndex(data->fileSystemIndex) ||
            data->fileSystemIndex < 0) {
            continue;
        }
        if (!m_fileSystems[static_cast<std::size_t>(data->fileSystemIndex)]->isUriSupported(
                *target)) {
            continue;
        }
        const wxTreeItemId found = searchBelow(top, *target);
        if (found.IsOk()) {
            return found;
        }
    }
    return wxTreeItemId();
}

// Descends from the item to the target, loading only folders that can lead there. For
// "/home/u/docs/" it enters "/", "/home/" and "/home/u/", but leaves "/srv/" unread. An item
// without a URI says nothing about its position, so it is always searched.
wxTreeItemId CFilesFoldersTreeCtrl::searchBelow(const wxTreeItemId& item,
                                                const vanto::IURI& target) {
    const CItemData* data = itemData(item);
    const std::u16string targetPath = folderPathOf(target);
    if (data != nullptr && data->uri) {
        const std::u16string path = folderPathOf(*data->uri);
        // The desktop ("shellid:/") is not the file system's root ("file:///").
        if (path == targetPath && data->uri->isScheme(target.getScheme())) {
            return item;
        }
        // A "shellid" item may hold any local folder although the paths do not match, so for a
        // "file" target the prefix test is waived there.
        const bool inside =
            targetPath.starts_with(path) || (target.isScheme(vanto::String("file")) &&
                                             data->uri->isScheme(vanto::String("shellid")));
        if (!inside) {
            return wxTreeItemId();
        }
        // For these two schemes a fitting path is not enough to go deeper: the fragments have to
        // be equal as well.
        for (const char* scheme : {"wpd", "wmd"}) {
            if (data->uri->isScheme(vanto::String(scheme)) &&
                data->uri->getFragment().toStdU16String() !=
                    target.getFragment().toStdU16String()) {
                return wxTreeItemId();
            }
        }
    }
    // Comes after the tests above, so branches that cannot hold the target are not read.
    fillIfNeeded(item);
    // The deepest folder that holds the target is searched first, as the desktop reaches a
    // path (the home folder before the file system that holds it too); items without a path
    // come after the folders that hold it.
    std::vector<std::pair<std::size_t, wxTreeItemId>> children;
    for (const wxTreeItemId& child : childrenOf(item)) {
        const CItemData* const childData = itemData(child);
        // The length of the matching path ranks the children. For "/home/u/docs/", a child at
        // "/home/u/" scores 8 and one at "/" scores 1, so the home folder is searched first; a
        // child that does not hold the target scores 0.
        std::size_t holds = 0;
        if (childData != nullptr && childData->uri && isFileScheme(childData->uri.get())) {
            const std::u16string path = folderPathOf(*childData->uri);
            holds = targetPath.starts_with(path) ? path.size() : 0;
        }
        children.emplace_back(holds, child);
    }
    // A stable sort keeps children of equal rank in the order the tree shows them.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Children ranked 0 are still tried, since they may have no URI or another scheme; searchBelow
    // itself turns away those that do not fit.
    for (const auto& [holds, child] : children) {
        const wxTreeItemId found = searchBelow(child, target);
        if (found.IsOk()) {
            return found;
        }
    }
    return wxTreeItemId();
}

}  // namespace common::components::wx

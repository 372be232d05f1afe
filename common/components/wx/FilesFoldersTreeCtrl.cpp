/*
 * Shows the folders of several file systems in one tree and tells listeners which folder is
 * selected. Three parallel vectors hold the names, file systems and icon factories; each item's
 * data carries an index into them, so whatever changes their order must also rebuild the tree or
 * shift the indices. A selection change first sends listeners an empty folder and starts a timer;
 * when it fires, the file system, folder, check states and path are reported. Volume news can come
 * from other threads, so it passes through a locked bridge and pending events before the tree is
 * touched. Opening a node fills it, and an online file system is connected first.
 */
#include "common/components/wx/FilesFoldersTreeCtrl.h"

#include <algorithm>

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "common/components/wx/FolderLocation.h"
#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FavoritesFileSystem.h"
#include "vanto/gui/win32/WrappedWindow.h"
#include "vanto/win32/ShellNamespace.h"
#include "wxutil/DpiScale.h"
#include "wxutil/WxText.h"

namespace common::components::wx {

using vanto::P;

// Carries the old and the new URI to onRenameEvent in a later turn of the event loop.
wxDEFINE_EVENT(TW_EVT_TREE_RENAME_ITEM, CRenameItemCommandEvent);
// The two volume events carry no URI, because their handlers rebuild the whole tree whichever
// volume it was.
wxDEFINE_EVENT(TW_EVT_TREE_VOLUME_ADDED, wxCommandEvent);
wxDEFINE_EVENT(TW_EVT_TREE_VOLUME_REMOVED, wxCommandEvent);

wxIMPLEMENT_ABSTRACT_CLASS(CFilesFoldersTreeCtrl, wxTreeCtrl);

namespace {

// Stands for "no folder", so that callers and listeners get an object to ask instead of null.
P<vanto::IURI> emptyUri() {
    return vanto::newObject<vanto::CURI>();
}

// The folder that holds the item of the URI (a file, or a folder with or without its "/");
// null at the top of the path.
P<vanto::IURI> parentFolderUri(const vanto::IURI& uri) {
    // With the path "/a/b/" the last slash is dropped, the search then finds the slash after "a",
    // and the result is "/a/". The path "/a/b" gives the same.
    std::u16string path = uri.hasPath() ? uri.getPath().toStdU16String() : std::u16string();
    if (!path.empty() && path.back() == u'/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos) {
        // A path of "/" or an empty one has no slash left at this point, so there is no parent.
        return nullptr;
    }
    // The slash itself is kept, which makes the result a folder URI.
    path.resize(slash + 1);
    P<vanto::IURI> parent;
    // Scheme, host, port and user information are carried over so that the parent stays in the
    // same file system; the last two parts are left null.
    vanto::newURIFromParts(parent, uri.getScheme(), vanto::String::copyOf(path.c_str()),
                           uri.getHost(), uri.getPortText(), uri.getUserInfo(),
                           vanto::String(vanto::null), vanto::String(vanto::null));
    return parent;
}

}  // namespace

// Both URIs are cloned, since the event is handled after the call that posted it has returned and
// the caller may have changed or dropped its own.
CRenameItemCommandEvent::CRenameItemCommandEvent(const vanto::IURI& oldUri,
                                                 const vanto::IURI& newUri)
    : wxEvent(-1, TW_EVT_TREE_RENAME_ITEM), m_oldUri(oldUri.clone()), m_newUri(newUri.clone()) {}

// Runs on the reporting thread. The lock is held while the event is queued, so detach() cannot
// return while a report is still using the control.
void CFilesFoldersTreeCtrl::CFileSystemVolumeListenerBridge::onVolumeAdded(
    vanto::IFileSystem*, const vanto::IURI& volumeUri) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_control != nullptr) {
        m_control->queueVolumeAdded(volumeUri);
    }
}

// Keeps the same locking as onVolumeAdded: the pointer is tested and used under one lock.
void CFilesFoldersTreeCtrl::CFileSystemVolumeListenerBridge::onVolumeRemoved(
    vanto::IFileSystem*, const vanto::IURI& volumeUri) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_control != nullptr) {
        m_control->queueVolumeRemoved(volumeUri);
    }
}

// Waits for a report in progress; once it has returned, later reports find a null pointer and do
// nothing.
void CFilesFoldersTreeCtrl::CFileSystemVolumeListenerBridge::detach() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_control = nullptr;
}

// The root is hidden whatever style the caller passes, so its children appear as the top level.
// The rest of the code leaves the root out of paths and reports for the same reason.
CFilesFoldersTreeCtrl::CFilesFoldersTreeCtrl(wxWindow* parent, wxWindowID id,
                                             const P<vanto::gui::IBaseSkinProvider>& skinProvider,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             const wxValidator& validator, const wxString& name)
    : wxTreeCtrl(parent, id, pos, size,
                 style | wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS | wxTR_HIDE_ROOT, validator, name),
      m_selectionTimer(this, kSelectionTimerId),
      m_skinProvider(skinProvider),
      m_busyCursor(wxCURSOR_ARROWWAIT) {
    const int side = wxutil::dpiScale(16);
    // AssignImageList hands the list over to the control, which deletes it.
    AssignImageList(new wxImageList(side, side, true, 1));
    // Must exist before the first addFileSystem, which registers it with the file system.
    m_volumeBridge = vanto::newObject<CFileSystemVolumeListenerBridge>(this);

    Bind(TW_EVT_TREE_RENAME_ITEM, &CFilesFoldersTreeCtrl::onRenameEvent, this);
    Bind(wxEVT_RIGHT_DOWN, &CFilesFoldersTreeCtrl::onRightDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CFilesFoldersTreeCtrl::onLeftDoubleClick, this);
    Bind(wxEVT_TIMER, &CFilesFoldersTreeCtrl::onSelectionTimer, this, kSelectionTimerId);
    Bind(wxEVT_MENU, &CFilesFoldersTreeCtrl::onAddFavorite, this, kAddFavoriteId);
    Bind(wxEVT_MENU, &CFilesFoldersTreeCtrl::onRemoveFavorite, this, kRemoveFavoriteId);
    Bind(TW_EVT_TREE_VOLUME_ADDED, &CFilesFoldersTreeCtrl::handleVolumeAdded, this);
    Bind(TW_EVT_TREE_VOLUME_REMOVED, &CFilesFoldersTreeCtrl::handleVolumeRemoved, this);
    Bind(wxEVT_TREE_STATE_IMAGE_CLICK, &CFilesFoldersTreeCtrl::onStateImageClick, this);
    // The empty handlers do not call Skip(), so these events end here and do not travel on to the
    // parent windows.
    Bind(wxEVT_TREE_GET_INFO, [](wxTreeEvent&) {});
    Bind(wxEVT_TREE_ITEM_ACTIVATED, [](wxTreeEvent&) {});
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CFilesFoldersTreeCtrl::onItemExpanding, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSING, [](wxTreeEvent&) {});
    Bind(wxEVT_TREE_ITEM_COLLAPSED, [](wxTreeEvent&) {});
    Bind(wxEVT_TREE_SEL_CHANGED, &CFilesFoldersTreeCtrl::onSelectionChanged, this);
}

CFilesFoldersTreeCtrl::~CFilesFoldersTreeCtrl() {
    // Volume news may arrive from other threads at any time: the bridge lets go of the
    // control before anything of it is torn down.
    m_volumeBridge->detach();
    // Comes after the detaching: a file system that reports while it is being unregistered reaches
    // a bridge that no longer knows the control.
    unregisterVolumeBridge();
    m_selectionTimer.Stop();
    // The busy cursor belongs to the whole application and is counted. With the timer stopped
    // nobody else would end the one begun in onSelectionChanged.
    endSelectionBusy();
    // Deleting the items must not report selections to listeners that may be gone.
    Unbind(wxEVT_TREE_SEL_CHANGED, &CFilesFoldersTreeCtrl::onSelectionChanged, this);
    m_listeners.clear();
    DeleteAllItems();
    m_topItems.clear();
}

// One bridge serves all the file systems. The vector itself is left as it is, so clear() must call
// this before emptying it.
void CFilesFoldersTreeCtrl::unregisterVolumeBridge() {
    for (const P<vanto::IFileSystem>& fileSystem : m_fileSystems) {
        fileSystem->removeVolumeListener(m_volumeBridge.get());
    }
}

// The flag pairs one begin with one end, however many selection changes fell into the delay, and
// makes a second call harmless.
void CFilesFoldersTreeCtrl::endSelectionBusy() {
    if (m_selectionBusy) {
        m_selectionBusy = false;
        wxEndBusyCursor();
    }
}

// ----- owner operations

void CFilesFoldersTreeCtrl::addFileSystem(const vanto::String& name, vanto::IFileSystem* fileSystem,
                                          vanto::IIconFactory* iconFactory, bool atFront) {
    fileSystem->addVolumeListener(m_volumeBridge.get());
    // For an empty list the push at the back gives index 0 as well, so both branches then mean the
    // same.
    if (atFront && !m_fileSystems.empty()) {
        // Name, file system and icon factory must go in at the same position, since one index is
        // used for all three.
        m_rootNames.insert(m_rootNames.begin(), name);
        m_fileSystems.insert(m_fileSystems.begin(), P<vanto::IFileSystem>(fileSystem));
        m_iconFactories.insert(m_iconFactories.begin(), P<vanto::IIconFactory>(iconFactory));
    } else {
        m_rootNames.push_back(name);
        m_fileSystems.emplace_back(fileSystem);
        m_iconFactories.emplace_back(iconFactory);
    }
    // An insertion at the front raises the index of each file system behind it by one, so the
    // indices in the old items no longer fit and the items are made anew.
    DeleteAllItems();
    rebuildItems();
}

void CFilesFoldersTreeCtrl::removeFileSystem(vanto::IFileSystem* fileSystem,
                                             vanto::IIconFactory* iconFactory) {
    const auto found = std::find_if(
        m_fileSystems.begin(), m_fileSystems.end(),
        [fileSystem](const P<vanto::IFileSystem>& shown) { return shown.get() == fileSystem; });
    // An unknown file system is ignored, without an error.
    if (found == m_fileSystems.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(found - m_fileSystems.begin());
    // Checked before anything is changed, so that the exception leaves the tree and the vectors as
    // they were.
    if (m_iconFactories[index].get() != iconFactory) {
        throw vanto::CError(vanto::String("icon factory is invalid for this filesystem"));
    }
    fileSystem->removeVolumeListener(m_volumeBridge.get());
    // Must be worked out before the vectors shrink. It is true when more than one file system is
    // shown and each has a top node of its own, for example three file systems with three top
    // items.
    const bool grouped = m_topItems.size() == m_fileSystems.size() && m_fileSystems.size() > 1;
    m_rootNames.erase(m_rootNames.begin() + static_cast<std::ptrdiff_t>(index));
    m_fileSystems.erase(m_fileSystems.begin() + static_cast<std::ptrdiff_t>(index));
    m_iconFactories.erase(m_iconFactories.begin() + static_cast<std::ptrdiff_t>(index));
    const auto removed = static_cast<std::int32_t>(index);
    // The favourites' position follows the gap: with favourites at 2, removing index 0 moves them
    // to 1, and removing index 2 itself sets -1.
    if (m_favoritesIndex == removed) {
        m_favoritesIndex = -1;
    } else if (m_favoritesIndex > removed) {
        --m_favoritesIndex;
    }
    // Going from three grouped file systems to two deletes one node below. Going from two to one
    // comes in here unless roots are always grouped.
    if (!grouped || (m_fileSystems.size() == 1 && !m_alwaysGroupRoots)) {
        // The file system's roots were the tree itself, or the one left loses its node: the
        // tree is laid out anew, the selection kept when it is still there.
        P<vanto::IURI> selected;
        // The reference is taken before DeleteAllItems, because item data is deleted together with
        // its item.
        if (const CItemData* data = itemData(GetSelection()); data && data->uri) {
            selected = data->uri;
        }
        DeleteAllItems();
        if (!m_fileSystems.empty()) {
            rebuildItems();
            if (selected) {
                selectUri(selected.get());
            }
        }
        return;
    }
    // Only the file system's node goes; the items of the others keep their state.
    const wxTreeItemId node = m_topItems[index];
    m_topItems.erase(m_topItems.begin() + static_cast<std::ptrdiff_t>(index));
    // The parent is asked for first, since the node's id is no longer valid after Delete.
    const wxTreeItemId holder = GetItemParent(node);
    Delete(node);
    // The "Online" node goes with its last file system.
    if (const CItemData* holderData = itemData(holder);
        holder != GetRootItem() && holderData != nullptr && holderData->fileSystemIndex < 0 &&
        GetChildrenCount(holder, false) == 0) {
        Delete(holder);
    }
    // Done last, when the removed file system's own items are gone and cannot be mistaken for
    // those of its successor.
    shiftFileSystemIndices(GetRootItem(), removed);
}

// Walks the whole subtree. With 1 removed, items of file system 2 become 1, while those with 0 or
// -1 keep their index.
void CFilesFoldersTreeCtrl::shiftFileSystemIndices(const wxTreeItemId& item, std::int32_t removed) {
    if (!item.IsOk()) {
        return;
    }
    if (CItemData* data = itemData(item); data && data->fileSystemIndex > removed) {
        --data->fileSystemIndex;
        // In an item without a URI the order counts file systems, so it closes the gap too. The
        // order of an item with a URI is its place among its siblings and stays.
        if (data->uri == nullptr && data->order > removed) {
            --data->order;
        }
    }
    for (const wxTreeItemId& child : childrenOf(item)) {
        shiftFileSystemIndices(child, removed);
    }
}

void CFilesFoldersTreeCtrl::clear() {
    // Needs m_fileSystems still filled, so it comes before the vectors are cleared.
    unregisterVolumeBridge();
    DeleteAllItems();
    m_topItems.clear();
    m_rootNames.clear();
    m_fileSystems.clear();
    m_iconFactories.clear();
    // The loop runs over a copy, so a listener may add or remove listeners from inside the call
    // without upsetting the iteration. The other notification loops do the same.
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        listener->setFileSystem(nullptr, nullptr);
    }
}

// Uses the present file systems and settings. Callers that want to keep the selection must
// remember it first, as setShowHidden does.
void CFilesFoldersTreeCtrl::rebuild() {
    DeleteAllItems();
    rebuildItems();
}

void CFilesFoldersTreeCtrl::setShowHidden(bool show) {
    if (show == m_showHidden) {
        return;
    }
    m_showHidden = show;
    // Read before the items are deleted, and with virtual locations included, so that a selected
    // virtual folder can be found again too.
    const P<vanto::IURI> selected = getSelectedUri(true);
    rebuild();
    if (selected) {
        expandUri(selected.get());
        selectUri(selected.get());
    }
}

void CFilesFoldersTreeCtrl::setFavorites(const vanto::String& name,
                                         const P<vanto::IValueStore>& store) {
    // The old favourites go first, so that the list built below holds just the other file systems
    // and the favourites never refer to an earlier set of themselves.
    removeFavorites();
    P<vanto::IArray> fileSystems;
    vanto::newArray(fileSystems);
    for (const P<vanto::IFileSystem>& fileSystem : m_fileSystems) {
        fileSystems->add(fileSystem.get());
    }
    m_favorites = vanto::newObject<vanto::CFavoritesFileSystem>(*fileSystems, store);
    // addFileSystem builds the items before it returns, so the index must already name the front
    // position.
    m_favoritesIndex = 0;
    addFileSystem(name, m_favorites.get(), vanto::globalObject<vanto::IIconFactory>().get(), true);
}

void CFilesFoldersTreeCtrl::removeFavorites() {
    if (m_favorites) {
        // Passes the same global icon factory that setFavorites registered, because
        // removeFileSystem raises an error for a different one.
        removeFileSystem(m_favorites.get(), vanto::globalObject<vanto::IIconFactory>().get());
        m_favorites = nullptr;
    }
    m_favoritesIndex = -1;
}

// Returns false for null and for a URI without an item. A successful call may change the
// selection, and listeners then hear of the folder through onSelectionChanged and the timer, not
// before this returns.
bool CFilesFoldersTreeCtrl::selectUri(const vanto::IURI* uri) {
    if (uri == nullptr) {
        return false;
    }
    const wxTreeItemId item = findItem(*uri);
    if (!item.IsOk()) {
        return false;
    }
    SelectItem(item);
    return true;
}

// True means that the item was found, not that it is open: the expansion still passes through
// onItemExpanding, which can veto it for an unconnected file system.
bool CFilesFoldersTreeCtrl::expandUri(const vanto::IURI* uri) {
    if (uri == nullptr) {
        return false;
    }
    const wxTreeItemId item = findItem(*uri);
    if (!item.IsOk()) {
        return false;
    }
    Expand(item);
    return true;
}

// Takes the first child of the root that does not belong to the favourites, and leaves the
// selection alone when there is none.
void CFilesFoldersTreeCtrl::selectDefault() {
    for (const wxTreeItemId& child : childrenOf(GetRootItem())) {
        const CItemData* data = itemData(child);
        if (data != nullptr && !isFavoritesIndex(data->fileSystemIndex)) {
            Expand(child);
            SelectItem(child);
            return;
        }
    }
}

P<vanto::IURI> CFilesFoldersTreeCtrl::getSelectedUri(bool includeVirtual) {
    const wxTreeItemId selected = GetSelection();
    const CItemData* data = selected.IsOk() ? itemData(selected) : nullptr;
    // Nothing selected and a node without a URI both give an empty URI, so callers never get null.
    if (data == nullptr || !data->uri) {
        return emptyUri();
    }
    P<vanto::IURI> uri = data->uri;
    if (uri->isScheme(vanto::String("shellid"))) {
        try {
            uri = vanto::win32::toFileUri(*uri);
        } catch (const vanto::CException&) {
            // An item without a path (Computer) keeps its shell URI.
        }
    }
    // Asks with the item's own URI and not the converted one, since that is the form its file
    // system gave the item.
    if (!includeVirtual && data->fileSystemIndex >= 0 &&
        m_fileSystems[static_cast<std::size_t>(data->fileSystemIndex)]->isVirtualUri(*data->uri)) {
        return emptyUri();
    }
    return uri;
}

// The pointer is not owned, and the order of adding is the order of the calls. A listener must be
// removed before it is destroyed.
void CFilesFoldersTreeCtrl::addListener(IFilesFoldersTreeCtrlListener* listener) {
    m_listeners.push_back(listener);
}

void CFilesFoldersTreeCtrl::removeListener(IFilesFoldersTreeCtrlListener* listener) {
    // An unknown listener is ignored, and one added twice loses a single registration per call.
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end()) {
        m_listeners.erase(it);
    }
}

// The cast relies on items being created with CItemData and nothing else. The pointer belongs to
// the item and is void once that is deleted.
CFilesFoldersTreeCtrl::CItemData* CFilesFoldersTreeCtrl::itemData(const wxTreeItemId& item) const {
    if (!item.IsOk()) {
        return nullptr;
    }
    return static_cast<CItemData*>(GetItemData(item));
}

// ----- expanding, selection and its report

void CFilesFoldersTreeCtrl::onItemExpanding(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    const CItemData* data = itemData(item);
    if (data == nullptr) {
        return;
    }
    if (!isConnected(data->fileSystemIndex)) {
        // Opened only once connected: connecting fills and opens the node.
        event.Veto();
        connectItem(item, true);
        return;
    }
    // Children are fetched when a node is opened, which keeps large folders out of memory until
    // someone looks into them.
    fillIfNeeded(item);
}

void CFilesFoldersTreeCtrl::connectItem(const wxTreeItemId& item, bool expand) {
    CItemData* data = itemData(item);
    // An invalid item or an already connected file system ends here, so both expanding and
    // double-clicking may call this freely.
    if (data == nullptr || isConnected(data->fileSystemIndex)) {
        return;
    }
    const std::int32_t index = data->fileSystemIndex;
    std::int32_t result = vanto::IRemoteFileSystem::kFailed;
    try {
        // Lives in the try block, so the wait cursor is gone before the message box below appears.
        const wxBusyCursor busy(&m_busyCursor);
        const P<vanto::gui::win32::CWrappedWindow> parent =
            vanto::gui::win32::newWrappedWindow(wxGetTopLevelParent(this));
        result = remoteFileSystem(index)->connect(parent.get());
    } catch (const vanto::CException&) {
        wxString caption;
        wxutil::lookupWxText(
            caption,
            vanto::String("common.components.wx.CFilesFoldersTreeCtrl.connectFileSystem.caption"),
            vanto::String("Connection failed"));
        wxString message;
        wxutil::lookupWxText(
            message,
            vanto::String("common.components.wx.CFilesFoldersTreeCtrl.connectFileSystem.message"),
            vanto::String("The remote filesystem could not establish a connection to "
                          "'%REMOTEFILESYSTEM%'.\nPlease try again or contact the support of "
                          "your supplier."));
        // Replaced after the lookup, so that a translation can put the name wherever its sentence
        // needs it.
        message.Replace("%REMOTEFILESYSTEM%",
                        wxutil::toWxString(m_rootNames[static_cast<std::size_t>(index)]));
        wxMessageDialog(this, message, caption, wxOK | wxICON_ERROR).ShowModal();
        return;
    }
    // A connection that was not made but raised no exception ends quietly; the message box is for
    // exceptions.
    if (result != vanto::IRemoteFileSystem::kConnected) {
        return;
    }
    // Children from an earlier state are dropped and the flag is cleared, so that filling starts
    // from an empty node.
    DeleteChildren(item);
    data->childrenFetched = false;
    fillItem(item, false);
    // Expand comes back through onItemExpanding, which now finds the file system connected and
    // lets the node open. An empty file system is not expanded.
    if (expand && ItemHasChildren(item)) {
        Expand(item);
    }
}

void CFilesFoldersTreeCtrl::onLeftDoubleClick(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (!item.IsOk()) {
        // A double-click beside the items is passed on to the default handling.
        event.Skip();
        return;
    }
    SelectItem(item);
    const CItemData* data = itemData(item);
    if (data != nullptr && !isConnected(data->fileSystemIndex)) {
        connectItem(item, true);
    }
    // Opens a closed folder but does not close an open one. Nodes without a URI are left to
    // connectItem above.
    if (data != nullptr && data->uri && data->uri->isFolder() && !IsExpanded(item)) {
        Expand(item);
    }
}

void CFilesFoldersTreeCtrl::onSelectionChanged(wxTreeEvent& event) {
    // Listeners let go of the old folder at once, while the new one follows after the delay. Three
    // quick key presses give three empty reports, but only the last restart of the timer leads to
    // a folder report.
    const P<vanto::IURI> none = emptyUri();
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        listener->onFolderSelected(none);
    }
    m_selectionTimer.Stop();
    m_lastChangedItem = event.GetItem();
    m_selectionTimer.StartOnce(kSelectionDelayMs);
    // When someone else already shows a busy cursor none is begun here, and the flag stays false
    // so that none is ended either.
    if (!m_selectionBusy && !wxIsBusy()) {
        m_selectionBusy = true;
        wxBeginBusyCursor(&m_busyCursor);
    }
}

void CFilesFoldersTreeCtrl::onSelectionTimer(wxTimerEvent&) {
    endSelectionBusy();
    // The selection is read again now instead of being taken from the event, since the tree may
    // have been rebuilt during the delay.
    const wxTreeItemId selected = GetSelection();
    if (selected.IsOk()) {
        reportSelection(selected);
    }
}

void CFilesFoldersTreeCtrl::reportSelection(const wxTreeItemId& item) {
    CItemData* data = itemData(item);
    // A node that groups file systems has a negative index and no folder of its own to report.
    if (data == nullptr || data->fileSystemIndex < 0) {
        return;
    }
    if (!isConnected(data->fileSystemIndex)) {
        // Nothing to show before the user opens the online file system.
        return;
    }
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    if (!data->uri) {
        // ItemHasChildren can be true just for the expand button, so the direct children are
        // counted as well.
        if (!ItemHasChildren(item) || GetChildrenCount(item, false) == 0) {
            for (IFilesFoldersTreeCtrlListener* listener : listeners) {
                listener->onFolderSelected(emptyUri());
            }
        } else {
            wxTreeItemIdValue cookie;
            // Passes the selection on to the first child. That raises a new selection change, and
            // the timer then reports the child.
            SelectItem(GetFirstChild(item, cookie));
        }
        return;
    }
    const auto index = static_cast<std::size_t>(data->fileSystemIndex);
    const P<vanto::IURI> folder = toFolderUri(*data->uri);
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        // Each listener gets the file system before the folder, because the folder's URI is to be
        // read in that file system.
        listener->setFileSystem(m_fileSystems[index], m_iconFactories[index]);
        listener->onFolderSelected(folder);
    }
    // State 1 is checked. The entries of a checked folder are recorded before the states are sent
    // out below, which depend on that record.
    if (data->checkState == 1) {
        recordAllEntries(*data);
    }
    notifySelectionStates(item, *data);
    const P<vanto::IArray> path = selectionPath(item);
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        listener->onSelectionPathChanged(path);
    }
}

P<vanto::IArray> CFilesFoldersTreeCtrl::selectionPath(const wxTreeItemId& item) {
    P<vanto::IArray> path;
    vanto::newArray(path);
    const wxTreeItemId root = GetRootItem();
    // Climbs from the item to the hidden root, which is left out. Inserting at the front turns the
    // order round: for C in B in A the array grows from C to B, C and then A, B, C.
    for (wxTreeItemId level = item; level.IsOk() && level != root; level = GetItemParent(level)) {
        const CItemData* data = itemData(level);
        // A level with a negative index gets a null file system and icon factory, and one without
        // a URI gets an empty URI.
        const std::int32_t index = data != nullptr ? data->fileSystemIndex : -1;
        P<vanto::IFileSystem> fileSystem;
        P<vanto::IIconFactory> factory;
        if (index >= 0) {
            fileSystem = m_fileSystems[static_cast<std::size_t>(index)];
            factory = m_iconFactories[static_cast<std::size_t>(index)];
        }
        const P<vanto::IURI> uri = data != nullptr && data->uri ? data->uri : emptyUri();
        path->insert(0,
                     vanto::newObject<CQuickFileSystemNavigatorItem>(
                         wxutil::fromWxString(GetItemText(level)), fileSystem, factory, uri.get())
                         .get());
    }
    return path;
}

// ----- favourites

void CFilesFoldersTreeCtrl::onRightDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (!item.IsOk()) {
        return;
    }
    // The menu commands work on the selection, so the item under the mouse must be selected before
    // the menu opens.
    SelectItem(item);
    const CItemData* data = itemData(item);
    const P<vanto::IURI> uri = data != nullptr ? data->uri : nullptr;
    bool allowed = true;
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        // The call stands on the left of the "and", so each listener is asked even after another
        // has refused.
        allowed =
            listener->canShowTreeContextMenu(event.GetX(), event.GetY(), uri.get()) && allowed;
    }
    if (!allowed || !m_favorites || !uri || !uri->isFolder()) {
        return;
    }
    wxMenu menu;
    wxString text;
    // A folder the favourites do not know can be added. One they know can be removed, but only
    // from its item in the favourites.
    if (!m_favorites->isUriSupported(*uri)) {
        wxutil::lookupWxText(
            text, vanto::String("common.components.wx.CFilesFoldersTreeCtrl.AddToFavorites"),
            vanto::String("Add to favorites"));
        menu.Append(kAddFavoriteId, text);
    } else if (data->fileSystemIndex == m_favoritesIndex) {
        wxutil::lookupWxText(
            text, vanto::String("common.components.wx.CFilesFoldersTreeCtrl.RemoveFromFavorites"),
            vanto::String("Remove from favorites"));
        menu.Append(kRemoveFavoriteId, text);
    }
    PopupMenu(&menu, event.GetPosition());
}

void CFilesFoldersTreeCtrl::onAddFavorite(wxCommandEvent&) {
    const wxTreeItemId selected = GetSelection();
    const CItemData* data = itemData(selected);
    if (data == nullptr || !data->uri || data->fileSystemIndex < 0 || !m_favorites ||
        m_favoritesIndex < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(data->fileSystemIndex);
    const P<vanto::IFileObject> object = m_fileSystems[index]->createFileObject(*data->uri);
    if (!object) {
        return;
    }
    const wxString message = wxutil::toWxString(vanto::lookupText(
        vanto::String("common.CFilesFoldersTreeCtrl.Name.Title"), vanto::String("Name:")));
    const wxString caption = wxutil::toWxString(
        vanto::lookupText(vanto::String("common.CFilesFoldersTreeCtrl.Name.Caption"),
                          vanto::String("Insert Folder Name")));
    const wxString answer =
        wxGetTextFromUser(message, caption, wxutil::toWxString(object->getName()), this);
    // Cancel and an empty name both come back as an empty string, and both end the command.
    if (answer.empty()) {
        return;
    }
    P<vanto::IURI> iconUri;
    // A favourite from other than local schemes gets the icon of the file system it comes from;
    // for "file" and "shellid" the icon URI stays null.
    if (!data->uri->isScheme(vanto::String("file")) &&
        !data->uri->isScheme(vanto::String("shellid"))) {
        iconUri = m_fileSystems[index]->getIconUri();
    }
    const P<vanto::IFileObject> favorite =
        m_favorites->addFavorite(object, wxutil::fromWxString(answer), iconUri, nullptr);
    if (!favorite) {
        return;
    }
    const wxTreeItemId node = m_topItems[static_cast<std::size_t>(m_favoritesIndex)];
    // The one item is added without a rebuild, so the rest of the tree keeps its open nodes;
    // sorting then gives it its place.
    insertItem(m_favoritesIndex, *favorite, 0, node, wxTreeItemId());
    SortChildren(node);
    Expand(node);
}

void CFilesFoldersTreeCtrl::onRemoveFavorite(wxCommandEvent&) {
    const CItemData* data = itemData(GetSelection());
    if (data == nullptr || !data->uri || !m_favorites || m_favoritesIndex < 0) {
        return;
    }
    // Holds the URI beyond the deletion of the item, whose data would otherwise take the last
    // reference of the tree with it.
    const P<vanto::IURI> uri = data->uri;
    m_favorites->removeFavorite(*uri);
    const wxTreeItemId node = m_topItems[static_cast<std::size_t>(m_favoritesIndex)];
    const std::u16string text = uri->toString().toStdU16String();
    for (const wxTreeItemId& child : childrenOf(node)) {
        const CItemData* childData = itemData(child);
        // Compared as text, since two URI objects can name the same favourite. The first match is
        // deleted and the search ends.
        if (childData != nullptr && childData->uri &&
            childData->uri->toString().toStdU16String() == text) {
            Delete(child);
            return;
        }
    }
}

// ----- the file list's and the breadcrumb's news

void CFilesFoldersTreeCtrl::onFolderOpened(P<vanto::IURI> folder) {
    // Selecting the folder here makes the tree report it in turn, and that report is what brings
    // the followers to the new folder.
    if (folder) {
        selectUri(folder.get());
    }
}

void CFilesFoldersTreeCtrl::onItemSelected(std::int32_t state, P<vanto::IURI> item) {
    if (!m_checkBoxes || !item) {
        return;
    }
    if (state == 1) {
        checkEntry(*item);
    } else {
        // State 0 passes true and state 2, undetermined, passes false.
        uncheckEntry(*item, state == 0);
    }
}

void CFilesFoldersTreeCtrl::onFolderCreated(P<vanto::IURI> folder) {
    if (!folder) {
        return;
    }
    const P<vanto::IURI> folderForm = toFolderUri(*folder);
    const P<vanto::IURI> container = parentFolderUri(*folder);
    if (!container) {
        return;
    }
    const wxTreeItemId parent = findItem(*container);
    CItemData* data = itemData(parent);
    // A parent whose children were not fetched yet needs no item now; the new folder comes with
    // the others when it is opened.
    if (data == nullptr || !data->childrenFetched || data->fileSystemIndex < 0) {
        return;
    }
    P<vanto::IFileObject> object;
    try {
        object = m_fileSystems[static_cast<std::size_t>(data->fileSystemIndex)]->createFileObject(
            *folder);
    } catch (const vanto::CException&) {
        return;
    }
    if (!object) {
        return;
    }
    // Puts the new folder behind its siblings: with four children it gets order 4.
    const auto order = static_cast<std::int32_t>(GetChildrenCount(parent, false));
    const wxTreeItemId item =
        insertItem(data->fileSystemIndex, *object, order, parent, wxTreeItemId());
    CItemData* created = itemData(item);
    // The item gets the folder form of the URI with its closing slash, whichever form the file
    // list reported.
    created->uri = folderForm;
    created->childrenFetched = false;
    created->sortByName = false;
    // A parent that was empty until now needs its expand button.
    SetItemHasChildren(parent, true);
}

void CFilesFoldersTreeCtrl::onItemRenamed(P<vanto::IURI> oldUri, P<vanto::IURI> newUri) {
    if (!oldUri || !newUri) {
        return;
    }
    const P<vanto::IURI> container = parentFolderUri(*oldUri);
    if (!container) {
        return;
    }
    const wxTreeItemId parent = findItem(*container);
    const CItemData* data = itemData(parent);
    // Where the children were never fetched there is no item to rename, and a later fetch reads
    // the new name.
    if (data == nullptr || !data->childrenFetched) {
        return;
    }
    // Posted instead of handled here, so the tree changes after the file list has finished its own
    // notification.
    CRenameItemCommandEvent event(*oldUri, *newUri);
    AddPendingEvent(event);
}

void CFilesFoldersTreeCtrl::onFileActivated(P<vanto::IURI>) {}

// The tree has no objection; the list's menu shows only when all its listeners agree.
bool CFilesFoldersTreeCtrl::canShowContextMenu(std::int32_t, std::int32_t, P<vanto::IArray>) {
    return true;
}

void CFilesFoldersTreeCtrl::onRenameEvent(CRenameItemCommandEvent& event) {
    // Looked up by the old URI now, because the tree may have changed since the event was posted.
    // Without an item nothing happens.
    const wxTreeItemId item = findItem(*event.getOldUri());
    CItemData* data = itemData(item);
    if (data == nullptr || data->fileSystemIndex < 0) {
        return;
    }
    // The children's URIs still run through the old name, such as "/a/old/x/", so they are dropped
    // and fetched again under the new one.
    DeleteChildren(item);
    const P<vanto::IURI> newUri = toFolderUri(*event.getNewUri());
    P<vanto::IFileObject> object;
    try {
        object = m_fileSystems[static_cast<std::size_t>(data->fileSystemIndex)]->createFileObject(
            *newUri);
    } catch (const vanto::CException&) {
        // Without an object the item still takes the new URI but keeps its old text.
        object = nullptr;
    }
    data->childrenFetched = false;
    // Kept before it is overwritten, since the parent's check record below is searched for it.
    const P<vanto::IURI> oldUri = data->uri;
    data->uri = newUri;
    if (object) {
        data->name = object->getName();
        SetItemText(item, wxutil::toWxString(data->name));
    }
    fillIfNeeded(item);
    Expand(item);
    if (data->checkState != 0) {
        if (CItemData* parentData = itemData(GetItemParent(item)); parentData && oldUri) {
            // The record may hold the URI in the item's form or as the list reported it, so both
            // are tried. The new URI is added only when an old one was there.
            if (parentData->removeUri(*oldUri) || parentData->removeUri(*event.getOldUri())) {
                parentData->addUri(*newUri);
            }
        }
    }
}

void CFilesFoldersTreeCtrl::onNavigate(const P<vanto::IFileSystem>&, const P<vanto::IIconFactory>&,
                                       const P<vanto::IURI>& uri) {
    // The URI alone finds the item, so the file system and icon factory passed along are not
    // needed.
    if (uri) {
        selectUri(uri.get());
    }
}

// ----- volumes

void CFilesFoldersTreeCtrl::queueVolumeAdded(const vanto::IURI&) {
    // May run on a foreign thread and therefore touches no item; AddPendingEvent can be called
    // from there and wakes the GUI thread.
    wxCommandEvent event(TW_EVT_TREE_VOLUME_ADDED, 0);
    AddPendingEvent(event);
}

void CFilesFoldersTreeCtrl::queueVolumeRemoved(const vanto::IURI&) {
    wxCommandEvent event(TW_EVT_TREE_VOLUME_REMOVED, 0);
    AddPendingEvent(event);
}

void CFilesFoldersTreeCtrl::handleVolumeAdded(wxCommandEvent&) {
    P<vanto::IURI> kept;
    const CItemData* data = itemData(GetSelection());
    if (data != nullptr && data->uri && data->fileSystemIndex >= 0) {
        try {
            // The selection is kept only when its file system can still make an object for it;
            // null and an exception both mean that the folder is gone.
            if (m_fileSystems[static_cast<std::size_t>(data->fileSystemIndex)]->createFileObject(
                    *data->uri)) {
                kept = data->uri;
            }
        } catch (const vanto::CException&) {
            // The selected folder went with the volume.
        }
    }
    wxBusyCursor busy(&m_busyCursor);
    // Hides the intermediate states of the rebuild until the matching Thaw.
    Freeze();
    DeleteAllItems();
    rebuildItems();
    if (kept) {
        selectUri(kept.get());
    }
    Thaw();
}

void CFilesFoldersTreeCtrl::handleVolumeRemoved(wxCommandEvent& event) {
    // Rebuilds first, then tells the listeners to let go of their file system. If the selected
    // folder survived, the timer started by selecting it again fires later and gives them the file
    // system and folder back.
    handleVolumeAdded(event);
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        listener->setFileSystem(nullptr, nullptr);
    }
}

}  // namespace common::components::wx

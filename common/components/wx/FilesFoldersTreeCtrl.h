#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/imaglist.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "common/components/wx/FilesFoldersListeners.h"
#include "common/components/wx/QuickFileSystemNavigatorItem.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/RemoteFileSystem.h"

namespace vanto {
class CFavoritesFileSystem;
class IValueStore;
}  // namespace vanto

namespace vanto::gui {
class IBaseSkinProvider;
}

namespace common::components::wx {

class CFilesFoldersTreeCtrl;

// Posted by the tree to itself when the file list renamed a folder, so the tree renames the
// folder's item once the list has finished its own work.
class CRenameItemCommandEvent : public wxEvent {
public:
    CRenameItemCommandEvent(const vanto::IURI& oldUri, const vanto::IURI& newUri);
    wxEvent* Clone() const override { return new CRenameItemCommandEvent(*this); }
    const vanto::P<vanto::IURI>& getOldUri() const { return m_oldUri; }
    const vanto::P<vanto::IURI>& getNewUri() const { return m_newUri; }

private:
    vanto::P<vanto::IURI> m_oldUri;
    vanto::P<vanto::IURI> m_newUri;
};

wxDECLARE_EVENT(TW_EVT_TREE_RENAME_ITEM, CRenameItemCommandEvent);
wxDECLARE_EVENT(TW_EVT_TREE_VOLUME_ADDED, wxCommandEvent);
wxDECLARE_EVENT(TW_EVT_TREE_VOLUME_REMOVED, wxCommandEvent);

// The folder tree of the file and folder dialog and of the backup source selection. It shows
// any number of framework file systems as roots (one node per file system when there are
// several), fills folders only when they are first needed, rebuilds itself when volumes come
// and go, keeps the user's favourites, and reports the selected folder to its listeners (the
// file list, the breadcrumb, the dialog) 400 ms after the selection settles. In check-box mode
// every folder shows a tri-state check box, kept consistent with the checks of the file list.
//
// The file systems and icon factories are held by reference; listeners are not owned and
// remove themselves before they go. GUI thread only, except queueVolumeAdded and
// queueVolumeRemoved, which any thread may call. Framework errors of the file systems while a
// folder is listed or an icon made are logged; removeFileSystem raises vanto::CError for a
// file system shown with another icon factory.
class CFilesFoldersTreeCtrl : public wxTreeCtrl,
                              public IFilesFoldersListCtrlListener,
                              public IQuickFileSystemNavigatorPanelListener {
    wxDECLARE_ABSTRACT_CLASS(CFilesFoldersTreeCtrl);

public:
    // Timer and context-menu ids.
    static constexpr int kAddFavoriteId = 7010;
    static constexpr int kRemoveFavoriteId = 7011;
    static constexpr int kSelectionTimerId = 7012;
    // How long a selection has to stay before it is reported: keyboard navigation through the
    // tree does not load every folder it passes.
    static constexpr int kSelectionDelayMs = 400;

    // What each item of the tree carries; owned by the tree control.
    class CItemData : public wxTreeItemData {
    public:
        CItemData(std::int32_t fileSystemIndex, const vanto::IURI* uri);

        std::int32_t fileSystemIndex;
        // The folder; null for file-system nodes and the hidden root.
        vanto::P<vanto::IURI> uri;
        // The checked or partly checked entries of the folder (check-box mode).
        std::vector<vanto::P<vanto::IURI>> checkedEntries;
        bool childrenFetched = false;
        vanto::String name;
        bool sortByName = true;
        std::int32_t order = -1;
        bool seen = false;
        // 0 unchecked, 1 checked, 2 partly checked.
        std::int32_t checkState = 0;

        // Adds the URI unless one with the same text is there.
        void addUri(const vanto::IURI& entry);
        // Removes the first URI with the same text; false when there is none.
        bool removeUri(const vanto::IURI& entry);
        bool hasUri(const vanto::IURI& entry) const;
    };

    // The control's volume listener: posts the file systems' volume news to the control. It
    // is detached before the control goes, so that news arriving from another thread meanwhile
    // reach nothing.
    class CFileSystemVolumeListenerBridge : public vanto::CObject,
                                            public vanto::IFileSystemVolumeListener {
    public:
        explicit CFileSystemVolumeListenerBridge(CFilesFoldersTreeCtrl* control)
            : m_control(control) {}
        void onVolumeAdded(vanto::IFileSystem* fileSystem, const vanto::IURI& volumeUri) override;
        void onVolumeRemoved(vanto::IFileSystem* fileSystem, const vanto::IURI& volumeUri) override;
        // After this no news reaches the control; waits for news being passed on now.
        void detach();

    private:
        std::mutex m_lock;
        CFilesFoldersTreeCtrl* m_control;
    };

    CFilesFoldersTreeCtrl(wxWindow* parent, wxWindowID id,
                          const vanto::P<vanto::gui::IBaseSkinProvider>& skinProvider,
                          const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0,
                          const wxValidator& validator = wxDefaultValidator,
                          const wxString& name = wxTreeCtrlNameStr);
    ~CFilesFoldersTreeCtrl() override;

    void addFileSystem(const vanto::String& name, vanto::IFileSystem* fileSystem,
                       vanto::IIconFactory* iconFactory, bool atFront = false);
    // Takes the file system's items out of the tree; the other file systems' items stay.
    void removeFileSystem(vanto::IFileSystem* fileSystem, vanto::IIconFactory* iconFactory);
    void clear();
    void rebuild();
    void setFavorites(const vanto::String& name, const vanto::P<vanto::IValueStore>& store);
    void removeFavorites();
    void setAlwaysGroupRoots(bool group) { m_alwaysGroupRoots = group; }
    // Folders whose names start with "." are left out unless shown; a change fills the tree
    // again and keeps the selected folder selected.
    void setShowHidden(bool show);
    bool getShowHidden() const { return m_showHidden; }
    bool selectUri(const vanto::IURI* uri);
    bool expandUri(const vanto::IURI* uri);
    void selectDefault();
    vanto::P<vanto::IURI> getSelectedUri(bool includeVirtual);
    void addListener(IFilesFoldersTreeCtrlListener* listener);
    void removeListener(IFilesFoldersTreeCtrlListener* listener);
    std::int32_t getIconImageIndex(std::int32_t fileSystemIndex, const vanto::IURI* iconUri,
                                   std::int32_t defaultIndex);

    // Check boxes.
    void setCheckBoxes(bool on);
    bool hasCheckBoxes() const { return m_checkBoxes; }
    vanto::P<vanto::IArray> getCheckedUris();
    void setCheckedUris(const vanto::P<vanto::IArray>& uris);

    // The item of a folder URI (with or without its trailing "/"), filling folders on the way;
    // an invalid id when there is none.
    wxTreeItemId findItem(const vanto::IURI& uri);
    CItemData* itemData(const wxTreeItemId& item) const;
    const std::vector<wxTreeItemId>& getTopItems() const { return m_topItems; }
    vanto::CFavoritesFileSystem* getFavorites() const { return m_favorites.get(); }
    // The bridge the file systems hold.
    vanto::IFileSystemVolumeListener* getVolumeBridge() const { return m_volumeBridge.get(); }

    // Any thread: post the volume news to the control.
    virtual void queueVolumeAdded(const vanto::IURI& volume);
    virtual void queueVolumeRemoved(const vanto::IURI& volume);

    // IFilesFoldersListCtrlListener
    void onFolderOpened(vanto::P<vanto::IURI> folder) override;
    void onItemSelected(std::int32_t state, vanto::P<vanto::IURI> item) override;
    void onFolderCreated(vanto::P<vanto::IURI> folder) override;
    void onItemRenamed(vanto::P<vanto::IURI> oldUri, vanto::P<vanto::IURI> newUri) override;
    void onFileActivated(vanto::P<vanto::IURI> file) override;
    bool canShowContextMenu(std::int32_t x, std::int32_t y,
                            vanto::P<vanto::IArray> selectedUris) override;

    // IQuickFileSystemNavigatorPanelListener
    void onNavigate(const vanto::P<vanto::IFileSystem>& fileSystem,
                    const vanto::P<vanto::IIconFactory>& iconFactory,
                    const vanto::P<vanto::IURI>& uri) override;
    void onEditRequested() override {}

protected:
    virtual void onRightDown(wxMouseEvent& event);
    virtual void onLeftDoubleClick(wxMouseEvent& event);
    virtual void handleVolumeAdded(wxCommandEvent& event);
    virtual void handleVolumeRemoved(wxCommandEvent& event);
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    // Building and filling (FilesFoldersTreeCtrlFill.cpp).
    void rebuildItems();
    void fillItem(const wxTreeItemId& item, bool update);
    void fillIfNeeded(const wxTreeItemId& item);
    wxTreeItemId addRootItems(std::int32_t index, const wxTreeItemId& parent, bool update,
                              std::int32_t& count);
    // Below a node that names the file system, a lone desktop root shows as its places: the
    // desktop's folders, each virtual one (the computer) by its own folders. False when the
    // roots are no lone desktop.
    bool addPlaces(std::int32_t index, const std::vector<vanto::P<vanto::IURI>>& roots,
                   const wxTreeItemId& parent, bool update, std::int32_t& count);
    wxTreeItemId insertItem(std::int32_t index, vanto::IFileObject& object, std::int32_t order,
                            const wxTreeItemId& parent, const wxTreeItemId& previous);
    wxTreeItemId updateOrInsertItem(std::int32_t index, vanto::IFileObject& object,
                                    std::int32_t order, const wxTreeItemId& parent,
                                    const wxTreeItemId& previous);
    void setItemImages(const wxTreeItemId& item, std::int32_t index, vanto::IFileObject& object);
    wxTreeItemId searchBelow(const wxTreeItemId& item, const vanto::IURI& target);
    std::vector<wxTreeItemId> childrenOf(const wxTreeItemId& item) const;
    bool isFavoritesIndex(std::int32_t index) const;
    // Online file systems (an online service's) sit under one "Online" node and are connected
    // when the user first opens or picks them.
    vanto::IRemoteFileSystem* remoteFileSystem(std::int32_t index) const;
    bool isOnline(std::int32_t index) const;
    // True for file systems that are not online.
    bool isConnected(std::int32_t index) const;

    // Selection and events (FilesFoldersTreeCtrl.cpp).
    void reportSelection(const wxTreeItemId& item);
    vanto::P<vanto::IArray> selectionPath(const wxTreeItemId& item);
    void onItemExpanding(wxTreeEvent& event);
    // Connects the online file system of the item (its node) and fills the node; a failed
    // connection is told in a message naming the file system.
    void connectItem(const wxTreeItemId& item, bool expand);
    void onSelectionChanged(wxTreeEvent& event);
    void onSelectionTimer(wxTimerEvent& event);
    void onAddFavorite(wxCommandEvent& event);
    void onRemoveFavorite(wxCommandEvent& event);
    void onRenameEvent(CRenameItemCommandEvent& event);
    void unregisterVolumeBridge();
    void shiftFileSystemIndices(const wxTreeItemId& item, std::int32_t removed);
    void endSelectionBusy();

    // Check boxes (FilesFoldersTreeCtrlChecks.cpp).
    bool checkableUri(const vanto::IURI* uri);
    void showState(const wxTreeItemId& item, CItemData& data);
    void onStateImageClick(wxTreeEvent& event);
    void refreshStatesBelow(const wxTreeItemId& item);
    std::vector<vanto::P<vanto::IURI>> listEntries(CItemData& data, bool& listed);
    void recordAllEntries(CItemData& data);
    bool allEntriesChecked(CItemData& data);
    void clearBelow(const wxTreeItemId& item);
    void propagateDown(const wxTreeItemId& item);
    void propagateUp(const wxTreeItemId& item);
    void notifySelectionStates(const wxTreeItemId& item, CItemData& data);
    void checkEntry(const vanto::IURI& uri);
    void uncheckEntry(const vanto::IURI& uri, bool full);
    void checkUri(const vanto::IURI& uri);
    void collectChecked(const wxTreeItemId& item, vanto::IArray& out);
    void childrenTakeState(const wxTreeItemId& item, CItemData& data);
    wxBitmap stateImageFor(std::int32_t flags);

    std::vector<vanto::String> m_rootNames;
    std::vector<vanto::P<vanto::IFileSystem>> m_fileSystems;
    std::vector<vanto::P<vanto::IIconFactory>> m_iconFactories;
    std::int32_t m_defaultSelectedImage = -1;
    std::int32_t m_defaultImage = -1;
    std::unordered_map<std::u16string, std::int32_t> m_iconCache;
    bool m_checkBoxes = false;
    bool m_alwaysGroupRoots = false;
    bool m_showHidden = false;
    wxTimer m_selectionTimer;
    wxTreeItemId m_lastChangedItem;
    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    std::int32_t m_favoritesIndex = -1;
    vanto::P<vanto::CFavoritesFileSystem> m_favorites;
    vanto::P<CFileSystemVolumeListenerBridge> m_volumeBridge;
    std::vector<wxTreeItemId> m_topItems;
    wxCursor m_busyCursor;
    bool m_selectionBusy = false;
    std::vector<IFilesFoldersTreeCtrlListener*> m_listeners;
};

}  // namespace common::components::wx

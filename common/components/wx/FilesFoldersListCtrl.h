#pragma once

#include <wx/cursor.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "common/components/wx/FilesFoldersListCtrlThread.h"
#include "common/components/wx/FilesFoldersListeners.h"
#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/HashTable.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

class wxMenu;
class wxTextCtrl;

namespace common::components::wx {

class CFilesFoldersListCtrlAddEvent;
class CFilesFoldersListCtrlFetchEvent;

// A report list of one folder of a framework file system, in the columns Name, Date, Type and
// Size. It follows a folder tree (IFilesFoldersTreeCtrlListener) and tells its own listeners
// what the user opens, selects, checks, creates and renames.
//
// Each shown folder is read by a file fetcher on a thread of its own; its items come back as
// queued events in batches of 26 and become rows on the GUI thread, sorted once the last
// batch is in. Every listing has a generation: batches, errors and the end report of a folder
// no longer shown are dropped. The busy cursor shows while a fetch runs.
//
// In check-box mode every row shows a check box before its icon; clicks on the box check the
// row instead of selecting it. New folders and renames are edited in place (the editing half
// lives in FilesFoldersListCtrlEditing.cpp); a typed name with "/" or NUL, or "." or "..", is
// refused, so nothing is created or moved outside the shown folder.
//
// A child window owned by its wx parent; listeners and filters are not owned. Everything runs
// on the GUI thread except the fetcher callbacks (IFilesFoldersListCtrlThreadListener), which
// only queue events. Errors of the file system reach the user as message boxes.
class CFilesFoldersListCtrl : public wxListCtrl,
                              public IFilesFoldersTreeCtrlListener,
                              public IFilesFoldersListCtrlThreadListener {
public:
    // The data of one row.
    class CItemData : public vanto::CObject {
    public:
        CItemData(vanto::P<vanto::IURI> uri, std::int32_t iconIndex, std::int32_t checkState,
                  bool folder, std::int64_t modifiedMs, std::int64_t size,
                  const vanto::String& typeName, const vanto::String& name);

        vanto::P<vanto::IURI> getUri() const { return m_uri; }
        void setUri(vanto::P<vanto::IURI> uri) { m_uri = std::move(uri); }
        std::int32_t getIconIndex() const { return m_iconIndex; }
        void setIconIndex(std::int32_t index) { m_iconIndex = index; }
        std::int32_t getCheckState() const { return m_checkState; }
        void setCheckState(std::int32_t state) { m_checkState = state; }
        bool isFolder() const { return m_folder; }
        std::int64_t getModifiedMs() const { return m_modifiedMs; }
        std::int64_t getSize() const { return m_size; }
        const vanto::String& getTypeName() const { return m_typeName; }
        void setTypeName(const vanto::String& typeName) { m_typeName = typeName; }
        const vanto::String& getName() const { return m_name; }
        void setName(const vanto::String& name) { m_name = name; }

    private:
        vanto::P<vanto::IURI> m_uri;
        std::int32_t m_iconIndex;
        std::int32_t m_checkState;
        bool m_folder;
        std::int64_t m_modifiedMs;
        std::int64_t m_size;
        vanto::String m_typeName;
        vanto::String m_name;
    };

    // A fetched item seen as a read-only file object, for the filters.
    class CSimpleFileObject : public vanto::CObject, public vanto::IFileObject {
    public:
        explicit CSimpleFileObject(vanto::P<CFilesFoldersListCtrlThreadItem> item);

        std::int32_t getType() override;
        bool isFile() override;
        bool isFolder() override;
        bool mightContainFolders() override;
        bool mightContainNonVirtualItems() override;
        vanto::String getName() override;
        std::int64_t getSize() override;
        std::int64_t getAccessTimeMicros() override;
        std::int64_t getModifiedTimeMicros() override;
        std::int64_t getCreatedTimeMicros() override;
        void setCreatedTimeMicros(std::int64_t time) override;
        std::uint32_t getAttributes() override;
        void setAttributes(std::uint32_t attributes) override;
        vanto::P<vanto::IURI> getUri() override;
        vanto::P<vanto::IURI> getIconUri(bool open) override;
        vanto::String getTypeName() override;

    private:
        vanto::P<CFilesFoldersListCtrlThreadItem> m_item;
    };

    // Batches of this many fetched items travel to the GUI thread in one event.
    static constexpr std::size_t kBatchSize = 26;
    // Menu ids of the context menu.
    static constexpr int kMenuNewFolder = 6150;
    static constexpr int kMenuRename = 6149;

    CFilesFoldersListCtrl(wxWindow* parent, wxWindowID id,
                          vanto::P<vanto::gui::IBaseSkinProvider> skinProvider,
                          const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0,
                          const wxValidator& validator = wxDefaultValidator,
                          const wxString& name = wxListCtrlNameStr);
    ~CFilesFoldersListCtrl() override;

    CFilesFoldersListCtrl(const CFilesFoldersListCtrl&) = delete;
    CFilesFoldersListCtrl& operator=(const CFilesFoldersListCtrl&) = delete;

    void addListener(IFilesFoldersListCtrlListener* listener);
    // Removes the first entry of the listener; nothing happens when it was not added.
    void removeListener(IFilesFoldersListCtrlListener* listener);
    void addFilter(IFilesFoldersFilter* filter);
    void removeFilter(IFilesFoldersFilter* filter);
    // Call before any folder is shown: the image list is made again.
    void setCheckBoxMode(bool checkBoxMode);
    bool isCheckBoxMode() const { return m_checkBoxMode; }
    void setRenameAllowed(bool allowed) { m_renameAllowed = allowed; }
    // Reloads a shown folder when the value changes.
    void setReloadingFlag(bool reloading);

    // IFilesFoldersTreeCtrlListener
    void setFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                       vanto::P<vanto::IIconFactory> iconFactory) override;
    void onFolderSelected(vanto::P<vanto::IURI> folder) override;
    void onSelectionStatesChanged(vanto::P<vanto::IArray> states) override;
    void onSelectionPathChanged(vanto::P<vanto::IArray> path) override;
    bool canShowTreeContextMenu(std::int32_t x, std::int32_t y, vanto::IURI* uri) override;

    // Lists the shown folder again (the dialog's filter changed).
    void refresh();
    // Empties the list and shows the folder again (F5).
    void reload();
    // Backspace: shows the parent folder and tells the listeners it was opened.
    void goToParentFolder();
    void openSelected();
    void activateItem(long row);
    void selectAll();
    void toggleCheck(long row);
    // Makes the column the sort column (a second click on it turns the direction) and sorts.
    void sortByColumn(int column);
    int getSortColumn() const { return m_sortColumn; }
    bool isSortAscending() const { return m_ascending; }
    bool isEditing() const { return m_newFolderEdit || m_renameEdit; }
    // The URIs of the selected rows in row order; in check-box mode of the checked rows.
    virtual vanto::P<vanto::IArray> getSelectedItemUris();
    vanto::P<vanto::IURI> getFirstSelectedUri();
    vanto::P<vanto::IFileSystem> getFileSystem() const { return m_fileSystem; }
    vanto::P<vanto::IURI> getCurrentFolder() const { return m_currentFolder; }
    // Shows the folder that holds the item and selects the item's row, at once when the
    // folder is shown and listed, else as soon as its rows have arrived. True when the row was
    // selected at once.
    bool selectItem(vanto::P<vanto::IURI> item);
    // Stops the running fetch and waits for its thread; its queued batches are dropped.
    void stopFetching();
    bool isFetching() const { return static_cast<bool>(m_fetcher); }
    void fitColumns();
    // The data of a row; null for a row without data.
    CItemData* itemDataAt(long row) const;

    // Editing: a new folder in the shown folder, a rename of the first selected row.
    void beginNewFolder(const wxString& name = wxString());
    void renameSelected();
    bool createFolderAt(vanto::P<vanto::IURI> folder);
    bool renameItem(vanto::P<vanto::IURI> oldUri, vanto::P<vanto::IURI> newUri);
    // The context menu for a pointer position with the selection as it is now; null when it
    // would have no entry or a listener declines it. May select the row under the pointer.
    std::unique_ptr<wxMenu> makeContextMenu(const wxPoint& position);
    // The running edit's text box, null without one.
    wxTextCtrl* getEditBox() const { return m_editBox; }

    // IFilesFoldersListCtrlThreadListener: the fetcher's thread.
    void onItemFetched(vanto::P<CFilesFoldersListCtrlThreadItem> item) override;
    void onThreadEnded() override;
    void onFetchCompleted() override;
    void onError(vanto::P<vanto::CException> error) override;

protected:
    // Shows a modal message box with the control as parent and returns wxID_OK, wxID_YES or
    // wxID_NO. Tests answer it themselves.
    virtual int showMessageBox(const wxString& message, const wxString& caption, long style);

private:
    void loadFolder(vanto::P<vanto::IURI> folder);
    void clearRows();
    void endBusyCursor();
    void postBatch(std::int32_t last);
    void onAddItems(CFilesFoldersListCtrlAddEvent& event);
    void onFetchError(CFilesFoldersListCtrlFetchEvent& event);
    void onFetchEnded(CFilesFoldersListCtrlFetchEvent& event);
    void addFetchedItem(const vanto::P<CFilesFoldersListCtrlThreadItem>& item);
    void sortRows();
    void applyPendingSelection();
    void reapplyCheckStates();
    void setRowImage(long row, const CItemData& data);
    vanto::String dateText(std::int64_t micros) const;

    int iconSize() const { return m_iconSize; }
    std::int32_t getIconImageIndex(const vanto::IURI* iconUri, std::int32_t defaultIndex,
                                   std::int32_t offset, const vanto::IURI* itemUri);
    std::int32_t addIconImages(const wxBitmap& icon, bool noCheckBox);
    std::int32_t getFolderImageIndex();
    wxBitmap loadIconBitmap(const vanto::IURI& iconUri, bool folder);
    wxBitmap stockIconBitmap(std::int32_t kind);
    vanto::P<vanto::IIconFactory> iconFactory() const;

    void onKeyDown(wxKeyEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftDoubleClick(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    void onItemSelectedEvent(wxListEvent& event);
    void onColumnClick(wxListEvent& event);
    void onBeginLabelEdit(wxListEvent& event);
    void onEndLabelEdit(wxListEvent& event);
    void onEditKeyDown(wxKeyEvent& event);
    void endOwnEdit(bool cancel);
    void finishNewFolderEdit(long row, const wxString& name);
    void finishRenameEdit(long row, const wxString& name);
    void postFollowUp(wxEventType type, const wxString& text = wxString());
    bool refuseName(const vanto::String& name, bool folderCreation);

    vanto::P<vanto::IURI> m_currentFolder;
    std::unique_ptr<wxImageList> m_imageList;
    vanto::TSimpleHashTable<vanto::String, std::int32_t> m_iconCache;
    vanto::TSimpleHashTable<vanto::String, std::int32_t> m_stateTable;
    vanto::P<vanto::IFileSystem> m_fileSystem;
    vanto::P<vanto::IIconFactory> m_iconFactory;
    std::int32_t m_firstImageIndex = -1;
    std::int32_t m_defaultImageIndex = -1;
    std::vector<vanto::P<CItemData>> m_itemData;
    bool m_checkBoxMode = false;
    bool m_reloading = false;
    bool m_renameAllowed = true;
    wxString m_newFolderDefaultName;
    wxString m_proposedName;
    bool m_startsItself = false;
    wxTextCtrl* m_editBox = nullptr;
    bool m_newFolderEdit = false;
    bool m_renameEdit = false;
    bool m_confirmed = false;
    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    bool m_firstSizeDone = false;
    vanto::P<CFilesFoldersListCtrlThread> m_fetcher;
    // Filled and emptied by the fetcher's thread only; read by the GUI thread after a join.
    std::list<vanto::P<CFilesFoldersListCtrlThreadItem>> m_pendingBatch;
    // The listing that the rows belong to; batches of another listing are dropped.
    std::uint64_t m_generation = 0;
    // The listing the running fetcher reports for; its thread reads it, and it only changes
    // while no fetcher thread runs.
    std::uint64_t m_fetchGeneration = 0;
    bool m_listingComplete = false;
    vanto::P<vanto::IURI> m_pendingSelection;
    std::vector<IFilesFoldersListCtrlListener*> m_listeners;
    std::vector<IFilesFoldersFilter*> m_filters;
    wxCursor m_busyCursor;
    bool m_busy = false;
    int m_sortColumn = 0;
    bool m_ascending = true;
    bool m_loading = false;
    int m_iconSize = 16;
};

}  // namespace common::components::wx

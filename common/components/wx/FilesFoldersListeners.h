#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"

namespace vanto {
class IIconFactory;
}

namespace common::components::wx {

// The common base of the listeners of the file list and the folder tree. Listeners are
// called on the GUI thread and are not owned by the control that calls them.
class IFilesFoldersCtrlListenerBase {
public:
    virtual ~IFilesFoldersCtrlListenerBase() = default;

    // The check state of one item as the folder tree tells it to the list: a copy of the item's
    // URI and 0 unchecked, 1 checked, 2 undetermined.
    class CItemUriSelectionState : public vanto::CObject {
    public:
        CItemUriSelectionState(const vanto::IURI& uri, std::int32_t state)
            : m_uri(uri.clone()), m_state(state) {}

        vanto::P<vanto::IURI> getUri() const { return m_uri; }
        std::int32_t getState() const { return m_state; }

    private:
        vanto::P<vanto::IURI> m_uri;
        std::int32_t m_state;
    };
};

// What the file list tells its owners (the file and folder dialog, the folder tree, the disc
// image browser), in the order the listeners were added.
class IFilesFoldersListCtrlListener : public IFilesFoldersCtrlListenerBase {
public:
    // A folder row was opened; the URI ends with "/".
    virtual void onFolderOpened(vanto::P<vanto::IURI> folder) = 0;
    // A row was selected (state 0), checked or unchecked (its new state), or renamed (state 1
    // with the new URI).
    virtual void onItemSelected(std::int32_t state, vanto::P<vanto::IURI> item) = 0;
    virtual void onFolderCreated(vanto::P<vanto::IURI> folder) = 0;
    virtual void onItemRenamed(vanto::P<vanto::IURI> oldUri, vanto::P<vanto::IURI> newUri) = 0;
    // A file row was opened outside check-box mode.
    virtual void onFileActivated(vanto::P<vanto::IURI> file) = 0;
    // Asked before the context menu opens; the menu shows only when every listener agrees.
    virtual bool canShowContextMenu(std::int32_t x, std::int32_t y,
                                    vanto::P<vanto::IArray> selectedUris) = 0;
};

// What the folder tree tells the controls that follow it (the file list, the breadcrumb).
class IFilesFoldersTreeCtrlListener : public IFilesFoldersCtrlListenerBase {
public:
    // A folder of another file system may now be shown; both null when the tree was cleared or
    // a volume went away.
    virtual void setFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                               vanto::P<vanto::IIconFactory> iconFactory) = 0;
    // The selected folder changed; an empty URI while no folder is selected.
    virtual void onFolderSelected(vanto::P<vanto::IURI> folder) = 0;
    // Check-box mode: the check states (CItemUriSelectionState) of the selected folder's items.
    virtual void onSelectionStatesChanged(vanto::P<vanto::IArray> states) = 0;
    // The path from the top-level node down to the selected item (breadcrumb items).
    virtual void onSelectionPathChanged(vanto::P<vanto::IArray> path) = 0;
    // Asked before the tree's context menu opens; the menu shows only when every listener
    // agrees.
    virtual bool canShowTreeContextMenu(std::int32_t x, std::int32_t y, vanto::IURI* uri) = 0;
};

// Decides which entries the file list shows: an entry becomes a row only when every filter
// accepts it. Called on the GUI thread; not owned by the list.
class IFilesFoldersFilter {
public:
    virtual ~IFilesFoldersFilter() = default;
    virtual bool accept(vanto::IFileObject& item) = 0;
};

}  // namespace common::components::wx

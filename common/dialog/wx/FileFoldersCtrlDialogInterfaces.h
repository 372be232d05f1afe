#pragma once

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace vanto {
class IValueStore;
}

namespace common::dialog::wx {

// Told when the user accepts a selection in the file and folder dialog. Called on the GUI
// thread while every top-level window is disabled; close starts true (set it false to keep the
// dialog open), resetChecks starts false (set it true to clear the tree's checks).
class IFileFoldersCtrlDialogListener : public virtual vanto::IBase {
public:
    virtual void onAccept(vanto::P<vanto::IArray> uris, bool* close, bool* resetChecks) = 0;
};

// The file and folder dialog as its callers see it: filled with categories of file systems,
// filters and listeners, shown modally, and asked for the URIs the user chose. Deleting it
// deletes the dialog window. GUI thread only.
class IFileFoldersCtrlDialog {
public:
    // The end codes of showModal.
    static constexpr int kAccepted = 5100;
    static constexpr int kCancelled = 5101;

    virtual ~IFileFoldersCtrlDialog() = default;

    // Adds the file system to the category; one of the shown category also goes into the tree
    // and the list, and with expandRoots its roots are expanded at the next showModal.
    virtual void addFileSystem(const vanto::String& name, vanto::P<vanto::IFileSystem> fileSystem,
                               vanto::P<vanto::IIconFactory> iconFactory, bool expandRoots,
                               std::int32_t category) = 0;
    virtual void removeFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                                  vanto::P<vanto::IIconFactory> iconFactory,
                                  std::int32_t category) = 0;
    virtual void clearFileSystems() = 0;
    virtual std::int32_t addFileSystemCategory(const vanto::String& name) = 0;
    virtual void setCheckedUris(vanto::P<vanto::IArray> uris) = 0;
    virtual void showUri(vanto::P<vanto::IURI> uri) = 0;
    // The URIs the dialog would accept now.
    virtual vanto::P<vanto::IArray> getSelectedUris() = 0;
    virtual void addFilter(const std::vector<vanto::String>& extensions,
                           const vanto::String& description) = 0;
    // A filter text of the system's file dialogs ("Text (*.txt)|*.txt|All|*.*").
    virtual void addFilters(const vanto::String& filterText) = 0;
    virtual void clearFilters() = 0;
    // With holdReference false only a frail pointer is kept: the listener removes itself
    // before it goes.
    virtual void addListener(IFileFoldersCtrlDialogListener* listener, bool holdReference) = 0;
    virtual void removeListener(IFileFoldersCtrlDialogListener* listener) = 0;
    virtual void selectTreeUri(vanto::P<vanto::IURI> uri) = 0;
    virtual vanto::P<vanto::IURI> getTreeSelection() = 0;
    virtual void setOkLabel(const vanto::String& label) = 0;
    virtual void setCancelLabel(const vanto::String& label) = 0;
    // kAccepted after an accepted OK, kCancelled after Cancel or Escape.
    virtual int showModal() = 0;
    virtual void setFavorites(const vanto::String& name,
                              vanto::P<vanto::IValueStore> favorites) = 0;
    virtual void setAlwaysGroupRoots(bool group) = 0;
    virtual void setPosition(const wxPoint& position) = 0;
    virtual wxPoint getPosition() = 0;
    virtual void setSize(const wxSize& size) = 0;
    virtual wxSize getSize() = 0;
};

}  // namespace common::dialog::wx

#pragma once
// What the file dialogs ask of the application object beyond the support services'
// IAppServices: the build's features, the user folders, the dialog version the user chose, the
// per-project-type settings their placement is kept in, the main window's content area, the
// favourites store, the control skin, the default parent window and the access texts of the
// online locations.

#include <cstdint>
#include <string>
#include <utility>

#include "vanto/core/Ptr.h"

class wxWindow;

namespace vanto {
class IValueStore;
}
namespace vanto::gui {
class IBaseSkinProvider;
}

namespace kelvat {

// A screen rectangle by its edges (right and bottom lie outside).
struct SRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const SRect&) const = default;
};

// The application's side of the file dialogs. The application implements it and registers it
// with setFileDialogHost while it lives; tests register a fake. Texts are UTF-16; folders end
// with a separator. GUI thread only.
class IFileDialogHost {
public:
    virtual ~IFileDialogHost() = default;

    virtual bool IsFeatureEnabled(std::uint32_t feature) = 0;
    // The path manager's folder; empty for a number it does not know.
    virtual std::u16string GetFolder(unsigned module, unsigned folder) = 0;
    // General/"OpenFileDialogVersion" as stored (readOpenFileDialogVersion makes it a version).
    virtual int GetStoredOpenFileDialogVersion() = 0;

    // Settings of a section below the current project type's section.
    virtual int GetProjectProfileInt(const std::u16string& section, const std::u16string& entry,
                                     int defaultValue) = 0;
    virtual void WriteProjectProfileInt(const std::u16string& section, const std::u16string& entry,
                                        int value) = 0;
    // "InitialDirectory" of such a section; when empty, the initial project folder
    // (General/"InitialProjectDirectory", by default the desktop).
    virtual std::u16string GetInitialDirectory(const std::u16string& section,
                                               const std::u16string& defaultValue) = 0;
    virtual void SetInitialDirectory(const std::u16string& section,
                                     const std::u16string& folder) = 0;

    // The part of the main window that shows its pages (the primary display's work area
    // while there is no main window).
    virtual SRect GetMainWindowContentRect() = 0;
    // The value store of the sub key below the application's key (mode 3: read and write).
    virtual vanto::P<vanto::IValueStore> OpenFavoritesStore(const std::u16string& subKey,
                                                            int mode) = 0;

    // The control skin; null when the build has none.
    virtual vanto::P<vanto::gui::IBaseSkinProvider> GetControlSkin() = 0;
    // Applies the control skin to the window and its children; nothing without one.
    virtual void SkinWxWindow(wxWindow* window) = 0;
    // The parent of a dialog whose caller gives none: the wx application's top window.
    virtual wxWindow* GetDefaultParent() = 0;
    // The two access texts of an online location (kLocationFlickr) that the application
    // holds, handed to its portal as client id and secret; empty when it holds none.
    virtual std::pair<std::u16string, std::u16string> GetServiceAccessTexts(
        std::uint32_t location) = 0;
};

// The registered application; CError "No application for the file dialogs." when none is.
IFileDialogHost& fileDialogHost();
IFileDialogHost* findFileDialogHost();
// Registers the application (null unregisters), before and after the dialogs are used.
void setFileDialogHost(IFileDialogHost* host);

// The dialog version of a stored value: 1 the classic dialog, 0 and 2 the tree-and-list
// dialog; negative values and values of 3 and more read as 2.
int readOpenFileDialogVersion(int stored);

}  // namespace kelvat

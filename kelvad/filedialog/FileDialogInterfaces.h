#pragma once
// What the pages, dialogs and module hosts of the main program see of a file dialog: the
// filter sink every dialog is, the open dialog's operations, the listener of items added while
// an open dialog stays open, and the codes and numbers its requests speak.

#include <cstdint>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace vanto {
class IValueStore;
}

namespace kelvat {

// Results of a dialog's modal run: the user confirmed, cancelled, or the run failed before or
// while the dialog showed (the error is in the run report). Callers take every value but
// kDialogOk as nothing chosen.
inline constexpr int kDialogOk = 5100;
inline constexpr int kDialogCancel = 5101;
inline constexpr int kDialogFailed = -1;

// Locations an open request asks for (a bit set); the build's features decide what it gets.
inline constexpr std::uint32_t kLocationLocal = 0x01;
inline constexpr std::uint32_t kLocationPortable = 0x02;
inline constexpr std::uint32_t kLocationFlickr = 0x04;
inline constexpr std::uint32_t kLocationPicasa = 0x08;
inline constexpr std::uint32_t kLocationSmart = 0x40;

// The user folders of the path manager (module 0) that picks from other locations are copied
// into.
inline constexpr int kUserFolderMusic = 24;
inline constexpr int kUserFolderMovies = 25;
inline constexpr int kUserFolderPictures = 26;
inline constexpr int kUserFolderDocuments = 27;

// A dialog that takes named filters, one at a time: the extensions with their dot (".iso",
// ".*" for every file) and the name shown in its type list. GUI thread.
class IFileDialogEx : public virtual vanto::IBase {
public:
    virtual void AddFilter(const std::vector<vanto::String>& extensions,
                           const vanto::String& name) = 0;
};

// An open dialog, whichever kind the user's setting chose. The classic dialog has no
// locations, favourites or categories and no button labels of its own: those operations do
// nothing there (AddCategory answers 0, Enable true), and it takes its filters whole from the
// filter text. GUI thread only.
class IFileOpenDialogEx : public virtual IFileDialogEx {
public:
    virtual void SetOkButtonText(const vanto::String& text) = 0;
    virtual void SetCancelButtonText(const vanto::String& text) = 0;
    // kDialogOk, kDialogCancel (or another value when cancelled), kDialogFailed.
    virtual int ShowModal() = 0;
    virtual bool Show(bool show) = 0;
    virtual bool Enable(bool enable) = 0;
    virtual void SetFocus() = 0;
    // Adds a location: a named file system in a category of the dialog; with root set its
    // roots are also listed among the dialog's root items.
    virtual void AddFileSystem(const vanto::String& name,
                               const vanto::P<vanto::IFileSystem>& fileSystem,
                               const vanto::P<vanto::IIconFactory>& iconFactory, bool root,
                               std::int32_t category) = 0;
    virtual void AddFavorites(const vanto::String& name,
                              const vanto::P<vanto::IValueStore>& store) = 0;
    // The chosen items as URIs of local files, in order; never null.
    virtual vanto::P<vanto::IArray> GetSelection() = 0;
    // The new category's number.
    virtual std::int32_t AddCategory(const vanto::String& name) = 0;
};

// Told of items the user adds while an open dialog stays open (the data-disc compilation
// adds files and folders this way). The URIs name local files; close starts true (set it
// false to keep the dialog open), resetChecks false. GUI thread.
class IFileDialogExListener : public virtual vanto::IBase {
public:
    virtual void OnItemsAdded(const vanto::P<vanto::IArray>& uris, bool* close,
                              bool* resetChecks) = 0;
};

}  // namespace kelvat

#pragma once
// The requests through which pages, dialogs and module hosts ask for files. Every request
// names a module key, which keeps the placement of its dialogs apart from the others'; an
// open request also names the user folder (kUserFolderMusic ... kUserFolderDocuments) that
// picks from other locations are copied into. The user's dialog version chooses between the
// tree-and-list open dialog and the classic one at each request; saving always uses the
// tree-and-list save dialog. GUI thread only; every dialog runs modally.
//
// An empty module key or a user folder outside 24 to 27 is a mistake of the caller: a message
// says so and the request goes on (the key's placement is then the shared "SaveDialog", and
// without a user folder only local picks are handed on).

#include <string>
#include <vector>

#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "kelvad/filedialog/FileSaveDialogEx.h"

class wxWindow;

namespace kelvat {

// Texts of a request.
struct SFileRequest {
    std::u16string title;
    std::uint32_t locations = kLocationLocal;
    std::u16string defaultExtension;
    std::u16string filterText;
    std::u16string initialPath;
    std::u16string moduleKey;
};

// An open dialog for the request: the classic one with dialog version 1 (owner: the
// application's window when none is given), else the tree-and-list one (parent: the
// application's top window when none is given) with the locations, filters and favourites.
// addListener hears items added while the dialog stays open (several items only).
vanto::P<IFileOpenDialogEx> createFileOpenDialog(wxWindow* parent, wxWindow* owner,
                                                 const SFileRequest& request,
                                                 bool foldersSelectable, bool severalItems,
                                                 const vanto::P<IFileDialogExListener>& addListener,
                                                 int userFolder);

// One file: the local path of the last chosen item; empty when nothing was chosen.
std::u16string runFileOpenDialog(const SFileRequest& request, int userFolder);
// The local paths of the chosen items in order; none when nothing was chosen.
std::vector<std::u16string> runFileOpenDialogMulti(wxWindow* parent, wxWindow* owner,
                                                   const SFileRequest& request,
                                                   bool foldersSelectable, bool severalItems,
                                                   int userFolder);
// The chosen items' URIs; an empty list (never null) when nothing was chosen.
vanto::P<vanto::IArray> runFileOpenDialogItems(wxWindow* parent, wxWindow* owner,
                                               const SFileRequest& request, bool foldersSelectable,
                                               bool severalItems, int userFolder);

// A save dialog for the request (the local file system as its one location), skinned, with
// its filters set.
vanto::P<CFileSaveDialogEx> createFileSaveDialog(wxWindow* parent, const SFileRequest& request);
// The local path of the file the user named; empty when nothing was chosen.
std::u16string runFileSaveDialog(const SFileRequest& request);

}  // namespace kelvat

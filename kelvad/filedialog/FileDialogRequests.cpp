/*
 * Builds the open and save dialogs for a request, runs them modally and hands the picks back as
 * paths or URIs. The run functions for opening share runOpen, which gets its dialog from
 * createFileOpenDialog; the user's stored dialog version decides there between the classic dialog
 * and the one makeTreeDialog assembles. Saving takes its own route through createFileSaveDialog.
 * Mistakes in a request are shown as a message and do not stop it, so the functions must cope with
 * an empty module key or copy folder.
 */
#include "kelvad/filedialog/FileDialogRequests.h"

#include <wx/window.h>

#include "kelvad/filedialog/FileDialogHost.h"
#include "kelvad/filedialog/FileDialogLocations.h"
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileOpenDialogEx.h"
#include "kelvad/filedialog/FileOpenDialogOld.h"
#include "kelvad/filedialog/FileTypes.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/Cast.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace kelvat {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

// Without an application object the message is dropped and the caller goes on just the same.
void tellDeveloper(const char16_t* message) {
    if (IAppServices* const app = getAppServices()) {
        app->ShowMessageNoCaption(message, kMessageIconError);
    }
}

// The folder that picks from other locations are copied into; empty after a wrong number.
std::u16string copyFolderOf(int userFolder, IFileDialogHost& host) {
    constexpr const char16_t* kWrongFolder =
        u"internal development error - wrong backup path id specified for open file dialog! "
        u"Please specify a correct value";
    // A number out of range draws the message but is still passed to the host. If the host then
    // has no folder for it, the second check shows the message again and the empty result limits
    // the tree dialog to picks with the "file" scheme.
    if (userFolder < kUserFolderMusic || userFolder > kUserFolderDocuments) {
        tellDeveloper(kWrongFolder);
    }
    std::u16string folder = host.GetFolder(0, static_cast<unsigned>(userFolder));
    if (folder.empty()) {
        tellDeveloper(kWrongFolder);
    }
    return folder;
}

String openTitle(const std::u16string& title) {
    return title.empty() ? localized(u"Global.OpenText", u"Open") : toText(title);
}

// The order matters: the window must exist before its address can be given to the locations as the
// owner, and the filters are cleared before the request's own are added. The returned object owns
// the window, so the reference taken below is good only as long as the dialog is held.
P<IFileOpenDialogEx> makeTreeDialog(wxWindow* parent, const SFileRequest& request,
                                    bool foldersSelectable, bool severalItems,
                                    const P<IFileDialogExListener>& addListener,
                                    const std::u16string& copyFolder, IFileDialogHost& host) {
    registerFileDialogLog();
    int style = CFileOpenDialogEx::kStyleBase;
    if (!foldersSelectable) {
        style |= CFileOpenDialogEx::kStyleNoFolders;
    }
    if (severalItems) {
        style |= CFileOpenDialogEx::kStyleSeveralItems;
    }
    if (primaryWorkArea().width < CFileOpenDialogEx::kNarrowScreenWidth) {
        style |= CFileOpenDialogEx::kStyleNarrowScreen;
    }
    // The two selection settings must agree: severalItems sets kStyleSeveralItems, which also
    // decides whether the add listener is kept, and leaves out the list's single selection flag.
    const P<CFileOpenDialogEx> dialog = vanto::newObject<CFileOpenDialogEx>(
        parent != nullptr ? parent : host.GetDefaultParent(), style, host.GetControlSkin(),
        severalItems ? 0L : CFileOpenDialogEx::kListSingleSelection, request.moduleKey,
        request.initialPath, copyFolder, addListener);
    auto& window = dialog->GetDialog();
    window.setAlwaysGroupRoots(true);
    host.SkinWxWindow(&window);
    window.SetTitle(wxutil::toWxString(openTitle(request.title)));
    // The cast to wxWindow comes first because a base class may lie at another address than the
    // full object. The destructor of CFileOpenDialogEx makes the same cast, so both sides name the
    // owner by the same number.
    addFileDialogLocations(*dialog, request.locations, host, fileDialogLocationSource(),
                           reinterpret_cast<std::uint64_t>(static_cast<wxWindow*>(&window)));
    // Marks the dialog so that its destructor releases the smart file system's owner. The test has
    // to stay in step with the condition under which addFileDialogLocations hands the window over;
    // otherwise the release is left out or made without need.
    if ((request.locations & kLocationSmart) != 0 &&
        host.IsFeatureEnabled(kFeatureSmartFileSystem)) {
        dialog->SetSmartOwnerGiven();
    }
    window.clearFilters();
    addFilters(toText(request.defaultExtension), toText(request.filterText), *dialog);
    addFileDialogFavorites(*dialog, host);
    return dialog;
}

// Objects that are no URI are left out, so the result can be shorter than the array and its
// indexes need not match.
std::vector<std::u16string> localPaths(const vanto::IArray& items) {
    std::vector<std::u16string> paths;
    for (std::int32_t i = 0; i < items.getCount(); ++i) {
        if (const auto* uri = vanto::interfaceCast<IURI>(items.get(i))) {
            paths.push_back(localPathOf(*uri));
        }
    }
    return paths;
}

// The chosen items of a run, null when nothing was chosen.
P<vanto::IArray> runOpen(wxWindow* parent, wxWindow* owner, const SFileRequest& request,
                         bool foldersSelectable, bool severalItems, int userFolder) {
    const P<IFileOpenDialogEx> dialog = createFileOpenDialog(
        parent, owner, request, foldersSelectable, severalItems, nullptr, userFolder);
    // Any result but kDialogOk gives null, so the callers cannot tell a cancelled dialog from a
    // failed one. The selection is fetched here because the dialog is let go when this function
    // returns.
    if (dialog->ShowModal() != kDialogOk) {
        return nullptr;
    }
    return dialog->GetSelection();
}

}  // namespace

P<IFileOpenDialogEx> createFileOpenDialog(wxWindow* parent, wxWindow* owner,
                                          const SFileRequest& request, bool foldersSelectable,
                                          bool severalItems,
                                          const P<IFileDialogExListener>& addListener,
                                          int userFolder) {
    IFileDialogHost& host = fileDialogHost();
    if (request.moduleKey.empty()) {
        tellDeveloper(
            u"internal development error - no Module string specified for open file dialog! "
            u"Please specify a unique module string");
    }
    // Checked before the dialog version is read, so a wrong user folder is reported with the
    // classic dialog too, although that one is not given the copy folder.
    const std::u16string copyFolder = copyFolderOf(userFolder, host);
    // The version is read at each request, so a changed setting takes effect with the next dialog.
    // The classic dialog uses owner and gets no location flags; the tree dialog uses parent.
    if (readOpenFileDialogVersion(host.GetStoredOpenFileDialogVersion()) == 1) {
        return vanto::newObject<CFileOpenDialogOld>(
            owner != nullptr ? owner : host.GetDefaultParent(), request.title,
            request.defaultExtension, request.filterText, request.initialPath, foldersSelectable,
            severalItems, addListener, request.moduleKey);
    }
    return makeTreeDialog(parent, request, foldersSelectable, severalItems, addListener, copyFolder,
                          host);
}

std::u16string runFileOpenDialog(const SFileRequest& request, int userFolder) {
    const P<vanto::IArray> items = runOpen(nullptr, nullptr, request, false, false, userFolder);
    // Null means the dialog was not confirmed; an empty array means it was, but no item could be
    // handed on, for example because each copy failed.
    if (!items || items->getCount() == 0) {
        return {};
    }
    const std::vector<std::u16string> paths = localPaths(*items);
    return paths.empty() ? std::u16string() : paths.back();
}

std::vector<std::u16string> runFileOpenDialogMulti(wxWindow* parent, wxWindow* owner,
                                                   const SFileRequest& request,
                                                   bool foldersSelectable, bool severalItems,
                                                   int userFolder) {
    const P<vanto::IArray> items =
        runOpen(parent, owner, request, foldersSelectable, severalItems, userFolder);
    return items ? localPaths(*items) : std::vector<std::u16string>();
}

P<vanto::IArray> runFileOpenDialogItems(wxWindow* parent, wxWindow* owner,
                                        const SFileRequest& request, bool foldersSelectable,
                                        bool severalItems, int userFolder) {
    P<vanto::IArray> items =
        runOpen(parent, owner, request, foldersSelectable, severalItems, userFolder);
    // Callers may use the result without a null check; an empty list covers both a cancelled
    // dialog and a confirmed one without usable items.
    return items ? items : vanto::CArray::create(10);
}

P<CFileSaveDialogEx> createFileSaveDialog(wxWindow* parent, const SFileRequest& request) {
    IFileDialogHost& host = fileDialogHost();
    if (request.moduleKey.empty()) {
        tellDeveloper(
            u"internal development error - no Module string specified for save file dialog! "
            u"Please specify a unique module string");
    }
    registerFileDialogLog();
    const P<CFileSaveDialogEx> dialog(
        new CFileSaveDialogEx(parent != nullptr ? parent : host.GetDefaultParent(), request.title,
                              request.initialPath, request.moduleKey, host.GetControlSkin()),
        vanto::adopt);
    // Only the local flag counts for saving; other location flags in the request have no effect
    // here.
    if ((request.locations & kLocationLocal) != 0) {
        IFileDialogLocationSource& source = fileDialogLocationSource();
        dialog->addFileSystem(String(u""), source.NewLocalFileSystem(), source.GetIconFactory(),
                              false, 0);
    }
    dialog->SetFilter(request.defaultExtension, request.filterText);
    host.SkinWxWindow(dialog.get());
    return dialog;
}

std::u16string runFileSaveDialog(const SFileRequest& request) {
    const P<CFileSaveDialogEx> dialog = createFileSaveDialog(nullptr, request);
    if (dialog->showModal() != kDialogOk) {
        return {};
    }
    // Unlike the open dialogs, the URIs go straight to localPaths: nothing is copied, since the
    // user names a target and not a source.
    const P<vanto::IArray> items = dialog->getSelectedUris();
    if (!items || items->getCount() == 0) {
        return {};
    }
    const std::vector<std::u16string> paths = localPaths(*items);
    return paths.empty() ? std::u16string() : paths.back();
}

}  // namespace kelvat

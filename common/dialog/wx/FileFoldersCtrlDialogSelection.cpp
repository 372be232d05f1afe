// The file and folder dialog: which selection OK acts on, the file-name field, the expansion of
// chosen folders into their files, and the accept listeners.
#include <wx/utils.h>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/FolderLocation.h"
#include "common/dialog/wx/FileCollector.h"
#include "common/dialog/wx/FileFoldersCtrlDialog.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"
#include "vanto/filesystem/smart/win32/SmartUri.h"
#include "vanto/win32/ShellNamespace.h"
#include "wxutil/WxText.h"

namespace common::dialog::wx {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

bool endsWithSlash(const String& text) {
    // A null string is treated as empty, and an empty text ends with no slash.
    const std::u16string units = text.isNull() ? std::u16string() : text.toStdU16String();
    return !units.empty() && units.back() == u'/';
}

bool namesFolder(const IURI& uri) {
    return uri.hasPath() && endsWithSlash(uri.getPath());
}

P<vanto::IArray> arrayOf(const std::vector<P<IURI>>& uris) {
    P<vanto::IArray> array = vanto::CArray::create(10);
    for (const P<IURI>& uri : uris) {
        array->add(uri.get());
    }
    return array;
}

// The text of the file-name field read as a URI of one of the dialog's schemes, else as a local
// path; null when it is neither.
P<IURI> typedUri(const String& text) {
    P<IURI> uri;
    try {
        vanto::newURIFromString(uri, text);
    } catch (const vanto::CException&) {
        uri = nullptr;
    }
    // A scheme of one letter is more likely a drive, as in C:\data, so such a text falls through
    // and is read as a local path.
    if (uri && uri->hasScheme() && uri->getScheme().getLength() > 1) {
        return uri;
    }
    try {
        return vanto::globalObject<vanto::IPathes>()->pathToUri(text);
    } catch (const vanto::CException&) {
        return nullptr;
    }
}

}  // namespace

// Focus: the selection OK acts on.

void CFileFoldersCtrlDialog::connectFocus(bool connect) {
    // Every control whose focus matters to the selection is in this list. Binding and unbinding
    // share it, so what was connected is also disconnected.
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_folderTree, m_fileList, m_okButton, m_fileNameField, m_filterChoice,
             m_parentFolderButton, m_newFolderButton}) {
        if (connect) {
            control->Bind(wxEVT_SET_FOCUS, &CFileFoldersCtrlDialog::onFocusChanged, this);
        } else {
            control->Unbind(wxEVT_SET_FOCUS, &CFileFoldersCtrlDialog::onFocusChanged, this);
        }
    }
}

void CFileFoldersCtrlDialog::onFocusChanged(wxFocusEvent& event) {
    // Skipping lets the control do its own focus handling; without it the native control may not
    // react properly to getting the focus.
    event.Skip();
    const wxObject* const source = event.GetEventObject();
    if (source == m_folderTree) {
        m_treeHadFocus = true;
        m_listHadFocus = false;
    } else if (source == m_fileList) {
        m_treeHadFocus = false;
        m_listHadFocus = true;
    } else if (source == m_okButton) {
        // Only on reaching OK is the selection read, from whichever of the tree and the list had
        // the focus last. Going from the list to OK captures the list's items. If OK gets the
        // focus again with no other control between, both flags are false and the earlier capture
        // stays.
        if (m_treeHadFocus) {
            m_capturedSelection.clear();
            if (P<IURI> selected = m_folderTree->getSelectedUri(true); selected) {
                m_capturedSelection.push_back(selected);
            }
        } else if (m_listHadFocus) {
            m_capturedSelection.clear();
            const P<vanto::IArray> selected = m_fileList->getSelectedItemUris();
            for (std::int32_t i = 0; i < selected->getCount(); ++i) {
                m_capturedSelection.emplace_back(vanto::interfaceCast<IURI>(selected->get(i)));
            }
        }
        m_treeHadFocus = false;
        m_listHadFocus = false;
    } else {
        // Any other control, such as the file-name field or the filter, drops the capture, so OK
        // does not act on a selection the user has moved away from.
        m_treeHadFocus = false;
        m_listHadFocus = false;
        m_capturedSelection.clear();
    }
}

P<vanto::IArray> CFileFoldersCtrlDialog::getSelectedUris() {
    // A captured selection comes first. Only when it is empty are the controls asked directly: the
    // checked folders if m_checkFolders is set, else the list's selected items.
    P<vanto::IArray> result = arrayOf(m_capturedSelection);
    if (result->getCount() == 0) {
        result =
            m_checkFolders ? m_folderTree->getCheckedUris() : m_fileList->getSelectedItemUris();
    }
    // Either expansion option replaces the result with what expand finds, so callers must not
    // expand it a second time.
    if ((m_options & (kExpandFolders | kExpandFoldersKeepFiles)) != 0) {
        result = expand(*result);
    }
    return result;
}

// The file-name field.

void CFileFoldersCtrlDialog::onFileNameEnter(wxCommandEvent& /*event*/) {
    enterFileName();
}

P<IURI> CFileFoldersCtrlDialog::enterFileName() {
    const wxString typed = m_fileNameField->GetValue();
    // The result is the location shown, or null when the field is empty, holds a pattern or names
    // nothing that could be found. An empty field leaves the typed filter as it was.
    if (typed.empty()) {
        return nullptr;
    }
    // Any other entry ends an earlier typed pattern, whether or not the new text leads anywhere.
    m_typedFilter = nullptr;
    // A pattern changes what the list shows and opens nothing. From *.txt, Mid(1) drops the star
    // and leaves .txt, the form in which filters hold their extensions.
    if (typed.StartsWith(wxASCII_STR("*."))) {
        m_typedFilter = vanto::newObject<CExtension>(
            std::vector<String>{wxutil::fromWxString(typed.Mid(1))}, String(u""));
        reloadList();
        return nullptr;
    }
    const String text = wxutil::fromWxString(typed);
    // A relative name is read in the folder the list shows.
    P<IURI> location;
    const P<IURI> folder = m_fileList->getCurrentFolder();
    // Only a name without a slash is tried here. With /home/me/ in the list, docs becomes
    // /home/me/docs. A folder without a native path is passed over, and the text is read by
    // parseLocation below.
    if (typed.Find('/') == wxNOT_FOUND && folder) {
        const String folderPath = vanto::nativePathOfURI(*folder, false);
        if (!folderPath.isNull() && endsWithSlash(folderPath)) {
            if (const P<IURI> child = vanto::uriOfNativePath(folderPath + text); child) {
                location = common::components::wx::checkFolderLocation(*child);
            }
        }
    }
    if (!location) {
        location = common::components::wx::parseLocation(text);
    }
    if (location) {
        showUri(location);
    }
    // The whole text is selected so that the next key typed replaces it, also when nothing was
    // found.
    m_fileNameField->SelectAll();
    return location;
}

// OK.

void CFileFoldersCtrlDialog::onOk(wxCommandEvent& /*event*/) {
    acceptSelection();
}

void CFileFoldersCtrlDialog::acceptSelection() {
    const wxString typed = m_fileNameField->GetValue();
    // A typed text is dealt with before the selection, since it may open a folder or replace the
    // selection. A pattern such as *.txt is no target and is left out.
    if (!typed.empty() && !typed.StartsWith(wxASCII_STR("*."))) {
        const String text = wxutil::fromWxString(typed);
        const P<IURI> uri = typedUri(common::components::wx::expandHomeFolder(text));
        // A typed text with a final slash opens that folder and leaves the dialog up. The home
        // folder is expanded first, so a short form of it is recognised too.
        if (uri && namesFolder(*uri)) {
            enterFileName();
            return;
        }
        // True means the folder was opened and OK is done. On false the steps below go on, perhaps
        // with m_capturedSelection now holding the typed path.
        if (common::components::wx::isFullTypedPath(text) && takeTypedPath(text)) {
            return;
        }
    }

    // Only the first captured item decides. Both the list and the tree are told of the folder, so
    // they show the same place, and no listener is called.
    if (m_openFoldersOnOk && !m_capturedSelection.empty() &&
        namesFolder(*m_capturedSelection.front())) {
        const P<IURI> folder = m_capturedSelection.front();
        m_fileList->onFolderSelected(folder);
        m_folderTree->onFolderOpened(folder);
        return;
    }

    P<vanto::IArray> result;
    if (m_checkListItems || m_checkFolders) {
        // getSelectedUris has expanded the folders already: they are not expanded again.
        result = getSelectedUris();
    } else {
        result = arrayOf(m_capturedSelection);
        if ((m_options & (kExpandFolders | kExpandFoldersKeepFiles)) != 0) {
            result = expand(*result);
        }
    }

    // Entries are replaced in place and none is removed, so the indices stay valid. Items of the
    // shellid scheme become file URIs where toFileUri gives one, so listeners get local files as
    // far as possible.
    for (std::int32_t i = result->getCount(); i-- > 0;) {
        auto* const uri = vanto::interfaceCast<IURI>(result->get(i));
        if (uri == nullptr || !uri->isScheme(String("shellid"))) {
            continue;
        }
        try {
            const P<IURI> file = vanto::win32::toFileUri(*uri);
            if (file) {
                result->set(i, file.get());
            }
        } catch (const vanto::CException&) {
            // An item without a place in the file system stays as it is.
        }
    }

    // With no listener, or with none that changes the flag, OK closes the dialog.
    bool close = true;
    bool resetChecks = false;
    if (m_listeners->getCount() > 0) {
        // The listeners are copied first, so a listener that changes m_listeners during its call
        // does not upset the loop. Each entry is tested just before its call because it may be
        // gone by then.
        std::vector<vanto::PFrail<IFileFoldersCtrlDialogListener>> listeners;
        for (std::int32_t i = 0; i < m_listeners->getCount(); ++i) {
            listeners.push_back(m_listeners->get(i));
        }
        {
            // All the application's top-level windows are disabled while listeners run, which
            // keeps the user from pressing OK again. The block ends before the checks are reset,
            // so the windows are enabled again by then.
            const wxWindowDisabler disabled;
            for (const auto& listener : listeners) {
                if (listener) {
                    // The listeners share one array and the same two flags: a later one sees what
                    // an earlier one set and can overrule it.
                    listener->onAccept(result, &close, &resetChecks);
                }
            }
        }
        if (resetChecks) {
            setCheckedUris(vanto::CArray::create(10));
        }
    }
    // The capture is dropped even when the dialog stays open, so the next OK starts from a fresh
    // selection.
    m_capturedSelection.clear();
    if (close) {
        endModal(kAccepted);
    }
}

bool CFileFoldersCtrlDialog::takeTypedPath(const String& text) {
    const P<IURI> location = common::components::wx::parseLocation(text);
    if (!location) {
        // Nothing of that name: the selection stays what OK acts on.
        return false;
    }
    // The return value tells whether OK is finished, not whether the path was found. It is true
    // only when an existing folder was opened.
    if (vanto::getSystem()->folderExists(*location)) {
        const P<IURI> folder = common::components::wx::toFolderUri(*location);
        if (m_openFoldersOnOk) {
            showUri(folder);
            m_fileNameField->SelectAll();
            return true;
        }
        // When OK does not open folders, the typed folder becomes the selection itself. False lets
        // acceptSelection carry on with it.
        m_capturedSelection = {folder};
        return false;
    }
    m_capturedSelection = {location};
    return false;
}

// Expansion of chosen folders.

P<vanto::IArray> CFileFoldersCtrlDialog::expand(const vanto::IArray& uris) {
    // Entries that are not URIs are dropped. Smart URIs are resolved first, so the scheme test
    // further down sees the scheme of what they stand for.
    std::vector<P<IURI>> chosen;
    for (std::int32_t i = 0; i < uris.getCount(); ++i) {
        auto* const uri = vanto::interfaceCast<IURI>(uris.get(i));
        if (uri == nullptr) {
            continue;
        }
        if (uri->isScheme(String("smart"))) {
            chosen.push_back(vanto::filesystem::smart::win32::resolveSmartUri(*uri));
        } else {
            chosen.emplace_back(uri);
        }
    }

    wxArrayString extensions;
    if (const P<CExtension> filter = getCurrentFilter(); filter) {
        for (const String& extension : filter->extensions) {
            // The extension .* is not passed on as a text to compare. A filter that holds nothing
            // else leaves the list empty, as does having no current filter.
            if (!(extension == String(".*"))) {
                extensions.Add(wxutil::toWxString(extension));
            }
        }
    }

    std::vector<P<IURI>> kept;
    // Here the scheme decides: file URIs bypass the collector and are added after its results.
    // From a file URI A and a shellid folder B come the files of B, then A, so the chosen order is
    // not kept.
    if ((m_options & kExpandFoldersKeepFiles) != 0) {
        std::vector<P<IURI>> rest;
        for (P<IURI>& uri : chosen) {
            (uri->getScheme() == String("file") ? kept : rest).push_back(std::move(uri));
        }
        chosen = std::move(rest);
    }

    P<vanto::IArray> expanded = vanto::CArray::create(10);
    if (!chosen.empty()) {
        collectFiles(*arrayOf(chosen), extensions, *expanded);
    }
    for (const P<IURI>& uri : kept) {
        expanded->add(uri.get());
    }
    return expanded;
}

void CFileFoldersCtrlDialog::collectFiles(const vanto::IArray& uris,
                                          const wxArrayString& extensions, vanto::IArray& out) {
    // The collector gets this dialog as its first argument and lives only for this call; what it
    // finds is added to out.
    CFileCollector collector(this, false);
    collector.collect(uris, extensions, out);
}

// What the list and the tree tell the dialog.

void CFileFoldersCtrlDialog::onFolderOpened(P<IURI> /*folder*/) {
    stopPreview();
}

void CFileFoldersCtrlDialog::onItemSelected(std::int32_t /*state*/, P<IURI> item) {
    onListSelection(item);
}

void CFileFoldersCtrlDialog::onFolderCreated(P<IURI> /*folder*/) {}

void CFileFoldersCtrlDialog::onItemRenamed(P<IURI> /*oldUri*/, P<IURI> /*newUri*/) {}

void CFileFoldersCtrlDialog::onFileActivated(P<IURI> file) {
    // The activated file replaces whatever the focus change captured, then takes the same way as
    // OK. A null file leaves the selection empty before that.
    m_capturedSelection.clear();
    if (file) {
        m_capturedSelection.push_back(file);
    }
    acceptSelection();
}

bool CFileFoldersCtrlDialog::canShowContextMenu(std::int32_t /*x*/, std::int32_t /*y*/,
                                                P<vanto::IArray> /*selectedUris*/) {
    return true;
}

void CFileFoldersCtrlDialog::setFileSystem(P<vanto::IFileSystem> /*fileSystem*/,
                                           P<vanto::IIconFactory> /*iconFactory*/) {
    stopPreview();
}

void CFileFoldersCtrlDialog::onFolderSelected(P<IURI> /*folder*/) {
    // ChangeValue sends no text event, unlike SetValue, so handlers bound to wxEVT_TEXT don't take
    // this for typing.
    m_fileNameField->ChangeValue(wxEmptyString);
    stopPreview();
}

void CFileFoldersCtrlDialog::onSelectionStatesChanged(P<vanto::IArray> /*states*/) {}

void CFileFoldersCtrlDialog::onSelectionPathChanged(P<vanto::IArray> /*path*/) {}

bool CFileFoldersCtrlDialog::canShowTreeContextMenu(std::int32_t /*x*/, std::int32_t /*y*/,
                                                    IURI* /*uri*/) {
    return true;
}

void CFileFoldersCtrlDialog::onListSelection(const P<IURI>& uri) {
    // The old preview goes first, so no early return below can leave the picture of an item no
    // longer selected.
    stopPreview();
    if (!uri) {
        return;
    }
    if (namesFolder(*uri)) {
        // With checkable items the field shows folder names and file names leave it unchanged.
        // Without them it is the reverse: a file's name is shown and a folder empties the field.
        if (m_checkListItems) {
            m_fileNameField->ChangeValue(wxutil::toWxString(uri->getName()));
        } else {
            m_fileNameField->ChangeValue(wxEmptyString);
        }
        return;
    }
    if (!m_checkListItems) {
        m_fileNameField->ChangeValue(wxutil::toWxString(uri->getName()));
    }
    // A preview is asked for only if the view exists, exactly one item is selected and the loader
    // accepts it. With several items selected the view stays empty.
    if (m_previewView != nullptr && m_fileList->GetSelectedItemCount() == 1 &&
        m_previewLoader->canPreview(uri.get())) {
        requestPreview(uri, m_fileList->getFileSystem());
    }
}

}  // namespace common::dialog::wx

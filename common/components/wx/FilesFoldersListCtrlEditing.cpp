// The editing half of the file list: new folders and renames in place, and the context menu
// that offers them.
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "common/components/wx/FileListTexts.h"
#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersListCtrlEvents.h"
#include "vanto/core/Array.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/win32/LocalFiles.h"
#include "vanto/win32/ShellNamespace.h"
#include "wxutil/WxText.h"

namespace common::components::wx {
namespace {

// Trying more numbered names than this for a new folder means the folder is unusable.
constexpr int kMaxNumberedNames = 10000;
// The new row is scrolled this far below the top of its bounds.
constexpr int kScrollMargin = 30;

wxString text(const char* key, const char* english) {
    wxString out;
    wxutil::lookupWxText(out, vanto::String(key), vanto::String(english));
    return out;
}

wxString key(const char* name) {
    return wxString("common.components.wx.CFilesFoldersListCtrl.") + name;
}

// The UTF-8 buffer made from the key is a temporary that lives until the end of this full
// expression, so its pointer stays valid during the call. Keeping the pointer in a variable of its
// own would leave it dangling.
wxString boxText(const char* name, const char* english) {
    return text(key(name).utf8_str().data(), english);
}

// The length comes from the buffer and not from a search for the terminator, so a NUL inside the
// typed text is carried along and can still be refused by the name check.
vanto::String fromWx(const wxString& value) {
    const wxScopedCharBuffer bytes = value.utf8_str();
    return vanto::String::fromUTF8Bytes(std::string_view(bytes.data(), bytes.length()));
}

// An entry of the folder: the name is taken as it stands, never parsed as a URI, so that no
// character of it can name another folder, a query or a scheme.
vanto::P<vanto::IURI> entryUri(const vanto::IURI& folder, const vanto::String& name,
                               bool asFolder) {
    vanto::P<vanto::IURI> relative;
    // Only the path part is filled, all others are null. A folder gets a closing "/", so "Docs"
    // becomes "Docs/", which is how the rest of the code tells folder URIs from file URIs.
    vanto::newURIFromParts(relative, vanto::String(vanto::null), asFolder ? name + "/" : name,
                           vanto::String(vanto::null), vanto::String(vanto::null),
                           vanto::String(vanto::null), vanto::String(vanto::null),
                           vanto::String(vanto::null));
    vanto::P<vanto::IURI> uri;
    return vanto::newURIWithBase(uri, folder, *relative);
}

// A typed name without one trailing "/" (a folder's name may be typed with it).
vanto::String withoutTrailingSlash(const vanto::String& name) {
    // Takes off one slash only: "Docs/" becomes "Docs", while "Docs//" becomes "Docs/" and is then
    // refused as a name with a slash in it.
    if (!name.isNull() && name->endsWith("/")) {
        return name.substring(0, name.getLength() - 1);
    }
    return name;
}

// The "file" form of a folder, null when it has none.
vanto::P<vanto::IURI> fileFolderOf(const vanto::P<vanto::IURI>& folder) {
    if (!folder) {
        return nullptr;
    }
    // Any scheme but "shellid" comes back unchanged, so a result that is not null need not be a
    // "file" URI; beginNewFolder tests the scheme itself.
    if (!folder->isScheme(vanto::String("shellid"))) {
        return folder;
    }
    try {
        return vanto::win32::toFileUri(*folder);
    } catch (const vanto::CException&) {
        return nullptr;
    }
}

// Strips every slash at both ends, unlike withoutTrailingSlash: "/Docs/" becomes "Docs", and a
// path of slashes only becomes empty.
vanto::String trimmedName(const vanto::String& path) {
    vanto::String name = path;
    while (!name.isEmpty() && name->startsWith("/", 0)) {
        name = name.substring(1, name.getLength());
    }
    while (!name.isEmpty() && name->endsWith("/")) {
        name = name.substring(0, name.getLength() - 1);
    }
    return name;
}

}  // namespace

// Adds a provisional row at the end of the list and opens its label for editing. Nothing is
// created on disk here: the end of the edit leads through onEndLabelEdit and finishNewFolderEdit
// to createFolderAt. Does nothing without a shown folder or while another edit runs.
void CFilesFoldersListCtrl::beginNewFolder(const wxString& proposed) {
    if (!m_currentFolder || isEditing()) {
        return;
    }
    // A name given by the caller is offered as it stands, without a number, even when a folder
    // already has it; createFolderAt reports such a clash after the edit.
    const bool given = !proposed.empty();
    wxString name = given ? proposed : m_newFolderDefaultName;
    const vanto::P<vanto::IURI> base = fileFolderOf(m_currentFolder);
    if (!base || !base->isScheme(vanto::String("file"))) {
        showMessageBox(boxText("foldercreatenoaccess.message", "No folder can be created here."),
                       boxText("foldercreatenoaccess.caption", "Could not create folder"),
                       wxOK | wxICON_ERROR);
        return;
    }
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    // Looks for the first free numbered name. If the default name and the one with " (1)" are both
    // taken, i = 1 fails, i = 2 sets found, and the row is offered with " (2)". The loop runs at
    // least once, so last is set when the error text uses it.
    if (!given && system->folderExists(*entryUri(*base, fromWx(name), true))) {
        bool found = false;
        vanto::P<vanto::IURI> last;
        for (int i = 1; i <= kMaxNumberedNames && !found; ++i) {
            name = m_newFolderDefaultName + wxString::Format(" (%d)", i);
            last = entryUri(*base, fromWx(name), true);
            found = !system->folderExists(*last);
        }
        if (!found) {
            throw vanto::CError(vanto::String("could not create foldername for uri ") +
                                last->toString());
        }
    }
    // Whether a folder can be made here is asked of the folder itself; nothing is created.
    if (!vanto::win32::isLocalFolderWritable(*base)) {
        showMessageBox(boxText("foldercreatenoaccess.message", "No folder can be created here."),
                       boxText("foldercreatenoaccess.caption", "Could not create folder"),
                       wxOK | wxICON_ERROR);
        return;
    }

    // The row gets a label and an icon but no entry in m_itemData. It must therefore go away
    // again, either by DeleteItem or by the new listing after a success.
    const long row = InsertItem(GetItemCount(), name, getFolderImageIndex());
    wxRect bounds;
    // A row whose top lies at 400 scrolls the list by 430. EnsureVisible then brings the row into
    // view should it still be outside, since a label has to be visible to be edited.
    if (GetItemRect(row, bounds, wxLIST_RECT_BOUNDS)) {
        ScrollList(0, bounds.GetTop() + kScrollMargin);
    }
    EnsureVisible(row);
    // All of this must be set before EditLabel, because onBeginLabelEdit runs inside that call and
    // vetoes any edit that starts while m_startsItself is false. The proposed name is kept for an
    // edit that is confirmed but reported as cancelled.
    m_newFolderEdit = true;
    m_proposedName = name;
    m_confirmed = false;
    m_startsItself = true;
    m_editBox = EditLabel(row);
    m_startsItself = false;
    // Without an edit box no end event will come to clean up, so the row and the flag are taken
    // back here. A flag left set would make isEditing block every later edit.
    if (m_editBox == nullptr) {
        DeleteItem(row);
        m_newFolderEdit = false;
        return;
    }
    // The keys go to the text box and not to the list, so the handler is bound to the box to learn
    // whether the edit was closed with Return.
    m_editBox->Bind(wxEVT_KEY_DOWN, &CFilesFoldersListCtrl::onEditKeyDown, this);
}

// Opens the label of the first selected row; the rename itself happens in finishRenameEdit once
// the edit has ended. Returns silently when an edit runs, renaming is switched off or no row is
// selected.
void CFilesFoldersListCtrl::renameSelected() {
    if (isEditing() || !m_renameAllowed) {
        return;
    }
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) {
        return;
    }
    // A rename concerns one item, so the other rows lose their selection. This happens before the
    // row's data is checked, so it stays in effect even when no edit starts.
    for (long other = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other >= 0;
         other = GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        SetItemState(other, 0, wxLIST_STATE_SELECTED);
    }
    const CItemData* data = itemDataAt(row);
    if (data == nullptr || !data->getUri()) {
        return;
    }
    EnsureVisible(row);
    m_renameEdit = true;
    m_startsItself = true;
    m_editBox = EditLabel(row);
    m_startsItself = false;
    if (m_editBox == nullptr) {
        m_renameEdit = false;
        return;
    }
    // The search runs from the end: in "report.tar.gz" the last dot is at 10, so "report.tar" is
    // selected and ".gz" is kept. A folder keeps the selection the edit box starts with, as a dot
    // in its name starts no extension.
    if (!data->getUri()->isFolder()) {
        // Only the base name is selected, so that typing keeps the extension.
        const int dot = m_editBox->GetValue().Find('.', true);
        if (dot != wxNOT_FOUND) {
            m_editBox->SetSelection(0, dot);
        }
    }
}

void CFilesFoldersListCtrl::onBeginLabelEdit(wxListEvent& event) {
    if (!m_startsItself) {
        // A click on a selected label: every rename runs through renameSelected.
        event.Veto();
        postFollowUp(EVT_FILES_FOLDERS_LIST_RENAME);
        return;
    }
    if (m_renameEdit && !m_renameAllowed) {
        event.Veto();
    }
}

// The flag is set anew by each key, so only the last key before the edit closes decides whether it
// counts as confirmed.
void CFilesFoldersListCtrl::onEditKeyDown(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    m_confirmed = code == WXK_RETURN || code == WXK_EXECUTE || code == WXK_NUMPAD_ENTER;
    // Return in an empty box is a cancel. The flag is cleared first, since onEndLabelEdit would
    // otherwise take the cancelled edit as confirmed and create the folder under the proposed
    // name.
    if (m_confirmed && m_editBox != nullptr && m_editBox->GetValue().empty()) {
        m_confirmed = false;
        event.Skip();
        endOwnEdit(true);
        return;
    }
    event.Skip();
}

void CFilesFoldersListCtrl::onLeftDown(wxMouseEvent& event) {
    // A click in the list while a label is edited accepts the typed text, or cancels the edit when
    // the box is empty. It never toggles a check box, because the handler returns before that
    // test.
    if (m_editBox != nullptr && isEditing()) {
        const bool empty = m_editBox->GetValue().empty();
        m_confirmed = !empty;
        endOwnEdit(empty);
        event.Skip();
        return;
    }
    // The check box takes up the first m_iconSize pixels: with a size of 16, x = 15 toggles the
    // row and x = 16 is an ordinary click. The event is not skipped after a toggle, which keeps
    // the list from selecting the row.
    if (m_checkBoxMode && event.GetX() < m_iconSize) {
        int flags = 0;
        const long row = HitTest(event.GetPosition(), flags);
        if (row >= 0) {
            toggleCheck(row);
            return;
        }
    }
    event.Skip();
}

void CFilesFoldersListCtrl::endOwnEdit(bool cancel) {
    m_startsItself = true;
    EndEditLabel(cancel);
    m_startsItself = false;
}

// The event is queued, not handled at once, and the queue owns it. This matters to the finish
// methods: they run while the editing flags are still set, and beginNewFolder or renameSelected
// called directly from them would return without doing anything.
void CFilesFoldersListCtrl::postFollowUp(wxEventType type, const wxString& value) {
    auto* event = new wxCommandEvent(type, 0);
    event->SetString(value);
    wxQueueEvent(this, event);
}

void CFilesFoldersListCtrl::onEndLabelEdit(wxListEvent& event) {
    // The list never changes the label itself: the rows change after the list has closed its
    // edit box, which it still uses while this handler runs.
    event.Veto();
    // The box pointer is cleared on the first end event, so a further one for the same edit stops
    // here and cannot create or rename twice.
    if (m_editBox == nullptr || !isEditing()) {
        return;
    }
    const long row = event.GetIndex();
    const bool cancelled = event.IsEditCancelled();
    const bool newFolder = m_newFolderEdit;
    wxString name;
    // A new folder closed with Return but reported as cancelled still counts, with the proposed
    // name. Any other cancelled edit is dropped. Only leading white space is trimmed: "  a "
    // becomes "a ".
    if (!cancelled || (m_confirmed && newFolder)) {
        name = cancelled ? m_proposedName : event.GetLabel();
        name.Trim(false);
    }
    const bool dropped = cancelled && !(m_confirmed && newFolder);
    // The box belongs to the list, which is about to destroy it, so the pointer goes now. The
    // editing flags stay set until the deferred call has finished, so no new edit can start in
    // between.
    m_editBox = nullptr;
    // Everything is captured by value, because the event and the locals of this handler are gone
    // when the call runs.
    CallAfter([this, row, name, dropped, newFolder] {
        if (newFolder) {
            if (dropped) {
                DeleteItem(row);
                postFollowUp(EVT_FILES_FOLDERS_LIST_REFRESH);
            } else {
                finishNewFolderEdit(row, name);
            }
        } else if (!dropped) {
            // A dropped rename needs no work: the veto has left the old label in the row.
            finishRenameEdit(row, name);
        }
        m_newFolderEdit = false;
        m_renameEdit = false;
    });
}

// Returns true when the name was refused, after telling the user; the caller must then stop before
// it builds a URI from the name.
bool CFilesFoldersListCtrl::refuseName(const vanto::String& name, bool folderCreation) {
    if (isPlainEntryName(name)) {
        return false;
    }
    const wxString caption = folderCreation
                                 ? boxText("foldererror.caption", "Could not create folder")
                                 : boxText("filerenameerror.caption", "Could not rename file");
    showMessageBox(boxText("invalidname.message",
                           "A name cannot contain \"/\" and cannot be \".\" or \"..\"."),
                   caption, wxOK | wxICON_ERROR);
    return true;
}

// Ends a new folder edit. On success the shown folder is listed again, which replaces the
// provisional row by the real one. The failure paths below delete that row and post a follow-up
// event.
void CFilesFoldersListCtrl::finishNewFolderEdit(long row, const wxString& typed) {
    if (!m_currentFolder) {
        return;
    }
    if (typed.empty()) {
        DeleteItem(row);
        postFollowUp(EVT_FILES_FOLDERS_LIST_REFRESH);
        return;
    }
    const vanto::String name = withoutTrailingSlash(fromWx(typed));
    const vanto::P<vanto::IURI> base = fileFolderOf(m_currentFolder);
    if (refuseName(name, true) || !base) {
        DeleteItem(row);
        // The text goes back as it was typed, so that the user can correct it instead of starting
        // over.
        postFollowUp(EVT_FILES_FOLDERS_LIST_RETRY_NEW_FOLDER, typed);
        return;
    }
    // createFolderAt has already shown its message box when it returns false, so only the row and
    // the next attempt are handled here.
    if (createFolderAt(entryUri(*base, name, true))) {
        onFolderSelected(m_currentFolder);
        return;
    }
    DeleteItem(row);
    // The slash added to the proposal does no harm: withoutTrailingSlash takes it off again when
    // the next edit ends.
    postFollowUp(EVT_FILES_FOLDERS_LIST_RETRY_NEW_FOLDER, wxutil::toWxString(name) + "/");
}

// Turns the typed label into a new URI in the item's own folder, renames the item on disk and only
// then changes the row, so a refused or failed rename leaves the row as it was.
void CFilesFoldersListCtrl::finishRenameEdit(long row, const wxString& typed) {
    CItemData* data = itemDataAt(row);
    if (data == nullptr || !data->getUri()) {
        return;
    }
    const vanto::P<vanto::IURI> oldUri = data->getUri();
    const bool folder = oldUri->isFolder();
    // Cuts the folder off the path: "/docs/a.txt" with the folder "/docs/" is cut at 6 and leaves
    // "a.txt". trimmedName removes slashes that remain at the ends, and a null folder means that
    // the whole path is used.
    const vanto::String oldName = trimmedName(oldUri->getPath().substring(
        oldUri->getFolder().isNull() ? 0 : oldUri->getFolder().getLength(),
        oldUri->getPath().getLength()));
    // Detects a row whose label lacks the extension. "report.txt" shown as "report" does not end
    // with its label, so the extension counts as hidden and is put back after the typed name;
    // shown as "report.txt" it is not hidden.
    const bool hiddenExtension =
        !folder && oldUri->hasExtension() && !oldName->endsWith(*data->getName());
    vanto::String name = fromWx(typed);
    if (name.isEmpty()) {
        postFollowUp(EVT_FILES_FOLDERS_LIST_REFRESH);
        return;
    }
    // Only a folder may be typed with a closing slash; for a file the slash stays and refuseName
    // rejects the name.
    if (folder) {
        name = withoutTrailingSlash(name);
    }
    if (refuseName(name, false)) {
        postFollowUp(EVT_FILES_FOLDERS_LIST_RENAME);
        return;
    }
    const vanto::String newName = hiddenExtension ? name + oldUri->getExtension() : name;
    const vanto::P<vanto::IURI> parent = oldUri->getFolderURI();
    if (!parent) {
        return;
    }
    const vanto::P<vanto::IURI> newUri = entryUri(*parent, newName, folder);
    // With a hidden extension the old one was appended above, so the question comes up only when
    // the user could see and edit it. It is asked before the disk is touched, and a No ends the
    // rename.
    const bool extensionChanged = !folder && !(oldUri->getExtension() == newUri->getExtension());
    if (extensionChanged &&
        showMessageBox(boxText("renameFileExtension.message",
                               "You are trying to change the file extension. If you change "
                               "it, the file might become unusable.\nAre you sure you want "
                               "to change it?"),
                       boxText("renameFileExtension.caption", "Change file extension?"),
                       wxYES_NO | wxICON_EXCLAMATION) == wxID_NO) {
        postFollowUp(EVT_FILES_FOLDERS_LIST_REFRESH);
        return;
    }
    if (!renameItem(oldUri, newUri)) {
        postFollowUp(EVT_FILES_FOLDERS_LIST_RENAME);
        return;
    }
    // Listeners have already had onItemRenamed from within renameItem, when the row still carried
    // the old URI. The onItemSelected call at the end comes after this update, so a listener that
    // reads the row then finds the new URI.
    data->setUri(newUri);
    data->setName(hiddenExtension ? name : trimmedName(newName));
    SetItemText(row, wxutil::toWxString(data->getName()));
    // Icon and type are looked up again only for a changed extension. What the file system leaves
    // null is filled in from the Windows shell helpers, and column 2 is Type, counted from zero.
    if (extensionChanged && m_fileSystem) {
        try {
            const vanto::P<vanto::IFileObject> object = m_fileSystem->createFileObject(*newUri);
            vanto::P<vanto::IURI> iconUri = object->getIconUri(false);
            if (!iconUri) {
                iconUri = vanto::win32::getItemIconUri(*newUri, false);
            }
            vanto::String typeName = object->getTypeName();
            if (typeName.isNull()) {
                typeName = vanto::win32::fileTypeNameOfName(newName.toStdString());
            }
            data->setIconIndex(
                getIconImageIndex(iconUri.get(), m_defaultImageIndex, 0, newUri.get()));
            setRowImage(row, *data);
            data->setTypeName(typeName);
            SetItem(row, 2, wxutil::toWxString(typeName));
        } catch (const vanto::CException&) {
            // The file was renamed; its old icon and type stay until the next listing.
        }
    }
    for (IFilesFoldersListCtrlListener* listener : m_listeners) {
        listener->onItemSelected(1, newUri);
    }
}

// Creates the folder and tells the listeners, or shows a message and returns false. It does not
// touch the rows; finishNewFolderEdit lists the folder again.
bool CFilesFoldersListCtrl::createFolderAt(vanto::P<vanto::IURI> folder) {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    if (system->folderExists(*folder)) {
        showMessageBox(boxText("folderexistserror.message",
                               "Could not create folder. A folder with this name already exist."),
                       boxText("folderexistserror.caption", "Could not create folder"),
                       wxOK | wxICON_ERROR);
        return false;
    }
    try {
        system->createFolder(*folder, true);
    } catch (const vanto::CException&) {
        showMessageBox(boxText("foldererror.message", "The folder could not be created."),
                       boxText("foldererror.caption", "Could not create folder"),
                       wxOK | wxICON_ERROR);
        return false;
    }
    for (IFilesFoldersListCtrlListener* listener : m_listeners) {
        listener->onFolderCreated(folder);
    }
    return true;
}

// Moves the item on disk and tells the listeners, but leaves the row to the caller. A closing "/"
// in the old path decides between folder and file, so both URIs must be of the same kind, as
// finishRenameEdit makes them.
bool CFilesFoldersListCtrl::renameItem(vanto::P<vanto::IURI> oldUri, vanto::P<vanto::IURI> newUri) {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    if (oldUri->getPath()->endsWith("/")) {
        const wxString caption =
            boxText("folderexistserrorrename.caption", "Could not rename folder");
        if (!oldUri->isScheme(vanto::String("file"))) {
            showMessageBox(caption, caption, wxOK | wxICON_ERROR);
            return false;
        }
        // Both kinds are looked up, because a file and a folder cannot share a name in one folder.
        if (system->folderExists(*newUri) || system->fileExists(*newUri)) {
            showMessageBox(boxText("folderexistserrorrename.message",
                                   "Could not rename folder. A folder with this name already "
                                   "exist."),
                           caption, wxOK | wxICON_ERROR);
            return false;
        }
        try {
            system->moveFolder(*oldUri, *newUri, false);
        } catch (const vanto::CException&) {
            showMessageBox(boxText("folderrenameerror.message", "The folder could not be renamed."),
                           boxText("folderrenameerror.caption", "Could not rename folder"),
                           wxOK | wxICON_ERROR);
            return false;
        }
    } else {
        if (system->fileExists(*newUri) || system->folderExists(*newUri)) {
            showMessageBox(boxText("fileexistserrorrename.message",
                                   "Could not rename file. A file with this name already exist."),
                           boxText("fileexistserrorrename.caption", "Could not rename file"),
                           wxOK | wxICON_ERROR);
            return false;
        }
        try {
            system->moveFile(*oldUri, *newUri, false);
        } catch (const vanto::CException&) {
            showMessageBox(boxText("filerenameerror.message", "The file could not be renamed."),
                           boxText("filerenameerror.caption", "Could not rename file"),
                           wxOK | wxICON_ERROR);
            return false;
        }
    }
    // Reached only after a successful move; every failure above has shown its message and returned
    // false.
    for (IFilesFoldersListCtrlListener* listener : m_listeners) {
        listener->onItemRenamed(oldUri, newUri);
    }
    return true;
}

std::unique_ptr<wxMenu> CFilesFoldersListCtrl::makeContextMenu(const wxPoint& position) {
    if (m_editBox != nullptr || !m_fileSystem) {
        return nullptr;
    }
    int flags = 0;
    const long hit = HitTest(position, flags);
    int selected = GetSelectedItemCount();
    // With nothing selected the row under the pointer is selected, so that the menu and the
    // listeners have an item to work on. An existing selection is never changed, even when the
    // pointer is on another row.
    if (selected == 0 && hit >= 0) {
        SetItemState(hit, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        selected = 1;
    }
    vanto::P<vanto::IArray> uris = vanto::CArray::create(10);
    bool hitSelected = false;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        hitSelected = hitSelected || row == hit;
        const CItemData* data = itemDataAt(row);
        if (data != nullptr && data->getUri()) {
            uris->add(data->getUri().get());
        }
    }
    // The listener call must stay on the left of the &&. The other way round, one refusal would
    // short-circuit the expression and the remaining listeners would not be asked.
    bool allowed = true;
    for (IFilesFoldersListCtrlListener* listener : m_listeners) {
        // Every listener is asked, also after one has declined.
        allowed = listener->canShowContextMenu(position.x, position.y, uris) && allowed;
    }
    if (!allowed) {
        return nullptr;
    }
    auto menu = std::make_unique<wxMenu>();
    // Offered for any shown folder; whether a folder can really be created there is checked by
    // beginNewFolder. The menu owns the item once it is appended.
    if (m_currentFolder) {
        auto* item = new wxMenuItem(menu.get(), kMenuNewFolder, boxText("newfolder", "New folder"));
        item->SetBitmap(stockIconBitmap(11));
        menu->Append(item);
    }
    // Rename needs exactly one selected row with the pointer on it. With three rows selected, or a
    // click beside the single selected one, the entry is left out.
    if (hitSelected && selected == 1) {
        if (menu->GetMenuItemCount() > 0) {
            menu->AppendSeparator();
        }
        auto* item = new wxMenuItem(menu.get(), kMenuRename, boxText("rename", "Rename"));
        item->SetBitmap(stockIconBitmap(8));
        menu->Append(item);
    }
    if (menu->GetMenuItemCount() == 0) {
        return nullptr;
    }
    return menu;
}

void CFilesFoldersListCtrl::onRightDown(wxMouseEvent& event) {
    // The event is not skipped, so the list's own right-click handling does not run and the
    // selection changes only as makeContextMenu decides. PopupMenu returns after the menu has
    // closed, so the menu outlives its use.
    const std::unique_ptr<wxMenu> menu = makeContextMenu(event.GetPosition());
    if (menu) {
        PopupMenu(menu.get(), event.GetPosition());
    }
}

}  // namespace common::components::wx

/*
 * Wraps the framework's tree-and-list dialog, adding remembered placement and turning picks from
 * other locations into local files. ShowModal loads the settings, places the window, opens the
 * first folder, runs the dialog and saves where the user left it. Picks leave by two ways,
 * GetSelection after the run and onAccept while the dialog is open, and both pass through
 * LocalCopies. The window belongs to this object, which is also its listener, so the destructor
 * has to undo that tie.
 */
#include "kelvad/filedialog/FileOpenDialogEx.h"

#include "kelvad/filedialog/FileDialogLocations.h"
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/ValueStore.h"
#include "vanto/win32/LocalFiles.h"
#include "wxutil/WxText.h"

namespace kelvat {

using vanto::IURI;
using vanto::P;
using vanto::String;

// The add listener is kept only with kStyleSeveralItems; without it onAccept returns at once. An
// empty copyFolder is allowed and limits LocalCopies to items with the "file" scheme.
CFileOpenDialogEx::CFileOpenDialogEx(wxWindow* parent, int style,
                                     const P<vanto::gui::IBaseSkinProvider>& skin, long listStyle,
                                     const std::u16string& moduleKey,
                                     const std::u16string& initialPath,
                                     const std::u16string& copyFolder,
                                     const P<IFileDialogExListener>& addListener)
    : m_settings(SFileDialogSettings::ForModule(moduleKey, initialPath)),
      m_addListener((style & kStyleSeveralItems) != 0 ? addListener : nullptr),
      m_dialog(new common::dialog::wx::CFileFoldersCtrlDialog(parent, style, skin, listStyle)),
      m_copyFolder(copyFolder),
      m_desktopFolder(desktopFolder()) {
    // The dialog only points back: this object owns it.
    m_dialog->addListener(this, false);
}

CFileOpenDialogEx::~CFileOpenDialogEx() {
    // The smart file system must not disable a window that no longer exists.
    if (m_smartOwnerGiven) {
        fileDialogLocationSource().ReleaseSmartOwner(
            reinterpret_cast<std::uint64_t>(static_cast<wxWindow*>(m_dialog)));
    }
    // wxWidgets may delete a top-level window some time after Destroy, so the window can outlive
    // this object. Removing the listener first keeps it from calling back into freed memory.
    m_dialog->removeListener(this);
    m_dialog->Destroy();
}

void CFileOpenDialogEx::AddFilter(const std::vector<String>& extensions, const String& name) {
    m_dialog->addFilter(extensions, name);
}

void CFileOpenDialogEx::SetOkButtonText(const String& text) {
    m_dialog->setOkLabel(text);
}

void CFileOpenDialogEx::SetCancelButtonText(const String& text) {
    m_dialog->setCancelLabel(text);
}

bool CFileOpenDialogEx::Show(bool show) {
    return m_dialog->Show(show);
}

bool CFileOpenDialogEx::Enable(bool enable) {
    return m_dialog->Enable(enable);
}

void CFileOpenDialogEx::SetFocus() {
    m_dialog->SetFocus();
}

void CFileOpenDialogEx::AddFileSystem(const String& name, const P<vanto::IFileSystem>& fileSystem,
                                      const P<vanto::IIconFactory>& iconFactory, bool root,
                                      std::int32_t category) {
    m_dialog->addFileSystem(name, fileSystem, iconFactory, root, category);
}

void CFileOpenDialogEx::AddFavorites(const String& name, const P<vanto::IValueStore>& store) {
    m_dialog->setFavorites(name, store);
}

std::int32_t CFileOpenDialogEx::AddCategory(const String& name) {
    return m_dialog->addFileSystemCategory(name);
}

// The fitted rectangle is not written back to the settings; ShowModal reads the real one from the
// window after the run.
void CFileOpenDialogEx::PlaceDialog() {
    const SDisplayRect fitted =
        fitToDisplays({m_settings.posx, m_settings.posy, m_settings.width, m_settings.height},
                      systemDisplays(), primaryWorkArea());
    m_dialog->setPosition(wxPoint(fitted.x, fitted.y));
    m_dialog->setSize(wxSize(fitted.width, fitted.height));
}

void CFileOpenDialogEx::ShowInitialFolder() {
    if (m_settings.initialDirectory.empty()) {
        return;
    }
    P<IURI> folder = folderUriOf(m_settings.initialDirectory);
    if (!folder) {
        return;
    }
    // A folder that is gone, or that this user may not list, gives way to the desktop.
    if (!vanto::getSystem()->folderExists(*folder) ||
        !vanto::win32::isLocalFolderReadable(*folder)) {
        // The "/" marks the path as a folder, so folderUriOf returns it without asking the file
        // system and does not fall back to the folder containing the desktop.
        folder = folderUriOf(m_desktopFolder + u"/");
    }
    m_dialog->showUri(folder);
}

// No exception leaves this method. A failure before the run returns kDialogFailed without showing
// the dialog; one afterwards, even while saving the settings, returns it too, although the user
// may have confirmed.
int CFileOpenDialogEx::ShowModal() {
    IFileDialogHost& host = fileDialogHost();
    try {
        m_settings.Load(host);
        PlaceDialog();
        ShowInitialFolder();
    } catch (const vanto::CException& error) {
        reportError(error);
        return kDialogFailed;
    } catch (...) {
        return kDialogFailed;
    }
    try {
        const int result = m_dialog->showModal();
        // Placement and folder are remembered whatever the result, so cancelling keeps them as
        // well.
        const wxPoint position = m_dialog->getPosition();
        const wxSize size = m_dialog->getSize();
        m_settings.posx = position.x;
        m_settings.posy = position.y;
        m_settings.width = size.GetWidth();
        m_settings.height = size.GetHeight();
        // A folder without a local path, such as one on a portable device, leaves the earlier
        // folder in the settings.
        if (const std::u16string folder = localFolderPath(m_dialog->getTreeSelection());
            !folder.empty()) {
            m_settings.initialDirectory = folder;
        }
        m_settings.Save(host);
        return result;
    } catch (const vanto::CException& error) {
        reportError(error);
        return kDialogFailed;
    } catch (...) {
        return kDialogFailed;
    }
}

// Never returns null, but may return fewer items than it got. An item that raises is reported and
// skipped, while a null from copyToLocal ends the loop: if the second of four items raises and the
// fourth gives null, the first and third are returned.
P<vanto::IArray> CFileOpenDialogEx::LocalCopies(const vanto::IArray& uris) {
    const P<vanto::IArray> result = vanto::CArray::create(10);
    const P<IURI> copyFolder = m_copyFolder.empty() ? nullptr : folderUriOf(m_copyFolder);
    m_dialog->showCopyProgress();
    for (std::int32_t i = 0; i < uris.getCount(); ++i) {
        const P<IURI> item = resolvedItem(uris.get(i));
        if (!item) {
            continue;
        }
        if (!copyFolder && !item->isScheme(String("file"))) {
            // Without a copy folder only local files can be handed on.
            continue;
        }
        P<IURI> local;
        try {
            // With a copy folder, "file" items go through copyToLocal too, so the dialog decides
            // what happens to them; without one the item is passed on unchanged.
            local = copyFolder ? m_dialog->copyToLocal(copyFolder, item) : item;
        } catch (const vanto::CException& error) {
            reportError(error);
            continue;
        }
        if (!local) {
            break;
        }
        result->add(local.get());
    }
    m_dialog->hideCopyProgress();
    return result;
}

P<vanto::IArray> CFileOpenDialogEx::GetSelection() {
    const P<vanto::IArray> chosen = m_dialog->getSelectedUris();
    return LocalCopies(chosen ? *chosen : *vanto::CArray::create(1));
}

void CFileOpenDialogEx::onAccept(P<vanto::IArray> uris, bool* close, bool* resetChecks) {
    // On this early return close and resetChecks stay as the dialog set them; otherwise the
    // listener may change them.
    if (!m_addListener || !uris) {
        return;
    }
    m_addListener->OnItemsAdded(LocalCopies(*uris), close, resetChecks);
}

}  // namespace kelvat

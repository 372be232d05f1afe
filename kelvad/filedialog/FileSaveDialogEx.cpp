/*
 * Wraps the modal run of the base save dialog in loading and saving the settings of its module
 * key. showModal loads the record, places the window, lets ShowInitialFolder choose the first
 * folder from the record, and after the run writes the new placement and folder back. The filters
 * are set apart from the run: SetFilter replaces them, AddFilter appends one.
 */
#include "kelvad/filedialog/FileSaveDialogEx.h"

#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileTypes.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace kelvat {

using vanto::IURI;
using vanto::P;
using vanto::String;

CFileSaveDialogEx::CFileSaveDialogEx(wxWindow* parent, const std::u16string& title,
                                     const std::u16string& initialPath,
                                     const std::u16string& moduleKey,
                                     const P<vanto::gui::IBaseSkinProvider>& skin)
    : CFileFoldersCtrlSaveDialog(parent, skin),
      m_settings(SFileDialogSettings::ForModule(moduleKey, initialPath)) {
    // Without a title of the caller the dialog keeps its own "Save...".
    if (!title.empty()) {
        SetTitle(wxutil::toWxString(toText(title)));
    }
}

CFileSaveDialogEx::~CFileSaveDialogEx() = default;

// wxWidgets deletes a top-level window given to Destroy() once its pending events are handled; a
// plain delete could leave events for a window that is gone.
void CFileSaveDialogEx::destroy() noexcept {
    Destroy();
}

void CFileSaveDialogEx::AddFilter(const std::vector<String>& extensions, const String& name) {
    addFilter(extensions, name);
}

void CFileSaveDialogEx::SetFilter(const std::u16string& defaultExtension,
                                  const std::u16string& filterText) {
    // addFilters just appends, so the old filters would otherwise stay in front of the new ones.
    clearFilters();
    kelvat::addFilters(toText(defaultExtension), toText(filterText), *this);
}

// Splits the path at its last separator: "/data/out/a.iso" gives the folder "/data/out/" and the
// name "a.iso", while "/data/out/" gives the folder alone. A path without a separator, or one
// whose folder is gone, changes nothing in the dialog.
void CFileSaveDialogEx::ShowInitialFolder() {
    const std::u16string& path = m_settings.initialDirectory;
    const std::size_t separator = path.find_last_of(u"\\/");
    if (path.empty() || separator == std::u16string::npos) {
        return;
    }
    try {
        const P<vanto::ISystem>& system = vanto::getSystem();
        const P<IURI> folder = vanto::uriOfNativePath(toText(path.substr(0, separator + 1)));
        if (!system->folderExists(*folder)) {
            return;
        }
        // A path that names a file: its name is the name proposed.
        const std::u16string name = path.substr(separator + 1);
        // The file need not exist to be proposed, but a last part that is itself a folder is not
        // offered as a file name.
        if (!name.empty() && !system->folderExists(*vanto::uriOfNativePath(toText(path)))) {
            proposeTarget(folder, toText(name));
        } else {
            showUri(folder);
        }
        if (system->fileExists(*vanto::uriOfNativePath(toText(path))) ||
            system->folderExists(*vanto::uriOfNativePath(toText(path)))) {
            const P<vanto::IArray> marked = vanto::CArray::create(1);
            marked->add(folder.get());
            setCheckedUris(marked);
        }
    } catch (const vanto::CException&) {
        // The dialog opens where it would without a first folder.
    }
}

int CFileSaveDialogEx::showModal() {
    IFileDialogHost& host = fileDialogHost();
    // Loading comes first, because the position, the size and the first folder below are all read
    // from the record.
    m_settings.Load(host);
    setPosition(wxPoint(m_settings.posx, m_settings.posy));
    setSize(wxSize(m_settings.width, m_settings.height));
    ShowInitialFolder();
    const int result = CFileFoldersCtrlSaveDialog::showModal();
    // Read whatever the result is. An exception from the run leaves before this point, and then
    // nothing is saved.
    const wxPoint position = getPosition();
    const wxSize size = getSize();
    m_settings.posx = position.x;
    m_settings.posy = position.y;
    m_settings.width = size.GetWidth();
    m_settings.height = size.GetHeight();
    // An empty path keeps the folder that was loaded before the run.
    if (const std::u16string folder = localFolderPath(getTreeSelection()); !folder.empty()) {
        m_settings.initialDirectory = folder;
    }
    m_settings.Save(host);
    return result;
}

}  // namespace kelvat

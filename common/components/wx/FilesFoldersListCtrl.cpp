#include "common/components/wx/FilesFoldersListCtrl.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include "common/components/wx/FilesFoldersListCtrlEvents.h"
#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace common::components::wx {
namespace {

wxString text(const char* key, const char* english) {
    wxString out;
    wxutil::lookupWxText(out, vanto::String(key), vanto::String(english));
    return out;
}

struct SColumn {
    const char* key;
    const char* english;
    int width;
    wxListColumnFormat format;
};

constexpr SColumn kColumns[] = {
    {"common.dialog.wx.CFilesFoldersListCtrl.Name", "Name", 200, wxLIST_FORMAT_LEFT},
    {"common.dialog.wx.CFilesFoldersListCtrl.Date", "Date", 125, wxLIST_FORMAT_LEFT},
    {"common.dialog.wx.CFilesFoldersListCtrl.Type", "Type", 200, wxLIST_FORMAT_LEFT},
    {"common.dialog.wx.CFilesFoldersListCtrl.Size", "Size", 100, wxLIST_FORMAT_RIGHT},
};

constexpr double kColumnShares[] = {0.43, 0.20, 0.25, 0.12};
// Narrower columns could not be grabbed to widen them again.
constexpr int kMinimumColumnWidth = 20;

std::int32_t displayDpi() {
    try {
        const std::int32_t dpi = vanto::getSystemInformation()->getPrimaryMonitorDpi();
        return dpi > 0 ? dpi : 96;
    } catch (const vanto::CException&) {
        return 96;
    }
}

// The folder a URI stands for: itself in folder form, the folder that holds it, or for a URI
// without folder part a copy built from its parts.
vanto::P<vanto::IURI> folderToShow(const vanto::IURI& uri) {
    if (uri.hasFolder()) {
        return uri.isFolder() ? uri.clone() : uri.getFolderURI();
    }
    vanto::P<vanto::IURI> folder;
    return vanto::newURIFromParts(folder, uri.getScheme(), uri.getPath(), uri.getHost(),
                                  uri.getPortText(), uri.getUserInfo(), uri.getQuery(),
                                  uri.getFragment());
}

}  // namespace

CFilesFoldersListCtrl::CItemData::CItemData(vanto::P<vanto::IURI> uri, std::int32_t iconIndex,
                                            std::int32_t checkState, bool folder,
                                            std::int64_t modifiedMs, std::int64_t size,
                                            const vanto::String& typeName,
                                            const vanto::String& name)
    : m_uri(std::move(uri)),
      m_iconIndex(iconIndex),
      m_checkState(checkState),
      m_folder(folder),
      m_modifiedMs(modifiedMs),
      m_size(size),
      m_typeName(typeName),
      m_name(name) {}

CFilesFoldersListCtrl::CFilesFoldersListCtrl(wxWindow* parent, wxWindowID id,
                                             vanto::P<vanto::gui::IBaseSkinProvider> skinProvider,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             const wxValidator& validator, const wxString& name)
    : wxListCtrl(parent, id, pos, size, style | wxLC_REPORT | wxLC_EDIT_LABELS | wxLC_ALIGN_TOP,
                 validator, name),
      m_skinProvider(std::move(skinProvider)),
      m_busyCursor(wxCURSOR_ARROWWAIT) {
    const std::int32_t dpi = displayDpi();
    m_iconSize = 16 * dpi / 96;
    m_imageList = std::make_unique<wxImageList>(m_iconSize, m_iconSize, true, 1);
    SetImageList(m_imageList.get(), wxIMAGE_LIST_SMALL);
    m_newFolderDefaultName =
        text("common.components.wx.CFilesFoldersListCtrl.newfolder", "New folder");
    for (int column = 0; column < 4; ++column) {
        const SColumn& columnInfo = kColumns[column];
        InsertColumn(column, text(columnInfo.key, columnInfo.english), columnInfo.format,
                     columnInfo.width * dpi / 96);
    }

    Bind(wxEVT_LEFT_DOWN, &CFilesFoldersListCtrl::onLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CFilesFoldersListCtrl::onRightDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CFilesFoldersListCtrl::onLeftDoubleClick, this);
    Bind(wxEVT_KEY_DOWN, &CFilesFoldersListCtrl::onKeyDown, this);
    Bind(wxEVT_SIZE, &CFilesFoldersListCtrl::onSize, this);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (m_currentFolder) {
                beginNewFolder();
            }
        },
        kMenuNewFolder);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { renameSelected(); }, kMenuRename);
    Bind(EVT_FILES_FOLDERS_LIST_RETRY_NEW_FOLDER,
         [this](wxCommandEvent& event) { beginNewFolder(event.GetString()); });
    Bind(EVT_FILES_FOLDERS_LIST_RENAME, [this](wxCommandEvent&) { renameSelected(); });
    Bind(EVT_FILES_FOLDERS_LIST_REFRESH, [this](wxCommandEvent&) { reload(); });
    Bind(EVT_FILES_FOLDERS_LIST_ADD_ITEMS, &CFilesFoldersListCtrl::onAddItems, this);
    Bind(EVT_FILES_FOLDERS_LIST_FETCH_ERROR, &CFilesFoldersListCtrl::onFetchError, this);
    Bind(EVT_FILES_FOLDERS_LIST_FETCH_ENDED, &CFilesFoldersListCtrl::onFetchEnded, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CFilesFoldersListCtrl::onItemSelectedEvent, this);
    Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &CFilesFoldersListCtrl::onBeginLabelEdit, this);
    Bind(wxEVT_LIST_END_LABEL_EDIT, &CFilesFoldersListCtrl::onEndLabelEdit, this);
    Bind(wxEVT_LIST_COL_CLICK, &CFilesFoldersListCtrl::onColumnClick, this);
}

CFilesFoldersListCtrl::~CFilesFoldersListCtrl() {
    try {
        stopFetching();
    } catch (const vanto::CException&) {
        // The fetcher's own destructor waits for its thread as well.
    }
    endBusyCursor();
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void CFilesFoldersListCtrl::addListener(IFilesFoldersListCtrlListener* listener) {
    m_listeners.push_back(listener);
}

void CFilesFoldersListCtrl::removeListener(IFilesFoldersListCtrlListener* listener) {
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end()) {
        m_listeners.erase(it);
    }
}

void CFilesFoldersListCtrl::addFilter(IFilesFoldersFilter* filter) {
    m_filters.push_back(filter);
}

void CFilesFoldersListCtrl::removeFilter(IFilesFoldersFilter* filter) {
    const auto found = std::find(m_filters.begin(), m_filters.end(), filter);
    if (found != m_filters.end()) {
        m_filters.erase(found);
    }
}

void CFilesFoldersListCtrl::setCheckBoxMode(bool checkBoxMode) {
    m_checkBoxMode = checkBoxMode;
    auto images = std::make_unique<wxImageList>(checkBoxMode ? 2 * m_iconSize : m_iconSize,
                                                m_iconSize, true, 1);
    SetImageList(images.get(), wxIMAGE_LIST_SMALL);
    m_imageList = std::move(images);
}

void CFilesFoldersListCtrl::setReloadingFlag(bool reloading) {
    const bool changed = reloading != m_reloading;
    m_reloading = reloading;
    if (changed && m_currentFolder) {
        reload();
    }
}

void CFilesFoldersListCtrl::setFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                                          vanto::P<vanto::IIconFactory> iconFactory) {
    m_fileSystem = std::move(fileSystem);
    m_iconFactory = std::move(iconFactory);
    if (!m_fileSystem) {
        // Batches still on their way belong to a location that is gone.
        ++m_generation;
        clearRows();
    }
}

void CFilesFoldersListCtrl::onFolderSelected(vanto::P<vanto::IURI> uri) {
    vanto::P<vanto::IURI> folder;
    if (uri && !uri->isEmpty()) {
        folder = folderToShow(*uri);
    }
    m_currentFolder = folder;
    if (!folder) {
        ++m_generation;
        m_pendingSelection = nullptr;
        clearRows();
        return;
    }
    loadFolder(folder);
}

void CFilesFoldersListCtrl::onSelectionStatesChanged(vanto::P<vanto::IArray> states) {
    if (!m_checkBoxMode) {
        return;
    }
    m_stateTable.clear();
    if (states) {
        for (std::int32_t i = 0; i < states->getCount(); ++i) {
            const auto* state =
                dynamic_cast<const IFilesFoldersCtrlListenerBase::CItemUriSelectionState*>(
                    states->get(i));
            if (state != nullptr && state->getUri()) {
                m_stateTable.put(state->getUri()->toString(), state->getState());
            }
        }
    }
    reapplyCheckStates();
}

void CFilesFoldersListCtrl::onSelectionPathChanged(vanto::P<vanto::IArray>) {}

bool CFilesFoldersListCtrl::canShowTreeContextMenu(std::int32_t, std::int32_t, vanto::IURI*) {
    return true;
}

void CFilesFoldersListCtrl::refresh() {
    if (m_currentFolder) {
        loadFolder(m_currentFolder);
    }
}

void CFilesFoldersListCtrl::reload() {
    const vanto::P<vanto::IURI> folder = m_currentFolder;
    onFolderSelected(nullptr);
    if (folder) {
        onFolderSelected(folder);
    }
}

void CFilesFoldersListCtrl::goToParentFolder() {
    if (!m_currentFolder) {
        return;
    }
    const vanto::P<vanto::IURI> parent = m_currentFolder->getFolderURI();
    if (!parent || parent->toString() == m_currentFolder->toString()) {
        return;
    }
    onFolderSelected(parent);
    for (IFilesFoldersListCtrlListener* listener : m_listeners) {
        listener->onFolderOpened(parent);
    }
}

void CFilesFoldersListCtrl::loadFolder(vanto::P<vanto::IURI> folder) {
    if (m_loading) {
        return;
    }
    m_loading = true;
    try {
        stopFetching();
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    // A new listing: whatever of the previous one is still queued is dropped.
    ++m_generation;
    clearRows();
    m_listingComplete = false;
    m_pendingSelection = nullptr;
    if (!m_busy && !wxIsBusy()) {
        wxBeginBusyCursor(&m_busyCursor);
        m_busy = true;
    }
    m_pendingBatch.clear();
    m_fetchGeneration = m_generation;
    m_fetcher = vanto::newObject<CFilesFoldersListCtrlThread>(this, m_fileSystem, *folder);
}

void CFilesFoldersListCtrl::clearRows() {
    Freeze();
    DeleteAllItems();
    m_itemData.clear();
    Thaw();
}

void CFilesFoldersListCtrl::endBusyCursor() {
    if (m_busy) {
        wxEndBusyCursor();
        m_busy = false;
    }
}

void CFilesFoldersListCtrl::stopFetching() {
    const vanto::P<CFilesFoldersListCtrlThread> fetcher = m_fetcher;
    if (!fetcher) {
        return;
    }
    fetcher->stop();
    m_fetcher = nullptr;
    m_pendingBatch.clear();
    endBusyCursor();
    // Batches it queued before it stopped belong to an unfinished listing.
    ++m_generation;
}

// The fetcher's thread.

void CFilesFoldersListCtrl::onItemFetched(vanto::P<CFilesFoldersListCtrlThreadItem> item) {
    m_pendingBatch.push_back(std::move(item));
    if (m_pendingBatch.size() >= kBatchSize) {
        postBatch(0);
    }
}

void CFilesFoldersListCtrl::onFetchCompleted() {
    postBatch(1);
}

void CFilesFoldersListCtrl::onError(vanto::P<vanto::CException> error) {
    wxQueueEvent(this, new CFilesFoldersListCtrlFetchEvent(EVT_FILES_FOLDERS_LIST_FETCH_ERROR,
                                                           m_fetchGeneration, std::move(error)));
}

void CFilesFoldersListCtrl::onThreadEnded() {
    m_pendingBatch.clear();
    wxQueueEvent(this, new CFilesFoldersListCtrlFetchEvent(EVT_FILES_FOLDERS_LIST_FETCH_ENDED,
                                                           m_fetchGeneration, nullptr));
}

void CFilesFoldersListCtrl::postBatch(std::int32_t last) {
    std::vector<vanto::P<CFilesFoldersListCtrlThreadItem>> items(
        std::make_move_iterator(m_pendingBatch.begin()),
        std::make_move_iterator(m_pendingBatch.end()));
    m_pendingBatch.clear();
    wxQueueEvent(this,
                 new CFilesFoldersListCtrlAddEvent(std::move(items), last, m_fetchGeneration));
}

// Back on the GUI thread.

void CFilesFoldersListCtrl::onAddItems(CFilesFoldersListCtrlAddEvent& event) {
    if (event.getGeneration() != m_generation) {
        return;
    }
    Freeze();
    try {
        for (const vanto::P<CFilesFoldersListCtrlThreadItem>& item : event.getItems()) {
            addFetchedItem(item);
        }
        if (event.getLast() != 0) {
            sortRows();
            m_listingComplete = true;
            applyPendingSelection();
        }
    } catch (...) {
        Thaw();
        throw;
    }
    Thaw();
}

void CFilesFoldersListCtrl::onFetchError(CFilesFoldersListCtrlFetchEvent& event) {
    if (event.getGeneration() != m_generation) {
        return;
    }
    showMessageBox(
        text("common.components.wx.CFilesFoldersTreeCtrl.populateList.message",
             "An error occured while accessing the content.\nPlease try again or contact the "
             "support of your supplier."),
        text("common.components.wx.CFilesFoldersTreeCtrl.populateList.caption",
             "Error accessing content"),
        wxOK | wxICON_ERROR);
}

void CFilesFoldersListCtrl::onFetchEnded(CFilesFoldersListCtrlFetchEvent& event) {
    if (!m_fetcher || event.getGeneration() != m_fetchGeneration) {
        return;
    }
    // The thread has made its last report: joining only waits for it to return.
    const vanto::P<CFilesFoldersListCtrlThread> fetcher = m_fetcher;
    m_fetcher = nullptr;
    fetcher->stop();
    endBusyCursor();
}

int CFilesFoldersListCtrl::showMessageBox(const wxString& message, const wxString& caption,
                                          long style) {
    wxMessageDialog dialog(this, message, caption, style);
    return dialog.ShowModal();
}

void CFilesFoldersListCtrl::fitColumns() {
    const int width = GetSize().GetWidth();
    if (width < 1) {
        return;
    }
    for (int column = 0; column < 4; ++column) {
        SetColumnWidth(
            column, std::max(kMinimumColumnWidth, static_cast<int>(width * kColumnShares[column])));
    }
}

void CFilesFoldersListCtrl::onSize(wxSizeEvent& event) {
    if (!m_firstSizeDone) {
        fitColumns();
        m_firstSizeDone = true;
    }
    event.Skip();
}

}  // namespace common::components::wx

#include <wx/settings.h>

#include "common/components/wx/FileListIcons.h"
#include "common/components/wx/FileListTexts.h"
#include "common/components/wx/FilesFoldersListCtrl.h"
#include "vanto/core/Array.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringComparer.h"
#include "vanto/core/TimeManager.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "wxutil/WxText.h"

namespace common::components::wx {
namespace {

template <class T>
int compareValues(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

struct SSortOrder {
    int column;
    bool ascending;
};

int wxCALLBACK compareRows(wxIntPtr first, wxIntPtr second, wxIntPtr sortData) {
    const auto* a = reinterpret_cast<const CFilesFoldersListCtrl::CItemData*>(first);
    const auto* b = reinterpret_cast<const CFilesFoldersListCtrl::CItemData*>(second);
    const auto* order = reinterpret_cast<const SSortOrder*>(sortData);
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    int result = 0;
    switch (order->column) {
        case 0: {
            // Folders stay above files in both directions.
            if (a->isFolder() != b->isFolder()) {
                return a->isFolder() ? -1 : 1;
            }
            static const vanto::CNumericBasedStringComparer names(true);
            result = names.compare(a->getName(), b->getName());
            break;
        }
        case 1:
            result = compareValues(a->getModifiedMs(), b->getModifiedMs());
            break;
        case 2: {
            const std::strong_ordering types = a->getTypeName() <=> b->getTypeName();
            result = types < 0 ? -1 : (types > 0 ? 1 : 0);
            break;
        }
        case 3:
            result = compareValues(a->getSize(), b->getSize());
            break;
        default:
            break;
    }
    return order->ascending ? result : -result;
}

}  // namespace

CFilesFoldersListCtrl::CItemData* CFilesFoldersListCtrl::itemDataAt(long row) const {
    if (row < 0 || row >= GetItemCount()) {
        return nullptr;
    }
    return reinterpret_cast<CItemData*>(GetItemData(row));
}

void CFilesFoldersListCtrl::addFetchedItem(const vanto::P<CFilesFoldersListCtrlThreadItem>& item) {
    if (!m_filters.empty()) {
        const auto view = vanto::newObject<CSimpleFileObject>(item);
        for (IFilesFoldersFilter* filter : m_filters) {
            if (!filter->accept(*view)) {
                return;
            }
        }
    }
    const vanto::P<vanto::IURI> uri = item->getUri();
    const bool folder = item->isFolder();
    std::int32_t state = 0;
    if (uri && m_stateTable.getCount() > 0) {
        if (const std::int32_t* known = m_stateTable.get(uri->toString())) {
            state = *known;
        }
    }
    auto data = vanto::newObject<CItemData>(uri, -1, state, folder, item->getModifiedTime() / 1000,
                                            item->getSize(), item->getTypeName(), item->getName());
    const vanto::P<vanto::IURI> iconUri = item->getIconUri();
    data->setIconIndex(getIconImageIndex(iconUri.get(), 0, 0, uri.get()));

    const long row = InsertItem(GetItemCount(), wxutil::toWxString(item->getName()));
    const std::int64_t micros = item->getModifiedTime();
    if (micros != 0) {
        SetItem(row, 1, wxutil::toWxString(dateText(micros)));
    }
    if (!item->getTypeName().isNull()) {
        SetItem(row, 2, wxutil::toWxString(item->getTypeName()));
    }
    if (!folder && item->getSize() >= 0) {
        SetItem(row, 3, wxutil::toWxString(fileListSizeText(item->getSize())));
    }
    SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(data.get()));
    m_itemData.push_back(data);
    setRowImage(row, *data);
    if (state == 1 && !m_checkBoxMode) {
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

vanto::String CFilesFoldersListCtrl::dateText(std::int64_t micros) const {
    const vanto::P<vanto::ITimeManager>& times = vanto::getTimeManager();
    return times->formatDateTime(times->utcToLocalUs(micros));
}

void CFilesFoldersListCtrl::setRowImage(long row, const CItemData& data) {
    std::int32_t index = data.getIconIndex();
    if (index >= 0) {
        index += m_checkBoxMode ? data.getCheckState() : 0;
    }
    // A row without a picture of its own shows none.
    SetItemImage(row, index >= 0 && index < m_imageList->GetImageCount() ? index : -1);
}

void CFilesFoldersListCtrl::sortByColumn(int column) {
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = true;
    }
    sortRows();
}

void CFilesFoldersListCtrl::onColumnClick(wxListEvent& event) {
    sortByColumn(event.GetColumn());
}

void CFilesFoldersListCtrl::sortRows() {
    SSortOrder order{m_sortColumn, m_ascending};
    SortItems(compareRows, reinterpret_cast<wxIntPtr>(&order));
}

// Icons.

vanto::P<vanto::IIconFactory> CFilesFoldersListCtrl::iconFactory() const {
    return m_iconFactory ? m_iconFactory : vanto::globalObject<vanto::IIconFactory>();
}

wxBitmap CFilesFoldersListCtrl::loadIconBitmap(const vanto::IURI& iconUri, bool folder) {
    const vanto::P<vanto::IIconFactory> factory = iconFactory();
    vanto::P<vanto::IIcon> icon;
    try {
        icon = factory->loadIcon(iconUri, m_iconSize, m_iconSize);
    } catch (const vanto::CException&) {
        try {
            icon = factory->loadIcon(*fileListStockIconUri(folder ? 3 : 1), m_iconSize, m_iconSize);
        } catch (const vanto::CException&) {
            return wxBitmap();
        }
    }
    return vanto::gui::win32::smallBitmapOf(*icon, m_iconSize, m_iconSize);
}

std::int32_t CFilesFoldersListCtrl::addIconImages(const wxBitmap& icon, bool noCheckBox) {
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    if (!m_checkBoxMode) {
        return m_imageList->Add(
            composeListImage(icon, false, -1, window, m_skinProvider.get(), m_iconSize));
    }
    std::int32_t first = -1;
    for (const int box : {kListBoxUnchecked, kListBoxChecked, kListBoxUndetermined}) {
        const std::int32_t index = m_imageList->Add(composeListImage(
            icon, true, noCheckBox ? -1 : box, window, m_skinProvider.get(), m_iconSize));
        if (first < 0) {
            first = index;
        }
    }
    return first;
}

std::int32_t CFilesFoldersListCtrl::getIconImageIndex(const vanto::IURI* iconUri,
                                                      std::int32_t defaultIndex,
                                                      std::int32_t offset,
                                                      const vanto::IURI* itemUri) {
    bool folder = false;
    bool noCheckBox = false;
    if (itemUri != nullptr && !itemUri->isEmpty()) {
        folder = itemUri->isFolder();
        if (m_fileSystem && m_fileSystem->isUriSupported(*itemUri)) {
            noCheckBox = m_fileSystem->isVirtualUri(*itemUri);
        }
    }
    if (iconUri != nullptr && !iconUri->isEmpty()) {
        const vanto::String key =
            iconUri->toString() + vanto::String::fromInt(folder ? 1 : 0) + (noCheckBox ? "v" : "");
        if (const std::int32_t* known = m_iconCache.get(key)) {
            return offset + *known;
        }
        const wxBitmap icon = loadIconBitmap(*iconUri, folder);
        if (!icon.IsOk()) {
            return defaultIndex;
        }
        const std::int32_t first = addIconImages(icon, noCheckBox);
        m_iconCache.put(key, first);
        return offset + first;
    }
    if (!m_checkBoxMode) {
        return defaultIndex;
    }
    // Rows without an icon of their own: a folder shows the stock folder, a file only its box;
    // each kind has its own images.
    const vanto::String key =
        vanto::String(folder ? "noiconfound-checkbox-folder" : "noiconfound-checkbox-file");
    if (const std::int32_t* known = m_iconCache.get(key)) {
        return offset + *known;
    }
    wxBitmap icon;
    if (folder) {
        icon = loadIconBitmap(*fileListStockIconUri(3), true);
        if (!icon.IsOk()) {
            return defaultIndex;
        }
    }
    const std::int32_t first = addIconImages(icon, false);
    m_iconCache.put(key, first);
    return offset + first;
}

std::int32_t CFilesFoldersListCtrl::getFolderImageIndex() {
    const vanto::String key("folderimage");
    if (const std::int32_t* known = m_iconCache.get(key)) {
        return *known;
    }
    const wxBitmap icon = loadIconBitmap(*fileListStockIconUri(3), true);
    const std::int32_t index = m_imageList->Add(
        composeListImage(icon, m_checkBoxMode, -1, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
                         m_skinProvider.get(), m_iconSize));
    m_iconCache.put(key, index);
    return index;
}

wxBitmap CFilesFoldersListCtrl::stockIconBitmap(std::int32_t kind) {
    const wxBitmap icon = loadIconBitmap(*fileListStockIconUri(kind), kind == 3);
    return composeListImage(icon, false, -1, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE),
                            nullptr, m_iconSize);
}

// Selection, opening and check states.

vanto::P<vanto::IArray> CFilesFoldersListCtrl::getSelectedItemUris() {
    vanto::P<vanto::IArray> uris = vanto::CArray::create(10);
    for (long row = 0; row < GetItemCount(); ++row) {
        const CItemData* data = itemDataAt(row);
        if (data == nullptr || !data->getUri()) {
            continue;
        }
        const bool chosen = m_checkBoxMode ? data->getCheckState() == 1
                                           : GetItemState(row, wxLIST_STATE_SELECTED) != 0;
        if (chosen) {
            uris->add(data->getUri().get());
        }
    }
    return uris;
}

vanto::P<vanto::IURI> CFilesFoldersListCtrl::getFirstSelectedUri() {
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const CItemData* data = itemDataAt(row);
    return data != nullptr ? data->getUri() : nullptr;
}

bool CFilesFoldersListCtrl::selectItem(vanto::P<vanto::IURI> item) {
    if (!item || item->isEmpty()) {
        return false;
    }
    const vanto::P<vanto::IURI> folder =
        item->isFolder() ? item->getFolderURI() : item->toFolderURI();
    const bool shown = folder && m_currentFolder && m_listingComplete && !m_fetcher &&
                       folder->toString() == m_currentFolder->toString();
    if (!shown) {
        onFolderSelected(folder ? folder : item);
        m_pendingSelection = item;
        return false;
    }
    m_pendingSelection = item;
    applyPendingSelection();
    return GetSelectedItemCount() > 0;
}

void CFilesFoldersListCtrl::applyPendingSelection() {
    if (!m_pendingSelection) {
        return;
    }
    const vanto::String wanted = m_pendingSelection->toString();
    m_pendingSelection = nullptr;
    long firstMatch = -1;
    for (long row = 0; row < GetItemCount(); ++row) {
        const CItemData* data = itemDataAt(row);
        const bool match =
            data != nullptr && data->getUri() && data->getUri()->toString() == wanted;
        SetItemState(row, match ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        if (match && firstMatch < 0) {
            firstMatch = row;
        }
    }
    if (firstMatch >= 0) {
        EnsureVisible(firstMatch);
    }
}

void CFilesFoldersListCtrl::activateItem(long row) {
    const CItemData* data = itemDataAt(row);
    if (data == nullptr || !data->getUri()) {
        return;
    }
    const vanto::P<vanto::IURI> uri = data->getUri();
    if (data->isFolder()) {
        vanto::P<vanto::IURI> folder = uri;
        if (!uri->getPath()->endsWith("/")) {
            vanto::newURIFromParts(folder, uri->getScheme(), uri->getPath() + "/", uri->getHost(),
                                   uri->getPortText(), uri->getUserInfo(), uri->getQuery(),
                                   uri->getFragment());
        }
        onFolderSelected(folder);
        for (IFilesFoldersListCtrlListener* listener : m_listeners) {
            listener->onFolderOpened(folder);
        }
    } else if (m_checkBoxMode) {
        toggleCheck(row);
    } else {
        for (IFilesFoldersListCtrlListener* listener : m_listeners) {
            listener->onFileActivated(uri);
        }
    }
}

void CFilesFoldersListCtrl::openSelected() {
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        const CItemData* data = itemDataAt(row);
        const bool folder = data != nullptr && data->isFolder();
        activateItem(row);
        if (folder) {
            // The rows are gone with the folder that was opened.
            return;
        }
    }
}

void CFilesFoldersListCtrl::selectAll() {
    for (long row = 0; row < GetItemCount(); ++row) {
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

void CFilesFoldersListCtrl::toggleCheck(long row) {
    CItemData* data = itemDataAt(row);
    if (!m_checkBoxMode || data == nullptr || !data->getUri()) {
        return;
    }
    const std::int32_t state = data->getCheckState() == 0 ? 1 : 0;
    const vanto::String key = data->getUri()->toString();
    if (state == 1) {
        m_stateTable.put(key, 1);
    } else {
        m_stateTable.remove(key);
    }
    data->setCheckState(state);
    setRowImage(row, *data);
    for (IFilesFoldersListCtrlListener* listener : m_listeners) {
        listener->onItemSelected(state, data->getUri());
    }
}

void CFilesFoldersListCtrl::reapplyCheckStates() {
    for (long row = 0; row < GetItemCount(); ++row) {
        CItemData* data = itemDataAt(row);
        if (data == nullptr || !data->getUri()) {
            continue;
        }
        const std::int32_t* known = m_stateTable.get(data->getUri()->toString());
        const std::int32_t state = known != nullptr ? *known : 0;
        data->setCheckState(state);
        setRowImage(row, *data);
        if (state == 1) {
            SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
}

void CFilesFoldersListCtrl::onItemSelectedEvent(wxListEvent& event) {
    event.Skip();
    if (m_checkBoxMode) {
        return;
    }
    const CItemData* data = itemDataAt(event.GetIndex());
    if (data == nullptr || !data->getUri()) {
        return;
    }
    for (IFilesFoldersListCtrlListener* listener : m_listeners) {
        listener->onItemSelected(0, data->getUri());
    }
}

void CFilesFoldersListCtrl::onKeyDown(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_BACK) {
        goToParentFolder();
    } else if (code == WXK_RETURN || code == WXK_EXECUTE || code == WXK_NUMPAD_ENTER) {
        openSelected();
    } else if ((code == 'A' || code == 'a') && event.ControlDown()) {
        selectAll();
    } else if (code == WXK_F2) {
        renameSelected();
    } else if (code == WXK_F5) {
        reload();
    } else {
        event.Skip();
    }
}

void CFilesFoldersListCtrl::onLeftDoubleClick(wxMouseEvent& event) {
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    if (row >= 0) {
        activateItem(row);
    } else {
        event.Skip();
    }
}

// The fetched item as a file object.

CFilesFoldersListCtrl::CSimpleFileObject::CSimpleFileObject(
    vanto::P<CFilesFoldersListCtrlThreadItem> item)
    : m_item(std::move(item)) {}

std::int32_t CFilesFoldersListCtrl::CSimpleFileObject::getType() {
    return m_item->isFolder() ? 1 : 0;
}
bool CFilesFoldersListCtrl::CSimpleFileObject::isFile() {
    return !m_item->isFolder();
}
bool CFilesFoldersListCtrl::CSimpleFileObject::isFolder() {
    return m_item->isFolder();
}
bool CFilesFoldersListCtrl::CSimpleFileObject::mightContainFolders() {
    return false;
}
bool CFilesFoldersListCtrl::CSimpleFileObject::mightContainNonVirtualItems() {
    return false;
}
vanto::String CFilesFoldersListCtrl::CSimpleFileObject::getName() {
    return m_item->getName();
}
std::int64_t CFilesFoldersListCtrl::CSimpleFileObject::getSize() {
    return m_item->getSize();
}
std::int64_t CFilesFoldersListCtrl::CSimpleFileObject::getAccessTimeMicros() {
    return m_item->getModifiedTime();
}
std::int64_t CFilesFoldersListCtrl::CSimpleFileObject::getModifiedTimeMicros() {
    return m_item->getModifiedTime();
}
std::int64_t CFilesFoldersListCtrl::CSimpleFileObject::getCreatedTimeMicros() {
    return m_item->getModifiedTime();
}
void CFilesFoldersListCtrl::CSimpleFileObject::setCreatedTimeMicros(std::int64_t) {}
std::uint32_t CFilesFoldersListCtrl::CSimpleFileObject::getAttributes() {
    return 0;
}
void CFilesFoldersListCtrl::CSimpleFileObject::setAttributes(std::uint32_t) {}
vanto::P<vanto::IURI> CFilesFoldersListCtrl::CSimpleFileObject::getUri() {
    return m_item->getUri();
}
vanto::P<vanto::IURI> CFilesFoldersListCtrl::CSimpleFileObject::getIconUri(bool open) {
    return open ? m_item->getOpenIconUri() : m_item->getIconUri();
}
vanto::String CFilesFoldersListCtrl::CSimpleFileObject::getTypeName() {
    return m_item->getTypeName();
}

}  // namespace common::components::wx

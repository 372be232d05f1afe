// Check-box mode of the folder tree: the state of each folder, how it spreads to children and
// parents, and how the tree and the file list keep each other informed.
#include <memory>

#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinBitmaps.h"
#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "wxutil/DpiScale.h"

namespace common::components::wx {

using vanto::P;

namespace {

using CSelectionState = IFilesFoldersCtrlListenerBase::CItemUriSelectionState;

// Comparisons in check-box mode work on the URI's full text, so two separate URI objects for one
// folder count as the same entry.
std::u16string textOf(const vanto::IURI& uri) {
    return uri.toString().toStdU16String();
}

// The same entry, whether or not one of the two texts carries the folder's trailing "/".
bool sameEntry(const std::u16string& a, const std::u16string& b) {
    // One slash at most is forgiven: "x/a" matches "x/a/", but "x/a" against "x/a//" differs by
    // two characters and fails. Each length test guarantees that the longer text has at least one
    // character before back() reads it.
    if (a == b) {
        return true;
    }
    if (a.size() + 1 == b.size() && b.back() == u'/') {
        return b.compare(0, a.size(), a) == 0;
    }
    if (b.size() + 1 == a.size() && a.back() == u'/') {
        return a.compare(0, b.size(), b) == 0;
    }
    return false;
}

// A URI without a path gives an empty text, so two such URIs compare as equal; the callers use
// this only to match an entry with the child items of one folder.
std::u16string pathOf(const vanto::IURI& uri) {
    return uri.hasPath() ? uri.getPath().toStdU16String() : std::u16string();
}

// Takes the same flag values that stateImageFor passes to the native renderer, so a value added
// here has to suit DrawCheckBox too. Values without a case, 0 among them, get the normal box.
vanto::gui::EImage skinImageFor(std::int32_t flags) {
    switch (flags) {
        case 0x10:
            return vanto::gui::EImage::CheckBox_Hover;
        case 0x40:
            return vanto::gui::EImage::CheckBox_Checked;
        case 0x41:
        case 0x80:
            return vanto::gui::EImage::CheckBox_Undetermined;
        default:
            return vanto::gui::EImage::CheckBox_Normal;
    }
}

}  // namespace

// Decides whether a folder may carry a check box and be returned as checked. Null, as file-system
// nodes have, is not checkable, nor is a URI that no file system supports.
bool CFilesFoldersTreeCtrl::checkableUri(const vanto::IURI* uri) {
    if (uri == nullptr) {
        return false;
    }
    for (const P<vanto::IFileSystem>& fileSystem : m_fileSystems) {
        if (fileSystem->isUriSupported(*uri)) {
            // The first file system that supports the URI decides alone; later ones are not asked,
            // so their order in m_fileSystems matters when two support the same URI.
            return !fileSystem->isVirtualUri(*uri);
        }
    }
    return false;
}

void CFilesFoldersTreeCtrl::showState(const wxTreeItemId& item, CItemData& data) {
    if (GetStateImageList() != nullptr && checkableUri(data.uri.get())) {
        // The image list built in setCheckBoxes holds the pictures one place higher than the
        // state: 0 shows image 1, 1 shows image 2 and 2 shows image 3. Items that aren't checkable
        // keep no box, although their checkState is still maintained.
        SetItemState(item, data.checkState + 1);
    }
}

// Draws one box picture as an opaque square at the current DPI scale. The skin's picture is
// preferred; when there is no provider, no image URI, no usable bitmap or an exception, the native
// renderer draws it instead.
wxBitmap CFilesFoldersTreeCtrl::stateImageFor(std::int32_t flags) {
    const int side = wxutil::dpiScale(16);
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // The background is painted in the window colour first, because a new bitmap has undefined
    // contents and the skin picture is drawn over it with its transparent parts left out.
    dc.SetPen(wxPen(window, 1));
    dc.SetBrush(wxBrush(window));
    dc.DrawRectangle(0, 0, side, side);
    bool drawn = false;
    if (m_skinProvider) {
        try {
            const vanto::gui::SSkinImage image = m_skinProvider->getImage(skinImageFor(flags));
            if (image.uri) {
                const std::unique_ptr<wxBitmap> picture =
                    common::skin::renderSkinImage(*image.uri, side, side);
                if (picture && picture->IsOk()) {
                    dc.DrawBitmap(*picture, 0, 0, true);
                    drawn = true;
                }
            }
        } catch (const vanto::CException&) {
            // A skin without check-box pictures: the native look below.
        }
    }
    if (!drawn) {
        wxRendererNative::Get().DrawCheckBox(this, dc, wxRect(0, 0, side, side), flags);
    }
    // The bitmap has to be released from the device context before it is handed out, as a bitmap
    // still selected into one can't be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Switching off removes only the pictures; the states and checked entries stay in the item data
// and show again when the mode is switched back on.
void CFilesFoldersTreeCtrl::setCheckBoxes(bool on) {
    m_checkBoxes = on;
    if (!on) {
        AssignStateImageList(nullptr);
        return;
    }
    if (GetStateImageList() == nullptr) {
        const wxBitmap checked = stateImageFor(0x40);
        const wxBitmap unchecked = stateImageFor(0);
        const wxBitmap partly = stateImageFor(0x41);
        const int side = wxutil::dpiScale(16);
        auto* images = new wxImageList(side, side, true, 1);
        // The unchecked picture is added twice so that index 0 is filled and showState's offset of
        // one leads to the right picture.
        images->Add(unchecked);
        images->Add(unchecked);
        images->Add(checked);
        images->Add(partly);
        // The tree control takes ownership of the list, so it is not deleted here; passing null
        // above frees it the same way.
        AssignStateImageList(images);
    }
    refreshStatesBelow(GetRootItem());
}

// Redraws the boxes of all descendants from their stored states, changing none of them. The item
// itself is left to the caller.
void CFilesFoldersTreeCtrl::refreshStatesBelow(const wxTreeItemId& item) {
    for (const wxTreeItemId& child : childrenOf(item)) {
        if (CItemData* data = itemData(child)) {
            showState(child, *data);
        }
        refreshStatesBelow(child);
    }
}

void CFilesFoldersTreeCtrl::onStateImageClick(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    CItemData* data = itemData(item);
    if (data == nullptr || !data->uri || data->fileSystemIndex < 0) {
        return;
    }
    // A partly checked folder (2) becomes unchecked on a click, like a checked one; only an
    // unchecked folder becomes checked.
    const std::int32_t state = data->checkState == 0 ? 1 : 0;
    data->checkState = state;
    showState(item, *data);
    refreshStatesBelow(item);
    const auto index = static_cast<std::size_t>(data->fileSystemIndex);
    // The loop runs over a copy, so a listener that adds or removes listeners in its callback does
    // not disturb the iteration. The file system is set first, so that listeners know it when the
    // folder arrives.
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        listener->setFileSystem(m_fileSystems[index], m_iconFactories[index]);
        listener->onFolderSelected(data->uri);
    }
    if (state == 1) {
        recordAllEntries(*data);
    } else {
        data->checkedEntries.clear();
        clearBelow(item);
    }
    const wxTreeItemId parent = GetItemParent(item);
    // The parent's entry list has to be corrected before propagateUp(parent) runs: that call
    // derives the parent's state from this list and updates only the lists further up. Checking
    // one of three unchecked subfolders gives child states 1, 0, 0, so the parent becomes 2 and is
    // itself entered in its own parent's list.
    if (CItemData* parentData = itemData(parent)) {
        if (state == 0) {
            parentData->removeUri(*data->uri);
        } else {
            parentData->addUri(*data->uri);
        }
    }
    propagateDown(item);
    if (parent.IsOk()) {
        propagateUp(parent);
    }
    // Comes last so that the listeners receive the states after they have spread both ways.
    notifySelectionStates(item, *data);
}

// Reads the folder's entries, files included, straight from its file system instead of from the
// tree. The listed flag separates a folder that is really empty from one that could not be read,
// since both return an empty vector.
std::vector<P<vanto::IURI>> CFilesFoldersTreeCtrl::listEntries(CItemData& data, bool& listed) {
    std::vector<P<vanto::IURI>> entries;
    listed = false;
    if (!data.uri || data.fileSystemIndex < 0) {
        return entries;
    }
    try {
        const P<vanto::IFileObjectCursor> cursor =
            m_fileSystems.at(static_cast<std::size_t>(data.fileSystemIndex))
                ->createFolderContentsCursor(*data.uri, vanto::String(u""));
        if (!cursor) {
            return entries;
        }
        while (cursor->next()) {
            if (const P<vanto::IURI> uri = cursor->getUri()) {
                entries.push_back(uri);
            }
        }
        listed = true;
    } catch (const vanto::CException&) {
        // A listing that breaks off halfway is dropped whole, so a partial list is never taken for
        // the folder's full contents.
        entries.clear();
    }
    return entries;
}

void CFilesFoldersTreeCtrl::recordAllEntries(CItemData& data) {
    bool listed = false;
    const std::vector<P<vanto::IURI>> entries = listEntries(data, listed);
    // When the folder can't be read, the entries recorded earlier stay as they are instead of
    // being lost.
    if (!listed) {
        return;
    }
    data.checkedEntries.clear();
    for (const P<vanto::IURI>& entry : entries) {
        data.addUri(*entry);
    }
}

// Besides answering, this prunes data.checkedEntries, so it changes the item. With a, b, c on disk
// and a, b, z checked, z is dropped and the answer is false because c is missing.
bool CFilesFoldersTreeCtrl::allEntriesChecked(CItemData& data) {
    if (!checkableUri(data.uri.get())) {
        return false;
    }
    bool listed = false;
    const std::vector<P<vanto::IURI>> entries = listEntries(data, listed);
    // Entries that left the folder since they were checked say nothing about it any more: a
    // folder emptied on disk is not "checked" because of what it once held.
    if (listed) {
        std::vector<P<vanto::IURI>> current;
        for (const P<vanto::IURI>& checked : data.checkedEntries) {
            const std::u16string text = textOf(*checked);
            for (const P<vanto::IURI>& entry : entries) {
                if (sameEntry(text, textOf(*entry))) {
                    current.push_back(checked);
                    break;
                }
            }
        }
        data.checkedEntries = std::move(current);
    }
    // Having no entries counts as everything checked, both for an empty folder and for one that
    // couldn't be listed. In the second case the checked entries were not pruned, so propagateUp
    // can still tell a checked folder from an unchecked one by them.
    if (entries.empty()) {
        return true;
    }
    if (data.checkedEntries.empty()) {
        return false;
    }
    for (const P<vanto::IURI>& entry : entries) {
        if (!data.hasUri(*entry)) {
            return false;
        }
    }
    return true;
}

// Resets states and checked entries at every level below the item, whereas propagateDown changes
// states alone. The item's own data is the caller's task.
void CFilesFoldersTreeCtrl::clearBelow(const wxTreeItemId& item) {
    for (const wxTreeItemId& child : childrenOf(item)) {
        if (CItemData* data = itemData(child)) {
            data->checkedEntries.clear();
            data->checkState = 0;
            showState(child, *data);
        }
        clearBelow(child);
    }
}

void CFilesFoldersTreeCtrl::propagateDown(const wxTreeItemId& item) {
    const CItemData* data = itemData(item);
    // Only a clear state spreads: a partly checked folder says nothing about which children are
    // checked, so theirs are kept.
    if (data == nullptr || (data->checkState != 0 && data->checkState != 1)) {
        return;
    }
    for (const wxTreeItemId& child : childrenOf(item)) {
        if (CItemData* childData = itemData(child)) {
            childData->checkState = data->checkState;
            showState(child, *childData);
            propagateDown(child);
        }
    }
}

// Recomputes the item's state from its child items and its folder's entries, then climbs until it
// passes the root. Items without a URI keep their state but don't stop the climb. Outside
// check-box mode it does nothing.
void CFilesFoldersTreeCtrl::propagateUp(const wxTreeItemId& item) {
    if (!m_checkBoxes || !item.IsOk()) {
        return;
    }
    CItemData* data = itemData(item);
    if (data == nullptr) {
        return;
    }
    if (data->uri) {
        // Both flags stay true for a folder without child items; the unchecked branch is tested
        // first, so there the checked entries decide. For a folder holding just files a and b,
        // none checked gives 0, a alone gives 2, and both give 1.
        bool allUnchecked = true;
        bool allChecked = true;
        for (const wxTreeItemId& child : childrenOf(item)) {
            const CItemData* childData = itemData(child);
            const std::int32_t state = childData != nullptr ? childData->checkState : 0;
            allUnchecked = allUnchecked && state == 0;
            allChecked = allChecked && state == 1;
            if (!allUnchecked && !allChecked) {
                break;
            }
        }
        const std::int32_t before = data->checkState;
        std::int32_t state = 2;
        if (allUnchecked) {
            // Whether every entry is checked is asked first: it also forgets checked entries
            // that are no longer in the folder.
            const bool everything = allEntriesChecked(*data);
            state = data->checkedEntries.empty() ? 0 : (everything ? 1 : 2);
        } else if (allChecked) {
            // Child items cover only folders, so the files are asked for as well: with every
            // subfolder checked but one file not, the folder is partly checked.
            state = allEntriesChecked(*data) ? 1 : 2;
        }
        data->checkState = state;
        showState(item, *data);
        const wxTreeItemId parent = GetItemParent(item);
        CItemData* parentData = itemData(parent);
        // The parent's list follows only a change of state. A partly checked folder is entered
        // there too, so being in the list means "at least partly checked".
        if (parentData != nullptr && state != before) {
            if (state == 0) {
                parentData->removeUri(*data->uri);
            } else {
                parentData->addUri(*data->uri);
            }
        }
    }
    propagateUp(GetItemParent(item));
}

// Builds the list of states that the listeners show for the folder's entries. Everything recorded
// starts as checked (1), then subfolders whose items are partly checked are lowered to 2. With A/
// and f.txt recorded and A/ partly checked, the result is A/ with 2 and f.txt with 1.
void CFilesFoldersTreeCtrl::notifySelectionStates(const wxTreeItemId& item, CItemData& data) {
    P<vanto::IArray> states;
    vanto::newArray(states);
    for (const P<vanto::IURI>& entry : data.checkedEntries) {
        states->add(vanto::newObject<CSelectionState>(*entry, 1).get());
    }
    // The child items must exist before they can be searched for partly checked ones.
    fillIfNeeded(item);
    for (const wxTreeItemId& child : childrenOf(item)) {
        const CItemData* childData = itemData(child);
        if (childData == nullptr || childData->checkState != 2 || !childData->uri) {
            continue;
        }
        const std::u16string text = textOf(*childData->uri);
        bool replaced = false;
        for (std::int32_t i = 0; i < states->getCount(); ++i) {
            auto* state = vanto::interfaceCast<CSelectionState>(states->get(i));
            if (state != nullptr && sameEntry(textOf(*state->getUri()), text)) {
                states->set(i, vanto::newObject<CSelectionState>(*state->getUri(), 2).get());
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            states->add(vanto::newObject<CSelectionState>(*childData->uri, 2).get());
        }
    }
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        listener->onSelectionStatesChanged(states);
    }
}

// Applies a check made on an entry of the selected folder. The entry is recorded there, and a
// subfolder's item, if it has one, is marked as well.
void CFilesFoldersTreeCtrl::checkEntry(const vanto::IURI& uri) {
    const wxTreeItemId selected = GetSelection();
    CItemData* data = itemData(selected);
    if (data == nullptr) {
        return;
    }
    data->addUri(uri);
    if (uri.isFolder()) {
        fillIfNeeded(selected);
        const std::u16string path = pathOf(uri);
        for (const wxTreeItemId& child : childrenOf(selected)) {
            CItemData* childData = itemData(child);
            if (childData != nullptr && childData->uri && pathOf(*childData->uri) == path) {
                childData->checkState = 1;
                showState(child, *childData);
                break;
            }
        }
    }
    // Also a checked folder without an item of its own changes the state of the selected
    // folder, so that it is found again when the checked URIs are read.
    propagateUp(selected);
    // The order matters: propagateUp first computes the selected folder's new state, which
    // propagateDown then copies to the children. The other way round, a folder still at 0 would
    // reset the child just checked.
    propagateDown(selected);
}

// With full set, a folder's item and everything below it are reset; otherwise only the selected
// folder's record of the entry goes and the subfolder's item keeps its state.
void CFilesFoldersTreeCtrl::uncheckEntry(const vanto::IURI& uri, bool full) {
    const wxTreeItemId selected = GetSelection();
    CItemData* data = itemData(selected);
    if (data == nullptr) {
        return;
    }
    data->removeUri(uri);
    if (uri.isFolder() && full) {
        const wxTreeItemId item = findItem(uri);
        if (CItemData* itemState = itemData(item)) {
            itemState->checkedEntries.clear();
            itemState->checkState = 0;
            showState(item, *itemState);
            clearBelow(item);
        }
    }
    // Up before down, as in checkEntry: a selected folder still at 1 would otherwise check the
    // entry's item again.
    propagateUp(selected);
    propagateDown(selected);
}

// Adds to the checks already there and clears none. A null array and elements that are not URIs
// are ignored.
void CFilesFoldersTreeCtrl::setCheckedUris(const P<vanto::IArray>& uris) {
    if (!uris) {
        return;
    }
    for (std::int32_t i = 0; i < uris->getCount(); ++i) {
        if (const auto* uri = vanto::interfaceCast<vanto::IURI>(uris->get(i))) {
            checkUri(*uri);
        }
    }
}

void CFilesFoldersTreeCtrl::checkUri(const vanto::IURI& uri) {
    // The search fills folders on the way, so a folder not opened yet can be checked. A URI
    // without an item is skipped silently.
    const wxTreeItemId item = findItem(uri);
    CItemData* data = itemData(item);
    if (data == nullptr || !data->uri) {
        return;
    }
    // The state is kept even when the boxes are off, so it can be shown once setCheckBoxes turns
    // them on.
    data->checkState = 1;
    if (m_checkBoxes) {
        showState(item, *data);
    }
    const std::vector<IFilesFoldersTreeCtrlListener*> listeners = m_listeners;
    for (IFilesFoldersTreeCtrlListener* listener : listeners) {
        listener->onFolderSelected(data->uri);
    }
    recordAllEntries(*data);
    propagateDown(item);
    const wxTreeItemId parent = GetItemParent(item);
    if (CItemData* parentData = itemData(parent)) {
        parentData->addUri(*data->uri);
        propagateUp(parent);
    }
}

// An empty tree gives an empty array, not null. The result is read from the stored states and
// entries without filling further folders.
P<vanto::IArray> CFilesFoldersTreeCtrl::getCheckedUris() {
    P<vanto::IArray> out;
    vanto::newArray(out);
    if (GetRootItem().IsOk()) {
        collectChecked(GetRootItem(), *out);
    }
    return out;
}

// A checked folder stands for all its contents and ends the descent, so nothing below it is
// returned twice; an unchecked one ends it too. Partly checked folders, and items that aren't
// checkable, are searched further. A partly checked folder with sub/ checked, a.txt checked and a
// checked folder that has no item yields sub/ first, then the other two in recorded order.
void CFilesFoldersTreeCtrl::collectChecked(const wxTreeItemId& item, vanto::IArray& out) {
    const CItemData* data = itemData(item);
    if (data != nullptr && data->uri && checkableUri(data->uri.get())) {
        if (data->checkState == 1) {
            out.add(data->uri->clone().get());
            return;
        }
        if (data->checkState == 0) {
            return;
        }
    }
    const std::vector<wxTreeItemId> children = childrenOf(item);
    for (const wxTreeItemId& child : children) {
        collectChecked(child, out);
    }
    if (data == nullptr) {
        return;
    }
    for (const P<vanto::IURI>& entry : data->checkedEntries) {
        if (!entry->isFolder()) {
            out.add(entry->clone().get());
            continue;
        }
        // A folder checked in the file list that has no item of its own in the tree (not
        // shown there) is returned itself; folders with an item answered above.
        const std::u16string path = pathOf(*entry);
        bool hasItem = false;
        for (const wxTreeItemId& child : children) {
            const CItemData* childData = itemData(child);
            if (childData != nullptr && childData->uri && pathOf(*childData->uri) == path) {
                hasItem = true;
                break;
            }
        }
        if (!hasItem) {
            out.add(entry->clone().get());
        }
    }
}

void CFilesFoldersTreeCtrl::childrenTakeState(const wxTreeItemId& item, CItemData& data) {
    // A partly checked folder gives its children 0 here, while propagateDown would leave them
    // alone, so calling this on one discards the states they had. Only the direct children are
    // set, and their checked entries stay untouched.
    const std::int32_t state = data.checkState == 1 ? 1 : 0;
    for (const wxTreeItemId& child : childrenOf(item)) {
        if (CItemData* childData = itemData(child)) {
            childData->checkState = state;
            showState(child, *childData);
        }
    }
}

}  // namespace common::components::wx

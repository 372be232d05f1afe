/*
 * Implements the tree of folders and files behind a data volume. Folders own their items through
 * counted references while the link upwards is a plain pointer, so every way an item leaves a
 * folder here also clears that pointer. Paths are not stored: both path methods walk the parent
 * links at each call and follow a change in the tree at once.
 */
#include "common/discaccess/VolumeModel.h"

#include <algorithm>

#include "vanto/core/Cast.h"

namespace common::anvil::wx {

CVolumeItem::CVolumeItem(const wxString& name, const wxFileName& fileName)
    : m_name(name), m_fileName(fileName) {}

vanto::P<CFolder> CVolumeItem::getParent() const {
    return vanto::P<CFolder>(m_parent);
}

void CVolumeItem::copyFrom(const CVolumeItem& other) {
    m_name = other.m_name;
    m_fileName = other.m_fileName;
}

std::vector<wxString> CVolumeItem::discDirectories() const {
    // Names from the item up to the folder just below the root; the root itself has no parent
    // and is never taken.
    std::vector<wxString> names;
    if (isFolder()) {
        names.push_back(m_name);
    }
    for (const CFolder* folder = m_parent; folder != nullptr && folder->m_parent != nullptr;
         folder = folder->m_parent) {
        names.push_back(folder->m_name);
    }
    // The walk went upwards: a file in photos/2026 collected "2026", then "photos", and is turned
    // round to "photos", "2026".
    std::reverse(names.begin(), names.end());
    return names;
}

wxFileName CVolumeItem::getDiscPath() const {
    wxFileName path;
    for (const wxString& name : discDirectories()) {
        // A file name cannot hold an empty directory (the root's own name) or one with a
        // separator in it.
        if (!name.empty() && name.find(wxFileName::GetPathSeparator()) == wxString::npos) {
            path.AppendDir(name);
        }
    }
    if (!isFolder()) {
        // The whole name is the name part: "a.b.c" is not split at its last dot.
        path.SetName(m_name);
        path.ClearExt();
    }
    return path;
}

wxString CVolumeItem::getDiscPathText() const {
    wxString text;
    bool first = true;
    for (const wxString& name : discDirectories()) {
        // The flag rather than an empty text decides, so a folder without a name still gets its
        // separator: "" and "a" give "/a".
        if (!first) {
            text += '/';
        }
        text += name;
        first = false;
    }
    if (!isFolder() && !m_name.empty()) {
        text += '/';
        text += m_name;
    }
    return text;
}

CFolder::CFolder(const wxString& name, const wxFileName& fileName) : CVolumeItem(name, fileName) {}

CFolder::~CFolder() {
    // Items that outlive the folder must not point back to it.
    for (const vanto::P<CVolumeItem>& item : m_items) {
        item->m_parent = nullptr;
    }
}

void CFolder::copyFrom(const CVolumeItem& other) {
    // The cast comes first so that a wrong kind raises before anything is changed.
    const CFolder& folder = *vanto::strictCast<CFolder>(&other);
    CVolumeItem::copyFrom(folder);
    for (const vanto::P<CVolumeItem>& item : folder.m_items) {
        vanto::P<CVolumeItem> copy;
        if (item->isFolder()) {
            copy = vanto::newObject<CFolder>();
        } else {
            copy = vanto::newObject<CFile>();
        }
        // The virtual call descends into subfolders, and the copy was made of the item's own kind,
        // as its cast requires.
        copy->copyFrom(*item);
        addItem(copy);
    }
}

void CFolder::clear() {
    removeAllItems();
}

void CFolder::removeAllItems() {
    std::vector<vanto::P<CVolumeItem>> items;
    // The local list keeps the items alive while their links are cleared; those held nowhere else
    // are destroyed on return.
    items.swap(m_items);
    for (const vanto::P<CVolumeItem>& item : items) {
        item->m_parent = nullptr;
    }
}

void CFolder::addItem(const vanto::P<CVolumeItem>& item) {
    // With null turned away here, the loops over m_items need no check.
    if (!item) {
        return;
    }
    item->m_parent = this;
    m_items.push_back(item);
}

void CFolder::removeItem(const CVolumeItem* item) {
    const auto found =
        std::find_if(m_items.begin(), m_items.end(),
                     [item](const vanto::P<CVolumeItem>& held) { return held.get() == item; });
    if (found == m_items.end()) {
        return;
    }
    // A reference of its own keeps the item alive through the erase, which invalidates the
    // iterator.
    const vanto::P<CVolumeItem> removed = *found;
    removed->m_parent = nullptr;
    m_items.erase(found);
}

vanto::P<CVolumeItem> CFolder::getItem(std::int32_t index) const {
    if (index < 0 || index >= getItemCount()) {
        return {};
    }
    return m_items[static_cast<size_t>(index)];
}

CFile::CFile(const wxString& name, const wxFileName& fileName, std::uint64_t size)
    : CVolumeItem(name, fileName), m_size(size) {}

void CFile::copyFrom(const CVolumeItem& other) {
    CVolumeItem::copyFrom(other);
    m_size = vanto::strictCast<CFile>(&other)->m_size;
}

CDataVolume::CDataVolume() : m_root(vanto::newObject<CFolder>()) {}

void CDataVolume::clear() {
    // The root object itself stays, so references from getRoot() still lead to this volume's tree.
    m_root->clear();
}

}  // namespace common::anvil::wx

/*
 * Hands out whole-number indexes for icon names and turns them back into names. The vector finds a
 * name by index and the map an index by name; both grow together under one lock.
 */
#include "vanto/win32/SystemImageList.h"

#include "vanto/core/ScopedLock.h"

namespace vanto::win32 {

CSystemImageList::CSystemImageList() : m_lock(createMutex()) {}

std::int32_t CSystemImageList::indexOf(const String& iconName) {
    if (iconName.isNull() || iconName.isEmpty()) {
        return -1;
    }
    CScopedLock lock(m_lock);
    const std::u16string key = iconName.toStdU16String();
    const auto found = m_indexes.find(key);
    if (found != m_indexes.end()) {
        return found->second;
    }
    // The size before the insertion is the new index, so the third name gets 2.
    const auto index = static_cast<std::int32_t>(m_names.size());
    m_names.push_back(iconName);
    m_indexes.emplace(key, index);
    return index;
}

String CSystemImageList::nameAt(std::int32_t index) {
    CScopedLock lock(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_names.size()) {
        return String(null);
    }
    return m_names[static_cast<std::size_t>(index)];
}

CSystemImageList& CSystemImageList::get() {
    static CSystemImageList list;
    return list;
}

}  // namespace vanto::win32

/*
 * Copies an item's description through the interface, resets it, and gives items without data a
 * createStream() that throws.
 */
#include "zubarc/ArchiveItem.h"

#include "zubarc/Error.h"

namespace zubarc {

void CArchiveItemInfo::assign(const IArchiveItemInfo& other) {
    if (&other == this) {
        return;
    }
    m_kind = other.getKind();
    // Building a std::string from a null pointer is undefined, so a missing name becomes an empty
    // one.
    m_name = other.getName() != nullptr ? other.getName() : "";
    m_size = other.getSize();
    m_creationTime = other.getCreationTime();
    m_lastWriteTime = other.getLastWriteTime();
    m_lastAccessTime = other.getLastAccessTime();
    m_extra.assign(other.getExtraData());
}

void CArchiveItemInfo::clear() {
    // -1 is neither a file nor a folder.
    m_kind = -1;
    m_name.clear();
    m_size = 0;
    m_creationTime = m_lastWriteTime = m_lastAccessTime = 0;
    m_extra.clear();
}

IStream* CArchiveItemBase::createStream() {
    throw CError(kNotSupported, "CArchiveItemBase: createStream not supported.");
}

}  // namespace zubarc

/*
 * Derives an archive entry's name and kind from its URI and fixes its time at construction.
 */
#include "vanto/data/ArchiveFileObject.h"

#include "vanto/core/TimeManager.h"

namespace vanto::archive {

CArchiveEntryObject::CArchiveEntryObject(const P<IURI>& uri, const String& comment,
                                         std::int64_t time)
    : m_name(uri->getName()), m_comment(comment), m_time(time), m_uri(uri) {
    // Keeps getName from returning a null string when the URI has no name.
    if (m_name.isNull()) {
        m_name = String(u"");
    }
}

std::int32_t CArchiveEntryObject::getType() {
    if (isFolder()) {
        return 1;
    }
    if (isFile()) {
        return 0;
    }
    throw CArchiveException(String(u"Error unknown file type"));
}

bool CArchiveEntryObject::isFile() {
    // A URI with no path that is no folder either is not a file, so getType raises.
    return m_uri->hasPath() && !m_uri->isFolder();
}

bool CArchiveEntryObject::isFolder() {
    return m_uri->isFolder();
}

// Only -1 is replaced; a time of 0 is kept.
CArchiveFileObject::CArchiveFileObject(const IURI& uri, const String& comment, std::int64_t time)
    : CArchiveEntryObject(uri.clone(), comment,
                          time == -1 ? getTimeManager()->getCurrentTimeUs() : time) {}

}  // namespace vanto::archive

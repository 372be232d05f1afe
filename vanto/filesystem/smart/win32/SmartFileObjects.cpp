/*
 * Presents smart URIs as file objects. A volume hands out its one root URI, the root object
 * answers from its kind alone, and the cursor unpacks each entry's record into a real URI and asks
 * the file-system manager for the object it forwards to. setCurrent is the one place where the
 * cursor's entry changes, for a listing as well as for a single entry.
 */
#include "vanto/filesystem/smart/win32/SmartFileObjects.h"

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Icon.h"
#include "vanto/core/TimeManager.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"

namespace vanto::filesystem::smart::win32 {

namespace {

// Stock icons of the icon factory.
constexpr std::int32_t kStockFolderClosed = 3;
constexpr std::int32_t kStockFolderOpen = 4;

}  // namespace

P<IConstEnum> CSmartFileSystemVolumeWin32::getRootUris() {
    const P<IArray> roots = CArray::create(1);
    roots->add(makeSmartRootUri(m_type).get());
    return roots->createConstEnum();
}

CSmartFileSystemRootFileObject::CSmartFileSystemRootFileObject(const IURI& uri, std::int32_t type)
    : m_uri(uri.clone()), m_type(type) {}

std::int64_t CSmartFileSystemRootFileObject::getAccessTimeMicros() {
    return getTimeManager()->getCurrentTimeUs();
}

P<IURI> CSmartFileSystemRootFileObject::getIconUri(bool open) {
    return globalObject<IIconFactory>()->getStockIconUri(open ? kStockFolderOpen
                                                              : kStockFolderClosed);
}

CSmartFileObjectCursor::CSmartFileObjectCursor(const P<IConstEnum>& entries) : m_entries(entries) {}

// m_entries stays null here, so next returns false and the object keeps its one entry.
CSmartFileObjectCursor::CSmartFileObjectCursor(const IURI& entry) {
    setCurrent(entry);
}

// Decided from the stored text without touching the real object, so before the first step it gives
// 0 instead of throwing.
std::int32_t CSmartFileObjectCursor::getType() {
    const String path = m_record.getPath();
    return !path.isEmpty() && path->endsWith(u"/") ? 1 : 0;
}

bool CSmartFileObjectCursor::next() {
    if (!m_entries || !m_entries->hasMore()) {
        return false;
    }
    const PC<IBase> item = m_entries->nextConst();
    const IURI* entry = interfaceCast<IURI>(item.get());
    if (!entry) {
        throw CError(String("smart listing holds no uri"));
    }
    setCurrent(*entry);
    return true;
}

void CSmartFileObjectCursor::setCurrent(const IURI& entry) {
    const SmartUriData record = parseSmartUri(entry);
    P<IURI> realUri;
    newURIFromString(realUri, record.getPath());
    P<IFileObject> real = getFileSystemManager()->createFileObject(*realUri);
    // The members change only after the calls that may throw, so a failed step leaves the previous
    // entry whole.
    m_uri = entry.clone();
    m_record = record;
    m_real = std::move(real);
}

IFileObject& CSmartFileObjectCursor::real() const {
    if (!m_real) {
        throw CInvalidObjectStateError(String("no current smart entry"));
    }
    return *m_real;
}

}  // namespace vanto::filesystem::smart::win32

/*
 * Serves the smart file system: four volumes, one per media kind, whose listings are computed on
 * demand. A smart URI carries a record with the kind, the level and the real URI.
 * createFolderContentsCursor reads that record, has a finder supply the matching folders, adds the
 * matching files of a real folder and wraps each result in a new smart URI one level deeper.
 * Listing such a child repeats the process from its own record. The settings a listing takes from
 * outside are exchanged under m_lock.
 */
#include "vanto/filesystem/smart/win32/SmartFileSystem.h"

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/smart/FileEstimator.h"
#include "vanto/filesystem/smart/win32/SmartFileObjects.h"
#include "vanto/filesystem/smart/win32/SmartFolderFinder.h"

namespace vanto::filesystem::smart::win32 {

namespace {

// The order of the volumes and their roots.
constexpr std::int32_t kVolumeOrder[] = {kSmartDocuments, kSmartImages, kSmartMovies, kSmartMusic};

// Returns null for an unknown kind, which isFileOfType treats as no match.
P<IEstimator> createFileEstimator(std::int32_t type) {
    switch (type) {
        case kSmartImages:
            return newObject<CPictureFileEstimator>();
        case kSmartDocuments:
            return newObject<CDocumentFileEstimator>();
        case kSmartMovies:
            return newObject<CVideoFileEstimator>();
        case kSmartMusic:
            return newObject<CMusicFileEstimator>();
        default:
            return nullptr;
    }
}

// The name an entry takes below its parent: a folder's last segment with its "/", or a
// file's name.
String entryName(const IURI& real) {
    if (real.isFolder()) {
        const String path = real.getPath();
        const std::u16string units = path.toStdU16String();
        // The closing slash is skipped so that the search finds the one before the last segment.
        // For /m/Rock/ the search starts at index 6, finds the slash at 2 and yields Rock/. A bare
        // / has nothing before it and is returned whole.
        const std::size_t end = units.size() - 1;
        const std::size_t slash = end == 0 ? std::u16string::npos : units.rfind(u'/', end - 1);
        const std::size_t begin = slash == std::u16string::npos ? 0 : slash + 1;
        return String::copyOf(units.substr(begin).c_str());
    }
    return real.getFileName();
}

// Appends the smart URI of a real entry below the parent; an entry whose real URI does not
// fit the record is left out (a cut URI would name another file).
void addSmartChild(IArray& children, const IURI& parent, const IURI& real,
                   const SmartUriData& parentRecord) {
    SmartUriData record;
    record.type = parentRecord.type;
    // The level grows with each step down; createFolderContentsCursor uses it to reduce the depth
    // of later scans.
    record.level = parentRecord.level + 1;
    if (!record.setPath(real.toString())) {
        return;
    }
    // The visible path is built from the parent's path and the entry's name, while the record
    // holds the real location that later calls work from.
    String path = parent.getPath();
    path += entryName(real);
    children.add(makeSmartUri(path, record).get());
}

// File estimators answer 1 or 0, so 0.5 separates the two. The null listener means these checks
// are not announced and cannot be aborted.
bool isFileOfType(std::int32_t type, const IURI& file) {
    const P<IEstimator> estimator = createFileEstimator(type);
    return estimator && estimator->estimate(file, nullptr) > 0.5;
}

}  // namespace

CSmartFileSystemWin32::CSmartFileSystemWin32() : m_lock(createMutex()) {}

void CSmartFileSystemWin32::setParentWindow(std::uint64_t window) {
    CScopedLock lock(m_lock);
    m_parentWindow = window;
}

// Clears the window only if it is still the current one. If A was set and then replaced by B, a
// late release of A leaves B in place.
void CSmartFileSystemWin32::releaseParentWindow(std::uint64_t window) {
    CScopedLock lock(m_lock);
    if (m_parentWindow == window) {
        m_parentWindow = 0;
    }
}

void CSmartFileSystemWin32::setWaitImage(const P<gui::IImage>& image) {
    CScopedLock lock(m_lock);
    m_waitImage = image;
}

void CSmartFileSystemWin32::setScanListenerFactory(const P<IScanListenerFactory>& factory) {
    CScopedLock lock(m_lock);
    m_listenerFactory = factory;
}

void CSmartFileSystemWin32::setStartFolderSource(const P<IStartFolderSource>& places) {
    CScopedLock lock(m_lock);
    m_places = places;
}

std::int32_t CSmartFileSystemWin32::setFileTypes(std::int32_t mask) {
    m_fileTypes = mask;
    return mask;
}

// True only when all bits of the mask are set: with types 6, a mask of 2 passes and a mask of 3
// does not. A mask of 0 passes for any setting.
bool CSmartFileSystemWin32::hasFileTypes(std::int32_t mask) {
    return (m_fileTypes & mask) == mask;
}

bool CSmartFileSystemWin32::isUriSupported(const IURI& uri) {
    return uri.isScheme(String("smart"));
}

bool CSmartFileSystemWin32::isVolumeId(const String& id) {
    return getTypeOfVolumeId(id) != 0;
}

P<IFileSystemVolume> CSmartFileSystemWin32::getVolume(const IURI& uri) {
    return newObject<CSmartFileSystemVolumeWin32>(parseSmartUri(uri).type);
}

// The check comes first because an unknown id has type 0, which would otherwise produce a volume
// of no kind.
P<IFileSystemVolume> CSmartFileSystemWin32::getVolumeById(const String& id) {
    if (!isVolumeId(id)) {
        throw CError(String("id is not a volume id of CSmartFileSystemWin32"));
    }
    return newObject<CSmartFileSystemVolumeWin32>(getTypeOfVolumeId(id));
}

P<IConstEnum> CSmartFileSystemWin32::getVolumeIds(const String&) {
    const P<IArray> ids = CArray::create(4);
    for (const std::int32_t type : kVolumeOrder) {
        ids->add(getVolumeIdOfType(type).get());
    }
    return ids->createConstEnum();
}

P<IConstEnum> CSmartFileSystemWin32::getRootUris() {
    const P<IArray> roots = CArray::create(4);
    for (const std::int32_t type : kVolumeOrder) {
        roots->add(makeSmartRootUri(type).get());
    }
    return roots->createConstEnum();
}

P<IEstimationProcessListener> CSmartFileSystemWin32::createScanListener() {
    CScopedLock lock(m_lock);
    return m_listenerFactory ? m_listenerFactory->createScanListener(m_parentWindow, m_waitImage)
                             : nullptr;
}

P<IFileObjectCursor> CSmartFileSystemWin32::createFolderContentsCursor(const IURI& folder,
                                                                       const String&) {
    const SmartUriData record = parseSmartUri(folder);
    P<IStartFolderSource> places;
    {
        // The lock covers just the copying of the pointer. The search below may take long and must
        // not hold up the setters, and the local pointer stays the same even if the source is
        // replaced meanwhile.
        CScopedLock lock(m_lock);
        places = m_places;
    }
    P<CSmartFolderFinder> finder = createFolderFinder(record.type, places);
    // An unknown kind is rejected before the scan listener is created, so no scan window is
    // involved in the failure.
    if (!finder) {
        throw CError(String("unknown type in uri"));
    }
    finder->setProcessListener(createScanListener());

    const P<IArray> folders = CArray::create(10);
    const String realPath = record.getPath();
    P<IURI> realFolder;
    // An empty real path marks the root of a kind. Its folders come from a search by the finder,
    // and m_folderCache keeps the result per kind so that later listings of the root skip that
    // search.
    if (realPath.isEmpty()) {
        const auto cached = m_folderCache.find(record.type);
        if (cached == m_folderCache.end()) {
            const P<IArray> found = finder->findFolders();
            std::vector<P<IURI>> kept;
            for (std::int32_t i = 0; i < found->getCount(); ++i) {
                folders->add(found->get(i));
                kept.emplace_back(interfaceCast<IURI>(found->get(i)));
            }
            // An empty result is not stored, so the next listing of this root searches again.
            if (!kept.empty()) {
                m_folderCache.emplace(record.type, std::move(kept));
            }
        } else {
            for (const P<IURI>& uri : cached->second) {
                folders->add(uri.get());
            }
        }
    } else {
        newURIFromString(realFolder, realPath);
        // The deeper the entry, the shallower the scan: level 1 leaves a depth of 1, and from
        // level 2 on the depth is 0, never negative.
        const std::int32_t depth = record.level < 2 ? 2 - record.level : 0;
        finder->scanFolder(*realFolder, depth, {}, *folders);
    }

    const P<IArray> children = CArray::create(10);
    // Folders are added before files, so they come first in the listing.
    for (std::int32_t i = 0; i < folders->getCount(); ++i) {
        addSmartChild(*children, folder, *interfaceCast<IURI>(folders->get(i)), record);
    }
    // Only a real folder contributes files; at the root of a kind realFolder is null and the
    // listing consists of folders alone.
    if (realFolder) {
        const P<IFileObjectCursor> real =
            getFileSystemManager()->createFolderContentsCursor(*realFolder);
        while (real && real->next()) {
            // Subfolders are passed over here because the finder has already chosen which of them
            // belong in the listing.
            if (!real->isFile()) {
                continue;
            }
            const P<IURI> entry = real->getUri();
            if (entry && isFileOfType(record.type, *entry)) {
                addSmartChild(*children, folder, *entry, record);
            }
        }
    }
    // The finder lets go of the listener here, which closes the scan window.
    finder = nullptr;
    // The children are bare URIs at this point; the cursor creates the real file object of each
    // one when it steps onto it.
    return newObject<CSmartFileObjectCursor>(children->createConstEnum());
}

P<IFileObjectCursor> CSmartFileSystemWin32::createFolderContentsCursor(const IURI& folder) {
    return createFolderContentsCursor(folder, String(null));
}

// The same empty path that marks a root in a listing selects the root object here. For other URIs
// the cursor class serves as the object of a single entry.
P<IFileObject> CSmartFileSystemWin32::createFileObject(const IURI& uri) {
    const SmartUriData record = parseSmartUri(uri);
    if (record.getPath().isEmpty()) {
        return newObject<CSmartFileSystemRootFileObject>(uri, record.type);
    }
    return newObject<CSmartFileObjectCursor>(uri);
}

P<ISmartFileSystemWin32>& getSmartFileSystem() {
    return globalObject<ISmartFileSystemWin32>();
}

}  // namespace vanto::filesystem::smart::win32

namespace vanto {

// Ties the interface to its implementation for globalObject, through which getSmartFileSystem
// obtains the shared instance.
void TGlobalObjectCreator<filesystem::smart::win32::ISmartFileSystemWin32>::create(
    P<filesystem::smart::win32::ISmartFileSystemWin32>& out) {
    out = newObject<filesystem::smart::win32::CSmartFileSystemWin32>();
}

}  // namespace vanto

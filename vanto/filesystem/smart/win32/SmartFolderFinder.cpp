/*
 * Collects the direct subfolders of a media kind's start folders that the kind's estimator rates
 * above the threshold. createFolderFinder picks a subclass, which adds only its list of start
 * steps and its estimator. findFolders turns the steps into URIs through the start-folder source
 * and hands them one by one to scanFolder, with one result array for the whole run. The listener
 * has to be set before findFolders, since scanFolder passes it to each estimate.
 */
#include "vanto/filesystem/smart/win32/SmartFolderFinder.h"

#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/smart/FolderEstimator.h"
#include "vanto/win32/System.h"

namespace vanto::filesystem::smart::win32 {

bool isExcludedFolder(const std::vector<String>& excluded, const IURI& uri) {
    const String text = uri.toString();
    for (const String& prefix : excluded) {
        if (text->startsWithIgnoreCase(*prefix, 0)) {
            return true;
        }
    }
    return false;
}

namespace {

// The exclusions that do not hold the folder itself.
std::vector<String> exclusionsBelow(const IURI& folder, const std::vector<String>& excluded) {
    std::vector<String> below;
    const String text = folder.toString();
    for (const String& prefix : excluded) {
        if (!text->startsWithIgnoreCase(*prefix, 0)) {
            below.push_back(prefix);
        }
    }
    return below;
}

// False when the system object offers no IWin32System; the scan then goes on without a trash
// check.
bool isTrash(const IURI& uri) {
    auto* system = interfaceCast<vanto::win32::IWin32System>(getSystem());
    return system && system->isRecycleBin(uri);
}

}  // namespace

// m_excluded is read through m_places because the parameter may be null; this needs m_places to be
// declared, and so initialised, first. The exclusions are fetched once and hold for every scan of
// this finder.
CSmartFolderFinder::CSmartFolderFinder(const P<IStartFolderSource>& places,
                                       std::vector<std::int32_t> steps)
    : m_places(places ? places : P<IStartFolderSource>(newObject<CSystemStartFolders>())),
      m_steps(std::move(steps)),
      m_excluded(m_places->getExcludedFolders()) {}

P<IArray> CSmartFolderFinder::findFolders() {
    const P<IArray> result = CArray::create(10);
    const std::vector<String> noExtraExclusions;
    const auto scan = [&](const P<IURI>& start) {
        if (start) {
            scanFolder(*start, kStartDepth, noExtraExclusions, *result);
        }
    };
    for (const std::int32_t step : m_steps) {
        switch (step) {
            case kProfile:
                scan(m_places->getProfileFolder());
                break;
            case kDesktop:
                scan(m_places->getDesktopFolder());
                break;
            case kLocalDrives:
                for (const P<IURI>& root : m_places->getLocalDriveRoots()) {
                    scan(root);
                }
                break;
            // Steps from zero up are user-folder kinds, a numbering apart from the media kinds of
            // createFolderFinder: step 4 is a documents folder, kind 4 is movies.
            default:
                scan(m_places->getUserFolder(step));
                break;
        }
    }
    return result;
}

void CSmartFolderFinder::scanFolder(const IURI& folder, std::int32_t depth,
                                    const std::vector<String>& extraExcluded, IArray& result) {
    // A tree excluded as a whole still has its own start folders inside it (a stick mounted
    // below /run/media): there, only the exclusions below the folder apply.
    const std::vector<String> excluded = exclusionsBelow(folder, extraExcluded);
    const std::vector<String> ownExcluded = exclusionsBelow(folder, m_excluded);
    const P<IEstimator> estimator = createFolderEstimator(depth);
    P<IFileObjectCursor> cursor;
    try {
        cursor = getFileSystemManager()->createFolderContentsCursor(folder, String(null));
    } catch (const CError&) {
        return;
    }
    while (cursor && cursor->next()) {
        try {
            if (!cursor->isFolder()) {
                continue;
            }
            const P<IURI> uri = cursor->getUri();
            if (!uri || isExcludedFolder(excluded, *uri) || isExcludedFolder(ownExcluded, *uri)) {
                continue;
            }
            // Dot folders hold programs' data, not the user's media.
            if (cursor->getName()->startsWith(u".", 0) || isTrash(*uri)) {
                continue;
            }
            const double value = estimator->estimate(*uri, m_listener.get());
            // The limit itself does not qualify: 0.31 is kept, 0.3 and 0 are not. A negative value
            // means an aborted estimation.
            if (value > kThreshold) {
                result.add(uri->clone().get());
            } else if (value < 0) {
                // A partial list must not be taken for a complete one, so an abort looks like a
                // scan that found nothing.
                result.clear();
                return;
            }
        } catch (const CError&) {
            // A subfolder that cannot be judged is left out.
        }
    }
}

// With CSystemStartFolders steps 0 and 4 name the same folder, so its finds enter the result
// twice; step 6 gives null and adds nothing.
CSmartPictureFolderFinder::CSmartPictureFolderFinder(const P<IStartFolderSource>& places)
    : CSmartFolderFinder(places, {kProfile, 0, 3, 4, 6, kDesktop, kLocalDrives}) {}

P<IEstimator> CSmartPictureFolderFinder::createFolderEstimator(std::int32_t depth) {
    return newObject<CPictureFolderEstimator>(depth);
}

CSmartDocumentFolderFinder::CSmartDocumentFolderFinder(const P<IStartFolderSource>& places)
    : CSmartFolderFinder(places, {kProfile, 0, 4, kDesktop, kLocalDrives}) {}

P<IEstimator> CSmartDocumentFolderFinder::createFolderEstimator(std::int32_t depth) {
    return newObject<CDocumentFolderEstimator>(depth);
}

CSmartVideoFolderFinder::CSmartVideoFolderFinder(const P<IStartFolderSource>& places)
    : CSmartFolderFinder(places, {kProfile, 0, 2, 4, 7, kDesktop, kLocalDrives}) {}

P<IEstimator> CSmartVideoFolderFinder::createFolderEstimator(std::int32_t depth) {
    return newObject<CVideoFolderEstimator>(depth);
}

CSmartMusicFolderFinder::CSmartMusicFolderFinder(const P<IStartFolderSource>& places)
    : CSmartFolderFinder(places, {kProfile, 0, 1, 8, 4, kDesktop, kLocalDrives}) {}

P<IEstimator> CSmartMusicFolderFinder::createFolderEstimator(std::int32_t depth) {
    return newObject<CMusicFolderEstimator>(depth);
}

// The kind must be a single bit: a combined mask such as 3 gets null, so a caller has to ask once
// for each kind.
P<CSmartFolderFinder> createFolderFinder(std::int32_t kind, const P<IStartFolderSource>& places) {
    switch (kind) {
        case 1:
            return newObject<CSmartPictureFolderFinder>(places);
        case 2:
            return newObject<CSmartDocumentFolderFinder>(places);
        case 4:
            return newObject<CSmartVideoFolderFinder>(places);
        case 8:
            return newObject<CSmartMusicFolderFinder>(places);
        default:
            return nullptr;
    }
}

}  // namespace vanto::filesystem::smart::win32

#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/filesystem/smart/Estimator.h"
#include "vanto/filesystem/smart/win32/StartFolders.h"

namespace vanto::filesystem::smart::win32 {

// Whether the URI's text begins, ignoring case, with one of the texts: what lies below an
// excluded folder is excluded too.
bool isExcludedFolder(const std::vector<String>& excluded, const IURI& uri);

// Finds the smart folders of one media kind: walks its start folders (home, user folders,
// desktop, every local drive) and keeps each subfolder whose folder estimator value is above
// 0.3. Dot folders (program data) and the trash are never judged, nor anything below the
// start source's excluded folders. One finder serves one listing; it runs on the caller's
// thread and tells the process listener of every item the estimators look at. An abort
// empties the result, also of the start folders scanned before.
class CSmartFolderFinder : public CObject {
public:
    // Folders whose value is above this are smart folders.
    static constexpr double kThreshold = 0.3;
    // Depth limit of the estimation below each subfolder of a start folder.
    static constexpr std::int32_t kStartDepth = 2;

    void setProcessListener(const P<IEstimationProcessListener>& listener) {
        m_listener = listener;
    }
    const P<IEstimationProcessListener>& getProcessListener() const { return m_listener; }

    // The smart folders of every start folder, in the order found (a folder reached from two
    // start folders comes twice).
    virtual P<IArray> findFolders();
    virtual P<IEstimator> createFolderEstimator(std::int32_t depth) = 0;

    // Appends the qualifying subfolders of the folder to the result. A folder that cannot be
    // listed adds nothing; a subfolder whose judging fails is skipped. Exclusions that hold
    // the folder itself do not apply below it (a drive mounted inside an excluded tree).
    void scanFolder(const IURI& folder, std::int32_t depth, const std::vector<String>& excluded,
                    IArray& result);

protected:
    // Start steps: a user-folder kind (0-8) or one of these.
    static constexpr std::int32_t kProfile = -1;
    static constexpr std::int32_t kDesktop = -2;
    static constexpr std::int32_t kLocalDrives = -3;

    CSmartFolderFinder(const P<IStartFolderSource>& places, std::vector<std::int32_t> steps);

private:
    P<IStartFolderSource> m_places;
    std::vector<std::int32_t> m_steps;
    P<IEstimationProcessListener> m_listener;
    std::vector<String> m_excluded;
};

// Pictures: home, documents, pictures, documents, shared pictures, desktop, drives.
class CSmartPictureFolderFinder : public CSmartFolderFinder {
public:
    explicit CSmartPictureFolderFinder(const P<IStartFolderSource>& places);
    P<IEstimator> createFolderEstimator(std::int32_t depth) override;
};

// Documents: home, documents, documents, desktop, drives.
class CSmartDocumentFolderFinder : public CSmartFolderFinder {
public:
    explicit CSmartDocumentFolderFinder(const P<IStartFolderSource>& places);
    P<IEstimator> createFolderEstimator(std::int32_t depth) override;
};

// Movies: home, documents, videos, documents, shared videos, desktop, drives.
class CSmartVideoFolderFinder : public CSmartFolderFinder {
public:
    explicit CSmartVideoFolderFinder(const P<IStartFolderSource>& places);
    P<IEstimator> createFolderEstimator(std::int32_t depth) override;
};

// Music: home, documents, music, shared music, documents, desktop, drives.
class CSmartMusicFolderFinder : public CSmartFolderFinder {
public:
    explicit CSmartMusicFolderFinder(const P<IStartFolderSource>& places);
    P<IEstimator> createFolderEstimator(std::int32_t depth) override;
};

// The finder of a media kind (1 pictures, 2 documents, 4 movies, 8 music); null for another.
P<CSmartFolderFinder> createFolderFinder(std::int32_t kind, const P<IStartFolderSource>& places);

}  // namespace vanto::filesystem::smart::win32

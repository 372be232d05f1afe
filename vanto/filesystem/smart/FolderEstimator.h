#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/filesystem/smart/Estimator.h"

namespace vanto::filesystem::smart {

// Judges a folder for one media kind. It walks the folder and its subfolders down to the depth
// limit (the folder itself is level 0; a subfolder below the limit counts with the value 0),
// samples at most the first 51 files of each folder with its file estimators and hands the
// samples to evaluate, which folds the file shares and the subfolder values into one value
// from 0 to 1. The listener hears every visited folder once and every sampled file once per
// file estimator; when it answers false every level returns -1 at once.
//
// Folders are listed through the file-system manager; its errors pass to the caller. The
// estimator keeps no state between calls.
class CFolderEstimator : public CObject, public IEstimator {
public:
    // What one item got.
    struct Sample {
        P<IURI> uri;
        double value = 0;
    };
    // One list per file estimator, in index order, then the list of the subfolders.
    using Samples = std::vector<std::vector<Sample>>;

    // Files sampled per folder: a folder stops once the first estimator's list holds more.
    static constexpr std::int32_t kSampleLimit = 50;

    double estimate(const IURI& uri, IEstimationProcessListener* listener) override;

    // Appends a file estimator and gives its index.
    virtual std::int32_t addFileEstimator(const P<IEstimator>& estimator);
    virtual double evaluate(const Samples& samples) = 0;

    std::int32_t getDepthLimit() const { return m_depthLimit; }

protected:
    explicit CFolderEstimator(std::int32_t depthLimit) : m_depthLimit(depthLimit) {}

    // The mean of a list; 0 for an empty one.
    static double mean(const std::vector<Sample>& samples);
    // The subfolder list's mean in which every value above 0.9 counts twice.
    static double weightedSubfolderValue(const std::vector<Sample>& subfolders);
    // The common fold: S without sampled files of the kind, the verdict without subfolders
    // (or with S below 0.1), else (3 S + verdict) / 4.
    static double combine(const Samples& samples, std::int32_t ownIndex, bool verdict);

private:
    double estimateFolder(const IURI& folder, IEstimationProcessListener* listener,
                          std::int32_t level);

    std::int32_t m_depthLimit;
    std::vector<P<IEstimator>> m_fileEstimators;
};

// Music: the verdict is 1 when more than 0.6 of the sampled files are music.
class CMusicFolderEstimator : public CFolderEstimator {
public:
    explicit CMusicFolderEstimator(std::int32_t depthLimit);
    double evaluate(const Samples& samples) override;

private:
    std::int32_t m_music;
};

// Pictures: more than half pictures and less than 0.3 videos.
class CPictureFolderEstimator : public CFolderEstimator {
public:
    explicit CPictureFolderEstimator(std::int32_t depthLimit);
    double evaluate(const Samples& samples) override;

private:
    std::int32_t m_pictures;
    std::int32_t m_videos;
};

// Videos: more than 0.2 videos.
class CVideoFolderEstimator : public CFolderEstimator {
public:
    explicit CVideoFolderEstimator(std::int32_t depthLimit);
    double evaluate(const Samples& samples) override;

private:
    std::int32_t m_videos;
};

// Documents: more than 0.6 documents; pictures are sampled alongside and change nothing.
class CDocumentFolderEstimator : public CFolderEstimator {
public:
    explicit CDocumentFolderEstimator(std::int32_t depthLimit);
    double evaluate(const Samples& samples) override;

private:
    std::int32_t m_documents;
    std::int32_t m_pictures;
};

}  // namespace vanto::filesystem::smart

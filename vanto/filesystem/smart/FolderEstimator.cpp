/*
 * Judges a folder tree depth first: estimateFolder gathers one value per sampled file and
 * estimator and one per subfolder, and the subclass's evaluate turns those lists into the folder's
 * value, which becomes a sample of its parent. The subclasses differ in the file estimators they
 * register and in the thresholds behind the verdict they pass to combine. A negative value means
 * the listener aborted and is passed up unchanged, so it must not reach a mean.
 */
#include "vanto/filesystem/smart/FolderEstimator.h"

#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/smart/FileEstimator.h"

namespace vanto::filesystem::smart {

double CFolderEstimator::estimate(const IURI& uri, IEstimationProcessListener* listener) {
    return estimateFolder(uri, listener, 0);
}

std::int32_t CFolderEstimator::addFileEstimator(const P<IEstimator>& estimator) {
    m_fileEstimators.push_back(estimator);
    return static_cast<std::int32_t>(m_fileEstimators.size()) - 1;
}

double CFolderEstimator::estimateFolder(const IURI& folder, IEstimationProcessListener* listener,
                                        std::int32_t level) {
    // This test precedes the listener call, so a folder below the limit is neither announced nor
    // listed. With limit 2, levels 0 to 2 are opened and level 3 yields 0.
    if (m_depthLimit < level) {
        return 0;
    }
    if (listener && !listener->onProcessItem(folder)) {
        return -1;
    }
    const P<IFileObjectCursor> cursor =
        getFileSystemManager()->createFolderContentsCursor(folder, String(null));
    // The extra list at the end holds the subfolders. The reference to it stays valid because the
    // outer vector is not resized afterwards.
    Samples samples(m_fileEstimators.size() + 1);
    std::vector<Sample>& subfolders = samples.back();
    while (cursor && cursor->next()) {
        const P<IURI> entry = cursor->getUri();
        if (!entry) {
            continue;
        }
        if (cursor->isFolder()) {
            const double value = estimateFolder(*entry, listener, level + 1);
            if (value < 0) {
                return -1;
            }
            subfolders.push_back({entry->clone(), value});
            continue;
        }
        // The first list stands for all of them, since each file adds one sample to each list.
        // With 50 samples a file still gets in; with 51 the next file ends the walk of this
        // folder, and subfolders the cursor would list after it go unvisited.
        if (!m_fileEstimators.empty() &&
            static_cast<std::int32_t>(samples.front().size()) > kSampleLimit) {
            break;
        }
        for (std::size_t i = 0; i < m_fileEstimators.size(); ++i) {
            const double value = m_fileEstimators[i]->estimate(*entry, listener);
            if (value < 0) {
                return -1;
            }
            samples[i].push_back({entry->clone(), value});
        }
    }
    return evaluate(samples);
}

double CFolderEstimator::mean(const std::vector<Sample>& samples) {
    if (samples.empty()) {
        return 0;
    }
    double sum = 0;
    for (const Sample& sample : samples) {
        sum += sample.value;
    }
    return sum / static_cast<double>(samples.size());
}

double CFolderEstimator::weightedSubfolderValue(const std::vector<Sample>& subfolders) {
    double sum = 0;
    double count = 0;
    for (const Sample& sample : subfolders) {
        // A value of exactly 0.9 still has weight 1. For 0.95 and 0 the result is (2 * 0.95 + 0) /
        // 3, about 0.63.
        const double weight = sample.value > 0.9 ? 2 : 1;
        sum += weight * sample.value;
        count += weight;
    }
    return count > 0 ? sum / count : 0;
}

double CFolderEstimator::combine(const Samples& samples, std::int32_t ownIndex, bool verdict) {
    const std::vector<Sample>& subfolders = samples.back();
    const double subfolderValue = weightedSubfolderValue(subfolders);
    if (samples[static_cast<std::size_t>(ownIndex)].empty()) {
        return subfolderValue;
    }
    const double v = verdict ? 1 : 0;
    // Weak subfolders leave the folder's own files to decide; from 0.1 on they carry three
    // quarters of the result, so 0.5 with verdict 1 gives 0.625.
    if (subfolders.empty() || subfolderValue < 0.1) {
        return v;
    }
    return (3 * subfolderValue + v) / 4;
}

CMusicFolderEstimator::CMusicFolderEstimator(std::int32_t depthLimit)
    : CFolderEstimator(depthLimit), m_music(addFileEstimator(newObject<CMusicFileEstimator>())) {}

double CMusicFolderEstimator::evaluate(const Samples& samples) {
    return combine(samples, m_music, mean(samples[m_music]) > 0.6);
}

CPictureFolderEstimator::CPictureFolderEstimator(std::int32_t depthLimit)
    : CFolderEstimator(depthLimit),
      m_pictures(addFileEstimator(newObject<CPictureFileEstimator>())),
      m_videos(addFileEstimator(newObject<CVideoFileEstimator>())) {}

// Both means run over the same files, because each file is put to both estimators. Seven pictures
// and three videos fail, as 0.3 is not below 0.3.
double CPictureFolderEstimator::evaluate(const Samples& samples) {
    return combine(samples, m_pictures,
                   mean(samples[m_pictures]) > 0.5 && mean(samples[m_videos]) < 0.3);
}

CVideoFolderEstimator::CVideoFolderEstimator(std::int32_t depthLimit)
    : CFolderEstimator(depthLimit), m_videos(addFileEstimator(newObject<CVideoFileEstimator>())) {}

double CVideoFolderEstimator::evaluate(const Samples& samples) {
    return combine(samples, m_videos, mean(samples[m_videos]) > 0.2);
}

CDocumentFolderEstimator::CDocumentFolderEstimator(std::int32_t depthLimit)
    : CFolderEstimator(depthLimit),
      m_documents(addFileEstimator(newObject<CDocumentFileEstimator>())),
      m_pictures(addFileEstimator(newObject<CPictureFileEstimator>())) {}

double CDocumentFolderEstimator::evaluate(const Samples& samples) {
    return combine(samples, m_documents, mean(samples[m_documents]) > 0.6);
}

}  // namespace vanto::filesystem::smart

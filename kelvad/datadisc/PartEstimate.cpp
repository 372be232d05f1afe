/*
 * Tracks a disc part's size by adding block counts to the last engine estimate, which is renewed
 * only when the sum no longer fits.
 */
#include "kelvad/datadisc/PartEstimate.h"

namespace datadisc {
namespace {

constexpr std::int64_t kPartBlockBytes = 2048;

}  // namespace

CPartImageEstimate::CPartImageEstimate(vorx::IDiscImageCreator& part)
    : m_part(part), m_known(part.GetEstimatedSize()) {}

bool CPartImageEstimate::fits(std::int64_t bytes, std::int64_t capacity) {
    if (m_known + m_grown + bytes <= capacity) {
        return true;
    }
    if (m_grown > 0) {
        // The new estimate replaces the sum, so m_grown must restart at 0.
        m_known = m_part.GetEstimatedSize();
        m_grown = 0;
    }
    return m_known + bytes <= capacity;
}

void CPartImageEstimate::added(bool file, std::int64_t bytes, std::int64_t foldersOnTheWay) {
    // A file of 3000 bytes rounds up to 2 blocks, plus kFileBlocks.
    const std::int64_t blocks =
        file ? (bytes + kPartBlockBytes - 1) / kPartBlockBytes + kFileBlocks : kFolderBlocks;
    m_grown += kPartBlockBytes * (blocks + kFolderBlocks * foldersOnTheWay);
}

}  // namespace datadisc

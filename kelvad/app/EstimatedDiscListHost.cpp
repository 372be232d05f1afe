#include "kelvad/app/EstimatedDiscListHost.h"

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"

std::int64_t CAppEstimatedDiscListHost::GetMaximumDiscCapacity(std::int32_t discType,
                                                               std::int64_t hintBytes) {
    return m_app.GetMaximumDiscCapacity(discType, hintBytes);
}

std::u16string CAppEstimatedDiscListHost::GetDiscGroupShortName(std::int32_t discType,
                                                                std::int64_t sizeBytes,
                                                                bool plural) {
    // No size: the kind of the type's largest discs.
    const std::int64_t size =
        sizeBytes < 0 ? m_app.GetMaximumDiscCapacity(discType, -1) : sizeBytes;
    return getDiscGroupShortName(m_app.GetDiscGroupForSize(discType, size), plural)
        .toStdU16String();
}

bool CAppEstimatedDiscListHost::IsMediumClassSupported(std::int32_t mediumClass) {
    // The medium classes are the disc-type categories CD, DVD and Blu-ray Disc.
    return CKelvadApp::IsSupportedCategory(mediumClass);
}

#pragma once
// The application's answers to the estimated disc list of a backup: the engine's capacities of
// a disc type, the short disc-group names and the medium classes the suite writes.

#include "kelvad/backup/EstimatedDiscList.h"

class CKelvadApp;

class CAppEstimatedDiscListHost final : public IEstimatedDiscListHost {
public:
    explicit CAppEstimatedDiscListHost(const CKelvadApp& app) : m_app(app) {}

    std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) override;
    std::u16string GetDiscGroupShortName(std::int32_t discType, std::int64_t sizeBytes,
                                         bool plural) override;
    bool IsMediumClassSupported(std::int32_t mediumClass) override;

private:
    const CKelvadApp& m_app;
};

#pragma once

#include "kelvad/mediainfo/MediaInfoHost.h"

class CKelvadApp;

// The application object's side of the medium information panel: the program's disc-type
// names, the engine binding's size classes and the M-Disc compatibility page from the setting
// "General"/"MDiscCompatibilityPage" (the outside party's page when unset or empty). A member of
// CKelvadApp, registered with setMediaInfoHost while it lives. GUI thread.
class CKelvadMediaInfoHost final : public IMediaInfoHost {
public:
    explicit CKelvadMediaInfoHost(CKelvadApp& app) : m_app(app) {}

    std::u16string GetDiscTypeName(std::int32_t discType) override;
    std::int32_t GetDiscSizeClass(std::int32_t discType, std::int64_t capacityBytes) override;
    std::u16string GetMDiscCompatibilityPage() override;

private:
    CKelvadApp& m_app;
};

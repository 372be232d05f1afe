/*
 * Answers the medium information panel by passing each question on to getDiscTypeName, the engine
 * or the settings, with no state beyond the application reference.
 */
#include "kelvad/app/MediaInfoHostBridge.h"

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"

std::u16string CKelvadMediaInfoHost::GetDiscTypeName(std::int32_t discType) {
    return getDiscTypeName(discType).toStdU16String();
}

std::int32_t CKelvadMediaInfoHost::GetDiscSizeClass(std::int32_t discType,
                                                    std::int64_t capacityBytes) {
    return m_app.GetEngine().GetDiscSizeClass(discType, capacityBytes);
}

std::u16string CKelvadMediaInfoHost::GetMDiscCompatibilityPage() {
    const std::u16string page =
        m_app
            .GetProfileString(vanto::String(u"General"), vanto::String(u"MDiscCompatibilityPage"),
                              vanto::String(kDefaultMDiscCompatibilityPage))
            .toStdU16String();
    // The default passed above covers a missing value; this test covers one that comes back as an
    // empty string.
    return page.empty() ? std::u16string(kDefaultMDiscCompatibilityPage) : page;
}

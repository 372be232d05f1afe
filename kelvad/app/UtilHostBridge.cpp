/*
 * Lets the free helpers reach the application object: calls are passed on to it or to the skin
 * helpers, with strings converted on the way. The object holds only a reference, so CKelvadApp
 * must outlive it.
 */
#include "kelvad/app/UtilHostBridge.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/util/ControlSkinValues.h"

std::u16string CKelvadUtilHost::FormatNumber(std::int64_t value) {
    return m_app.FormatNumber(value).toStdU16String();
}

bool CKelvadUtilHost::IsFeatureEnabled(std::uint32_t feature) {
    return m_app.IsFeatureEnabled(feature);
}

vanto::P<vanto::gui::IImage> CKelvadUtilHost::LoadSkinImage(const std::u16string& nameOrPath,
                                                            bool fallback) {
    return loadSkinImage(vanto::String::copyOf(nameOrPath.c_str()), fallback);
}

std::optional<std::uint32_t> CKelvadUtilHost::GetControlSkinColour(int index) {
    return controlSkinColour(m_app.GetControlSkinProvider().get(), index);
}

/*
 * Reads the settings of one animation and returns them by value, so callers hold no pointer into
 * the skin.
 */
#include "kelvad/animation/AnimationSettingsLookup.h"

#include <wx/app.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/skin/SkinInfo.h"

std::optional<SAnimationPlay> lookUpAnimationSettings(IAnimationSettingsProvider* provider,
                                                      const vanto::String& name) {
    const SAnimationSettings* settings = nullptr;
    // A given provider has the last word: if it answers null, the application is not asked.
    if (provider != nullptr) {
        settings = provider->GetAnimationSettings(name);
    } else if (const auto* app = dynamic_cast<const CKelvadApp*>(wxApp::GetInstance())) {
        settings = app->GetAnimationSettings(name);
    }
    if (settings == nullptr) {
        return std::nullopt;
    }
    return SAnimationPlay{settings->frameRate, settings->loop};
}

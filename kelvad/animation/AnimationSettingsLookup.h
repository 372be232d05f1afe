#pragma once

#include <optional>

#include "vanto/core/String.h"

class IAnimationSettingsProvider;

// How one animation plays by the skin: frames a second and whether it starts again.
struct SAnimationPlay {
    int frameRate = 0;
    bool loop = false;
};

// The skin's settings of the animation name from the provider, or from the running
// application's skin when the provider is null; nothing when there are none.
std::optional<SAnimationPlay> lookUpAnimationSettings(IAnimationSettingsProvider* provider,
                                                      const vanto::String& name);

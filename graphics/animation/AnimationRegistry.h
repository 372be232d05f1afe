#pragma once

#include <wx/string.h>

#include "graphics/animation/IAnimation.h"

namespace graphics::animation {

// The process-wide list of animation prototypes by which documents name the kind of their
// animations ("animation", "gif" and the kinds that modules register). Prototypes are kept in
// registration order for the life of the process. Any thread.

// Appends a prototype (not null).
void registerAnimationPrototype(const vanto::P<IAnimation>& prototype);
// A new, empty animation of the first prototype whose type name equals name exactly; null
// when no prototype has that name.
vanto::P<IAnimation> createAnimation(const wxString& name);

}  // namespace graphics::animation

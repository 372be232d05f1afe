/*
 * Follows effect DCs from one target to the next until a plain DC.
 */
#include "graphics/EffectDC.h"

namespace graphics {

wxDC& findEffectTargetDC(wxDC& dc) {
    wxDC* current = &dc;
    while (IEffectDC* const effect = findEffectDC(*current)) {
        current = &effect->getTargetDC();
    }
    return *current;
}

}  // namespace graphics

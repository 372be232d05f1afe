/*
 * Holds one ready-made object of each built-in outline kind and looks kinds up by comparing names
 * in list order; new outlines come from the createNew of the object found.
 */
#include "graphics/FreeFormManager.h"

namespace graphics {

CFreeFormManager::CFreeFormManager()
    : m_prototypes{vanto::newObject<CFreeFormStar>(), vanto::newObject<CFreeFormTrapeze>(),
                   vanto::newObject<CFreeFormTriangle>(),
                   vanto::newObject<CFreeFormParallelogram>(), vanto::newObject<CFreeFormArrow>()} {
}

// Hands out the stored object, not a copy: reading XML into it would change what later lookups
// find.
vanto::P<CFreeForm> CFreeFormManager::findByName(const wxString& name) const {
    for (const vanto::P<CFreeForm>& prototype : m_prototypes) {
        if (prototype->getName() == name) {
            return prototype;
        }
    }
    return nullptr;
}

vanto::P<CFreeForm> CFreeFormManager::createByName(const wxString& name) const {
    const vanto::P<CFreeForm> prototype = findByName(name);
    return prototype != nullptr ? prototype->createNew() : nullptr;
}

}  // namespace graphics

void vanto::TGlobalObjectCreator<graphics::CFreeFormManager>::create(
    vanto::P<graphics::CFreeFormManager>& out) {
    out = vanto::newObject<graphics::CFreeFormManager>();
}

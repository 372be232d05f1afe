/*
 * Maps a type name from a document to a new animation by searching a mutex-guarded list of
 * prototypes and asking the first match to make one of its kind.
 */
#include "graphics/animation/AnimationRegistry.h"

#include <mutex>
#include <vector>

namespace graphics::animation {

namespace {

struct SRegistry {
    std::mutex mutex;
    std::vector<vanto::P<IAnimation>> prototypes;
};

SRegistry& registry() {
    // Built on first use, which the language makes thread-safe, so registration also works during
    // static initialisation elsewhere.
    static SRegistry instance;
    return instance;
}

}  // namespace

void registerAnimationPrototype(const vanto::P<IAnimation>& prototype) {
    if (!prototype) {
        return;
    }
    SRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.prototypes.push_back(prototype);
}

vanto::P<IAnimation> createAnimation(const wxString& name) {
    vanto::P<IAnimation> match;
    {
        SRegistry& r = registry();
        std::lock_guard lock(r.mutex);
        for (const vanto::P<IAnimation>& prototype : r.prototypes) {
            if (prototype->getTypeName() == name) {
                match = prototype;
                break;
            }
        }
    }
    // Runs after the lock is released, so a createNew that itself uses the registry cannot
    // deadlock; match keeps the prototype referenced meanwhile.
    return match ? match->createNew() : vanto::P<IAnimation>();
}

}  // namespace graphics::animation

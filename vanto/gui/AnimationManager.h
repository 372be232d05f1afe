#pragma once

#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/AnimationLoader.h"
#include "vanto/gui/LoaderRegistry.h"

namespace vanto::gui {

// The animation manager: holds its loaders. A stream is offered to every loader from the last
// registered to the first, each from the same starting place (a stream that cannot be reset is
// wrapped in a resettable emulator when there are several loaders); a URI goes only to the
// loader registered last for its lower-case extension. Registration at start-up; no lock.
class CAnimationManager : public CObject, public virtual IAnimationManager {
public:
    void addAnimationLoader(IAnimationLoader* loader) override;
    // Removes the loader and the extensions that lead to it.
    void removeAnimationLoader(IAnimationLoader* loader) override;

    P<IAnimation> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    // Empty when no loader is registered for the URI's extension.
    P<IAnimation> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    P<IAnimation> loadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IAnimation> loadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    // Every loader's extensions in registration order.
    std::vector<String> getSupportedExtensions() const override;

private:
    TLoaderRegistry<IAnimationLoader> m_loaders;
};

// The process-wide animation manager, made on first use with an image animation loader over
// the process-wide image manager.
P<IAnimationManager>& getAnimationManager();

}  // namespace vanto::gui

namespace vanto {
template <>
struct TGlobalObjectCreator<gui::IAnimationManager> {
    static void create(P<gui::IAnimationManager>& out);
};
}  // namespace vanto

#pragma once

#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/ValueList.h"
#include "vanto/data/Stream.h"
#include "vanto/gui/Animation.h"

namespace vanto::gui {

// Reads animations: the operations of IImageLoader, giving animations. A loader that reads
// both images and animations offers its animation side as a delegate through queryCast (the
// two interfaces have operations of the same names).
class IAnimationLoader : public virtual IBase {
public:
    virtual P<IAnimation> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) = 0;
    // Raise CFileFormatNotSupportedError instead of giving empty.
    virtual P<IAnimation> loadFromStream(IInStream& stream, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> loadFromURI(const IURI& uri, IValueList* options, bool flag) = 0;
    virtual std::vector<String> getSupportedExtensions() const = 0;
};

// The registered animation loaders, itself an animation loader. Registration at start-up on
// the main thread.
class IAnimationManager : public virtual IAnimationLoader {
public:
    virtual void addAnimationLoader(IAnimationLoader* loader) = 0;
    virtual void removeAnimationLoader(IAnimationLoader* loader) = 0;
};

}  // namespace vanto::gui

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

// Reads animations: the operations of IImageLoader, giving animations. The load operations
// carry "Animation" in their names so that one class can be an image loader and an animation
// loader at once (the MNG, PNG and JNG loader is both); getSupportedExtensions is shared.
class IAnimationLoader : public virtual IBase {
public:
    virtual P<IAnimation> tryLoadAnimationFromStream(IInStream& stream, IValueList* options,
                                                     bool flag) = 0;
    virtual P<IAnimation> tryLoadAnimationFromURI(const IURI& uri, IValueList* options,
                                                  bool flag) = 0;
    // Raise CFileFormatNotSupportedError instead of giving empty.
    virtual P<IAnimation> loadAnimationFromStream(IInStream& stream, IValueList* options,
                                                  bool flag) = 0;
    virtual P<IAnimation> loadAnimationFromURI(const IURI& uri, IValueList* options, bool flag) = 0;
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

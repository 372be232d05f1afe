#pragma once

#include <typeinfo>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/AnimationLoader.h"
#include "vanto/gui/ImageLoader.h"

namespace vanto::gui::format::mng {

// Reads PNG, JNG and MNG files through libmng. As an image loader (".png", ".jng") it gives
// the first frame as a 32-bit image of the bytes red, green, blue, alpha; its animation loader
// (".mng", ".png", ".jng"), offered through queryCast for IAnimationLoader and by
// getAnimationLoader, gives CMNGAnimation objects. Stateless: any thread may call it.
//
// Errors: the plain forms raise CFileFormatNotSupportedError (without a file name) for a stream
// that is not such a file; CMNGError for damaged image data passes through every form; stream
// opening errors (CFileNotFoundError) pass through.
class CMNGLoader : public CObject, public virtual IImageLoader {
public:
    CMNGLoader();

    P<IImage> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> loadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> loadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    std::vector<String> getSupportedExtensions() const override;

    // The loader's animation side.
    P<IAnimationLoader> getAnimationLoader() const;

    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override;

private:
    class CAnimationLoader;
    P<IAnimationLoader> m_animationLoader;
};

}  // namespace vanto::gui::format::mng

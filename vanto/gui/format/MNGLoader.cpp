/*
 * Offers two loaders over the same decoding: CMNGLoader gives one picture, its nested
 * CAnimationLoader the whole animation. Both have loadAnimation read the stream; null from it
 * means that no usable header was found, and the load methods turn that into
 * CFileFormatNotSupportedError. Errors in the picture data come later, as CMNGError, when a
 * context is made.
 */
#include "vanto/gui/format/MNGLoader.h"

#include "vanto/data/FileFormatError.h"
#include "vanto/gui/format/LoaderSupport.h"
#include "vanto/gui/format/MNGAnimation.h"

namespace vanto::gui::format::mng {
namespace {

P<CMNGAnimation> loadAnimation(IInStream& stream) {
    auto animation = newObject<CMNGAnimation>();
    if (!animation->load(stream)) {
        return nullptr;
    }
    return animation;
}

}  // namespace

// The animation loader of the same files; stateless like the loader that offers it.
class CMNGLoader::CAnimationLoader : public CObject, public virtual IAnimationLoader {
public:
    P<IAnimation> tryLoadFromStream(IInStream& stream, IValueList*, bool) override {
        return loadAnimation(stream);
    }
    // The extension is not tested here, so the URI is opened whatever its name and the content
    // decides.
    P<IAnimation> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override {
        return tryLoadFromStream(*openInStreamForURI(uri), options, flag);
    }
    P<IAnimation> loadFromStream(IInStream& stream, IValueList* options, bool flag) override {
        P<IAnimation> animation = tryLoadFromStream(stream, options, flag);
        if (!animation) {
            throw CFileFormatNotSupportedError();
        }
        return animation;
    }
    P<IAnimation> loadFromURI(const IURI& uri, IValueList* options, bool flag) override {
        return loadFromStream(*openInStreamForURI(uri), options, flag);
    }
    std::vector<String> getSupportedExtensions() const override {
        return {String(".mng"), String(".png"), String(".jng")};
    }
};

CMNGLoader::CMNGLoader() : m_animationLoader(newObject<CAnimationLoader>()) {}

P<IImage> CMNGLoader::tryLoadFromStream(IInStream& stream, IValueList*, bool) {
    const P<CMNGAnimation> animation = loadAnimation(stream);
    if (!animation) {
        return nullptr;
    }
    // The context stands at its first frame, so a file with several frames gives that one.
    // Detaching hands the canvas to the caller; the animation, the context and the libmng handle
    // are no longer needed after this.
    return animation->acquireContext()->detachImage();
}

P<IImage> CMNGLoader::tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) {
    if (!hasOneOfExtensions(&uri, {".png", ".jng"})) {
        return nullptr;
    }
    return tryLoadFromStream(*openInStreamForURI(uri), options, flag);
}

P<IImage> CMNGLoader::loadFromStream(IInStream& stream, IValueList* options, bool flag) {
    P<IImage> image = tryLoadFromStream(stream, options, flag);
    if (!image) {
        throw CFileFormatNotSupportedError();
    }
    return image;
}

// Unlike tryLoadFromURI, this does not test the extension, so a PNG under another name still
// loads.
P<IImage> CMNGLoader::loadFromURI(const IURI& uri, IValueList* options, bool flag) {
    return loadFromStream(*openInStreamForURI(uri), options, flag);
}

std::vector<String> CMNGLoader::getSupportedExtensions() const {
    return {String(".png"), String(".jng")};
}

P<IAnimationLoader> CMNGLoader::getAnimationLoader() const {
    return m_animationLoader;
}

bool CMNGLoader::queryCast(const std::type_info& type, IBase*& delegate,
                           const CDelegateNode*& delegates) const {
    if (type == typeid(IAnimationLoader)) {
        // The interface is answered by the separate object that this loader holds; the base class
        // is asked in either case, and its result is returned.
        delegate = m_animationLoader.get();
    }
    return CObject::queryCast(type, delegate, delegates);
}

}  // namespace vanto::gui::format::mng

#pragma once

#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/ImageLoader.h"
#include "vanto/gui/ImageSaver.h"
#include "vanto/gui/LoaderRegistry.h"

namespace vanto::gui {

// The registered image loaders and savers, itself a loader and a saver that asks them in turn.
// Registration happens at start-up on the main thread; loads may come from other threads
// afterwards as long as nothing is registered meanwhile.
class IImageManager : public virtual IImageLoader, public virtual IImageSaver {
public:
    virtual void addImageLoader(IImageLoader* loader) = 0;
    virtual void removeImageLoader(IImageLoader* loader) = 0;
    virtual void addImageSaver(IImageSaver* saver) = 0;
    virtual void removeImageSaver(IImageSaver* saver) = 0;
};

// The image manager: holds its loaders and savers. A load by stream or URI first asks the
// loader registered last for the file-name extension (compared in lower case), then every
// loader; a stream that cannot be reset is wrapped in a resettable emulator when several
// loaders may read it, so that each starts at the same place. Savers are asked from the last
// registered to the first. Errors of a loader or saver end the call. No lock: see
// IImageManager.
class CImageManager : public CObject, public virtual IImageManager {
public:
    void addImageLoader(IImageLoader* loader) override;
    // Also forgets the extension table: later lookups ask every loader.
    void removeImageLoader(IImageLoader* loader) override;
    void addImageSaver(IImageSaver* saver) override;
    void removeImageSaver(IImageSaver* saver) override;

    // Loaders are asked from the last registered to the first.
    P<IImage> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    // Loaders are asked in registration order; empty when none gives an image.
    P<IImage> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> loadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> loadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    // Every loader's extensions in registration order, duplicates kept.
    std::vector<String> getSupportedExtensions() const override;

    bool canSave(std::int32_t type, std::int32_t parameter, IValueList* options) override;
    bool trySaveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                         std::int32_t parameter, IValueList* options) override;
    bool trySaveToURI(IImage& image, const IURI& uri, std::int32_t type, std::int32_t parameter,
                      IValueList* options) override;
    void saveToStream(IImage& image, IOutStream& stream, std::int32_t type, std::int32_t parameter,
                      IValueList* options) override;
    void saveToURI(IImage& image, const IURI& uri, std::int32_t type, std::int32_t parameter,
                   IValueList* options) override;

private:
    TLoaderRegistry<IImageLoader> m_loaders;
    std::vector<P<IImageSaver>> m_savers;
};

// The process-wide image manager, made on first use with the BMP saver registered.
P<IImageManager>& getImageManager();

}  // namespace vanto::gui

namespace vanto {
template <>
struct TGlobalObjectCreator<gui::IImageManager> {
    static void create(P<gui::IImageManager>& out);
};
}  // namespace vanto

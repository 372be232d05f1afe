/*
 * Finds a converter between pixel formats by asking registered factories, newest first, until one
 * answers with a scan. The process-wide manager starts with the RGBA factory, so factories added
 * later take precedence over it. The throwing variant runs the same search and turns an empty
 * result into an error naming both formats.
 */
#include "vanto/gui/ImageScanConverterManager.h"

#include <algorithm>

#include "vanto/gui/ImageConversionError.h"
#include "vanto/gui/RGBAImageScanConverter.h"

namespace vanto {

void TGlobalObjectCreator<gui::IImageScanConverterManager>::create(
    P<gui::IImageScanConverterManager>& out) {
    auto manager = newObject<gui::CImageScanConverterManager>();
    manager->addConverterFactory(newObject<gui::CRGBAImageScanConverterFactory>().get());
    out = manager;
}

}  // namespace vanto

namespace vanto::gui {

P<IImageScanConverterManager>& getImageScanConverterManager() {
    return globalObject<IImageScanConverterManager>();
}

// Null is ignored, so the search can call each entry unchecked. Duplicates are kept as separate
// entries.
void CImageScanConverterManager::addConverterFactory(IImageScanConverterFactory* factory) {
    if (factory) {
        m_factories.emplace_back(factory);
    }
}

// Compares by identity and erases only the earliest match: removing A from A, B, A leaves B, A. An
// unknown factory changes nothing.
void CImageScanConverterManager::removeConverterFactory(IImageScanConverterFactory* factory) {
    const auto found = std::find(m_factories.begin(), m_factories.end(), factory);
    if (found != m_factories.end()) {
        m_factories.erase(found);
    }
}

P<IImageScan> CImageScanConverterManager::tryCreateConverter(IImageScan* source,
                                                             const IPixelFormat& format) {
    // A copy of the list: a factory may remove itself while it answers.
    const std::vector<P<IImageScanConverterFactory>> factories = m_factories;
    for (auto it = factories.rbegin(); it != factories.rend(); ++it) {
        const P<IImageScanConverterFactory>& factory = *it;
        if (P<IImageScan> converter = factory->tryCreateConverter(source, format)) {
            return converter;
        }
    }
    return nullptr;
}

P<IImageScan> CImageScanConverterManager::createConverter(IImageScan* source,
                                                          const IPixelFormat& format) {
    P<IImageScan> converter = tryCreateConverter(source, format);
    if (!converter) {
        // Without a source or source format, the message names the target format in both places,
        // as there is nothing else to dereference.
        const P<IPixelFormat> sourceFormat = source ? source->getPixelFormat() : nullptr;
        throw CImageConversionError(CImageConversionError::describe(
            "vanto.gui.CImageScanConverterManager.CreateConverterFailed",
            "No suitable converter could be created from '%SOURCE%' to '%DEST%'.",
            sourceFormat ? *sourceFormat : format, format));
    }
    return converter;
}

}  // namespace vanto::gui

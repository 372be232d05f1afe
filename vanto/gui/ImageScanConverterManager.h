#pragma once

#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/ImageScan.h"

namespace vanto::gui {

// The list of converter factories: a conversion is asked of the factories from the last added
// to the first. Holds its factories. The list has no lock: factories are added when the
// process-wide manager is made (with one CRGBAImageScanConverterFactory) or at start-up.
class CImageScanConverterManager : public CObject, public virtual IImageScanConverterManager {
public:
    void addConverterFactory(IImageScanConverterFactory* factory) override;
    void removeConverterFactory(IImageScanConverterFactory* factory) override;
    P<IImageScan> tryCreateConverter(IImageScan* source, const IPixelFormat& format) override;
    // Raises CImageConversionError with the details of key
    // "vanto.gui.CImageScanConverterManager.CreateConverterFailed".
    P<IImageScan> createConverter(IImageScan* source, const IPixelFormat& format) override;

private:
    std::vector<P<IImageScanConverterFactory>> m_factories;
};

// The process-wide converter manager, made on first use with the RGBA converter factory.
P<IImageScanConverterManager>& getImageScanConverterManager();

}  // namespace vanto::gui

namespace vanto {
template <>
struct TGlobalObjectCreator<gui::IImageScanConverterManager> {
    static void create(P<gui::IImageScanConverterManager>& out);
};
}  // namespace vanto

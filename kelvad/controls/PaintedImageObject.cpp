/*
 * Bundles a skin image with its scale margins and icon place, either from a skin element or from a
 * bare image name. Both factories load from the current skin folder and return null instead of an
 * object without an image. The members are const, so a changed look needs a new object.
 */
#include <tinyxml.h>

#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/skin/SkinImagePaths.h"

CPaintedButtonCtrl::CImageObject::CImageObject(vanto::P<vanto::gui::IImage> image,
                                               const SSkinMargins& margins, std::int32_t position)
    : m_image(std::move(image)), m_margins(margins), m_position(position) {}

vanto::P<CPaintedButtonCtrl::CImageObject> CPaintedButtonCtrl::CImageObject::Read(
    const TiXmlElement& parent, const char* element, const char* fileChild,
    std::int32_t defaultPosition) {
    const TiXmlElement* const found = parent.FirstChildElement(element);
    const TiXmlElement* const file =
        found != nullptr ? found->FirstChildElement(fileChild) : nullptr;
    // Null passes down the chain, so the one test below covers a missing element, file child or
    // attribute.
    const char* const uri = file != nullptr ? file->Attribute("uri") : nullptr;
    if (uri == nullptr) {
        return {};
    }
    vanto::P<vanto::gui::IImage> image =
        loadSkinImage(paintedSkinFolder() + vanto::String::fromUTF8Bytes(uri), false);
    if (!image) {
        return {};
    }
    // Margins are read from the element but the position from its file child, so "scalemargins"
    // must be a sibling of that child.
    return vanto::newObject<CImageObject>(std::move(image),
                                          readMarginsElement(*found, "scalemargins"),
                                          readIconPosition(*file, defaultPosition));
}

vanto::P<CPaintedButtonCtrl::CImageObject> CPaintedButtonCtrl::CImageObject::Load(
    const vanto::String& name) {
    vanto::P<vanto::gui::IImage> image = loadSkinImage(paintedSkinFolder() + name, false);
    if (!image) {
        return {};
    }
    return vanto::newObject<CImageObject>(std::move(image), SSkinMargins{}, kIconCentred);
}

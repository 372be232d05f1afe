#include "graphics/GraphicDocument.h"

#include <stdexcept>

namespace graphics {
namespace {

bool meets(const CRealRect& a, const CRealRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

void CGraphicContainer::addElement(vanto::P<CGraphicElement> element) {
    if (element) {
        m_elements.push_back(std::move(element));
    }
}

CGraphicElement& CGraphicContainer::getElement(std::int32_t index) const {
    return *m_elements.at(static_cast<std::size_t>(index));
}

void CGraphicContainer::draw(IEffectDC& dc, const CRealRect& source) {
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        if (meets(element->getBoundingBox(), source)) {
            element->draw(dc, source);
        }
    }
}

vanto::P<CGraphicDocument> CGraphicDocument::create() {
    return vanto::newObject<CGraphicDocument>();
}

}  // namespace graphics

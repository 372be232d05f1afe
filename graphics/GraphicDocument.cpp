#include "graphics/GraphicDocument.h"

#include <stdexcept>

namespace graphics {
void CGraphicContainer::addElement(vanto::P<CGraphicElement> element) {
    if (element) {
        m_elements.push_back(std::move(element));
    }
}

CGraphicElement& CGraphicContainer::getElement(std::int32_t index) const {
    return *m_elements.at(static_cast<std::size_t>(index));
}

void CGraphicContainer::paint(CPaintContext& context) {
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        element->paint(context);
    }
}

vanto::P<CGraphicDocument> CGraphicDocument::create() {
    return vanto::newObject<CGraphicDocument>();
}

}  // namespace graphics

#pragma once

#include <cstdint>
#include <vector>

#include "graphics/GraphicElement.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// A group of graphic elements drawn in the order they were added, with the content box that
// views fit into their window. Holds a reference of each element. Reference-counted; GUI
// thread.
class CGraphicContainer : public CGraphicElement {
public:
    // Appends the element; the container keeps it until it goes.
    void addElement(vanto::P<CGraphicElement> element);
    std::int32_t getElementCount() const { return static_cast<std::int32_t>(m_elements.size()); }
    // The element at the index (0 to getElementCount() - 1), in document order.
    CGraphicElement& getElement(std::int32_t index) const;

    void setContentBox(const CRealRect& box) { m_contentBox = box; }
    const CRealRect& getContentBox() const { return m_contentBox; }

    // Paints every element, first to last.
    void paint(CPaintContext& context) override;

private:
    std::vector<vanto::P<CGraphicElement>> m_elements;
    CRealRect m_contentBox;
};

// A whole picture of graphic elements: what a canvas view shows. Reference-counted; GUI
// thread.
class CGraphicDocument : public CGraphicContainer {
public:
    static vanto::P<CGraphicDocument> create();
};

}  // namespace graphics

#pragma once

#include <vector>

#include "graphics/GraphicElement.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// One layer of a page turned into images: elements in insertion order and a kind (0 ordinary
// elements, 1 an element that covers the whole page). Reference-counted; GUI thread.
class CGraphicLayer : public vanto::CObject {
public:
    static constexpr int kOrdinary = 0;
    static constexpr int kFullPage = 1;

    static vanto::P<CGraphicLayer> create() { return vanto::newObject<CGraphicLayer>(); }

    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    void addElement(const vanto::P<CGraphicElement>& element) { m_elements.push_back(element); }
    bool isEmpty() const { return m_elements.empty(); }
    const std::vector<vanto::P<CGraphicElement>>& getElements() const { return m_elements; }

private:
    std::vector<vanto::P<CGraphicElement>> m_elements;
    int m_kind = kOrdinary;
};

// The ordered layers of a page: runs of ordinary elements share a layer, every full-page
// element gets one of its own. Reference-counted; GUI thread.
class CGraphicLayers : public vanto::CObject {
public:
    static vanto::P<CGraphicLayers> create() { return vanto::newObject<CGraphicLayers>(); }

    // A new layer of the kind at the end.
    vanto::P<CGraphicLayer> addLayer(int kind);
    // Empty when there is none.
    vanto::P<CGraphicLayer> getLastLayer() const;
    // The layer the next element of the kind goes into: the last one when it has the kind and
    // is ordinary or still empty, else a new one.
    vanto::P<CGraphicLayer> getOrAddLayer(int kind);
    const std::vector<vanto::P<CGraphicLayer>>& getLayers() const { return m_layers; }

private:
    std::vector<vanto::P<CGraphicLayer>> m_layers;
};

}  // namespace graphics

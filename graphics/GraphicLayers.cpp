/*
 * Appends layers and picks the one that takes the next element: two ordinary elements in a row
 * share a layer, while a filled full-page layer is not used again.
 */
#include "graphics/GraphicLayers.h"

namespace graphics {

vanto::P<CGraphicLayer> CGraphicLayers::addLayer(int kind) {
    vanto::P<CGraphicLayer> layer = CGraphicLayer::create();
    layer->setKind(kind);
    m_layers.push_back(layer);
    return layer;
}

vanto::P<CGraphicLayer> CGraphicLayers::getLastLayer() const {
    return m_layers.empty() ? vanto::P<CGraphicLayer>() : m_layers.back();
}

vanto::P<CGraphicLayer> CGraphicLayers::getOrAddLayer(int kind) {
    if (const vanto::P<CGraphicLayer> last = getLastLayer();
        last && last->getKind() == kind && (kind != CGraphicLayer::kFullPage || last->isEmpty())) {
        return last;
    }
    return addLayer(kind);
}

}  // namespace graphics

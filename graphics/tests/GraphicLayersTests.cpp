// The layers a page is sorted into: runs of ordinary elements share one, full-page elements
// get one each.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/GraphicLayers.h"
#include "graphics/GraphicPoint.h"

namespace graphics {
namespace {

// Each request looks only at the last layer, so the order of requests decides the grouping. The
// second ordinary element joins the first, while the closing one gets a new layer because
// full-page layers now lie between. Elements keep their sequence across layers this way.
TEST(GraphicLayers, OrdinaryRunsShareALayerAndFullPageElementsGetTheirOwn) {
    const vanto::P<CGraphicLayers> layers = CGraphicLayers::create();
    EXPECT_FALSE(layers->getLastLayer());
    for (const int kind : {0, 0, 1, 1, 0}) {
        layers->getOrAddLayer(kind)->addElement(CGraphicPoint::create());
    }
    std::vector<std::pair<int, std::size_t>> shape;
    for (const auto& layer : layers->getLayers()) {
        shape.emplace_back(layer->getKind(), layer->getElements().size());
    }
    EXPECT_EQ(shape, (std::vector<std::pair<int, std::size_t>>{{0, 2}, {1, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(layers->getLastLayer().get(), layers->getLayers().back().get());
}

TEST(GraphicLayers, AnEmptyFullPageLayerIsHandedOutAgain) {
    const vanto::P<CGraphicLayers> layers = CGraphicLayers::create();
    // Nothing is added to this layer, so the next request gets the same object back. Above, each
    // full-page layer held an element before the next request, which forced a new one.
    const vanto::P<CGraphicLayer> first = layers->getOrAddLayer(CGraphicLayer::kFullPage);
    EXPECT_TRUE(first->isEmpty());
    EXPECT_EQ(layers->getOrAddLayer(CGraphicLayer::kFullPage).get(), first.get());
    EXPECT_EQ(layers->getLayers().size(), 1u);
}

}  // namespace
}  // namespace graphics

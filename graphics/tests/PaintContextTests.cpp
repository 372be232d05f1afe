// The paint context: its start values, its clones and its conversions between document
// units and device pixels.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "graphics/GraphicDocument.h"
#include "graphics/PaintContext.h"

namespace graphics {
namespace {

TEST(PaintContext, StartsEmptyAndClonesEverythingButDCAndOwner) {
    // Declared before the DCs that select them, so the bitmaps are destroyed after those DCs.
    wxBitmap first(4, 4, 24);
    wxBitmap second(4, 4, 24);
    wxMemoryDC dc1(first);
    wxMemoryDC dc2(second);
    const vanto::P<CGraphicDocument> owner = CGraphicDocument::create();
    CPaintContext context(dc1, owner.get());
    // The matrix starts as zero, not identity, so setMatrix must come before any useful
    // conversion.
    EXPECT_EQ(context.getMatrix().m, makeZeroMatrix().m);
    EXPECT_TRUE(context.getVisibleArea().equals({}));
    EXPECT_EQ(context.getZoom(), 1.0);
    EXPECT_EQ(context.getQuality(), 0);
    EXPECT_EQ(context.getEffectDC(), nullptr);

    int extra = 0;
    context.setMatrix(makeScaleMatrix(2, 4));
    // The three areas get different numbers, so a clone that swapped two of them would fail below.
    context.setDeviceArea({1, 2, 3, 4});
    context.setVisibleArea({5, 6, 7, 8});
    context.setPaintedArea({9, 10, 11, 12});
    context.setFlag(true);
    context.setQuality(2);
    context.setMode(7);
    context.setZoom(1.5);
    context.setRepaintDelay(40);
    context.setExtra(&extra);
    const CPaintContext clone = context.cloneForDC(dc2, nullptr);
    EXPECT_EQ(&clone.getDC(), &dc2);
    EXPECT_EQ(clone.getOwner(), nullptr);
    EXPECT_EQ(clone.getMatrix().m, context.getMatrix().m);
    EXPECT_TRUE(clone.getDeviceArea().equals({1, 2, 3, 4}));
    EXPECT_TRUE(clone.getVisibleArea().equals({5, 6, 7, 8}));
    EXPECT_TRUE(clone.getPaintedArea().equals({9, 10, 11, 12}));
    EXPECT_TRUE(clone.getFlag());
    EXPECT_EQ(clone.getQuality(), 2);
    EXPECT_EQ(clone.getMode(), 7);
    EXPECT_EQ(clone.getZoom(), 1.5);
    EXPECT_EQ(clone.getRepaintDelay(), 40);
    // The clone holds the same pointer, so both contexts refer to one object.
    EXPECT_EQ(clone.getExtra(), &extra);

    // Device pixels and back.
    EXPECT_EQ(context.toPixels({0.5, 0.5, 1, 1}), wxRect(1, 2, 2, 4));
    // Undoes the scale of 2 and 4: x is 2 / 2, y is 4 / 4, and the size 4 by 8 becomes 2 by 2.
    EXPECT_TRUE(context.toDocument({2, 4, 4, 8}).equals({1, 1, 2, 2}));
    // A zero matrix has no inverse; the conversion to document units then gives an empty
    // rectangle.
    context.setMatrix(makeZeroMatrix());
    EXPECT_TRUE(context.toDocument({2, 4, 4, 8}).equals({}));
}

}  // namespace
}  // namespace graphics

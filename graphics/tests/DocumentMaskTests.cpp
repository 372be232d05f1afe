// Painting through a document mask and clipped to a rectangle, and the mask bitmap's cache.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/EffectDC.h"
#include "graphics/GraphicDocumentMask.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/tests/PaintingFixtures.h"

namespace graphics {
namespace {

using testing::documentOf;
using testing::fill;

// A 100 × 100 device filled blue, painted with the identity matrix.
struct CDeviceFixture {
    // The order of the three members matters: the device context draws into the bitmap and the
    // paint context refers to the device context, so each has to be constructed after the one it
    // uses.
    wxBitmap bitmap{wxImage(100, 100, true), 24};
    TEffectDC<wxMemoryDC> dc{bitmap};
    CPaintContext context{dc, nullptr};
    CDeviceFixture() {
        dc.SetBrush(*wxBLUE_BRUSH);
        // Without a pen the rectangle has no outline, so the border pixels turn blue as well.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, 100, 100);
        context.setMatrix(makeIdentityMatrix());
        context.setDeviceArea({0, 0, 100, 100});
        context.setVisibleArea({0, 0, 100, 100});
    }
    // Takes the bitmap out of the device context before reading it, since its pixels should not be
    // read while it is selected. Nothing can be painted afterwards, so this belongs at the end of
    // a case.
    wxImage picture() {
        dc.getTarget().SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
};

// The comparison is exact, so a pixel blended from both colours counts as neither red nor blue.
bool isRed(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 255 && image.GetBlue(x, y) == 0;
}
bool isBlue(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 0 && image.GetBlue(x, y) == 255;
}

// The document is one red rectangle covering the blue device, so red marks the pixels that were
// painted and blue those that were kept.
TEST(DocumentMask, MaskedAndClippedPaintingKeepTheDeviceOutside) {
    const vanto::P<CGraphicContainer> document =
        documentOf({fill({0, 0, 100, 100}, *wxRED)}, {0, 0, 100, 100});

    {
        SCOPED_TRACE("masked by the left half");
        CDeviceFixture device;
        const vanto::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::create();
        // The white area covers columns 0 to 49, so the checks look at column 49 as the last red
        // one and column 50 as the first blue one.
        mask->addElement(fill({0, 0, 50, 100}, wxColour(255, 255, 255)));
        document->paintMasked(device.context, mask.get());
        EXPECT_EQ(device.context.getRepaintDelay(), 40);  // taken back from the inner pass
        const wxImage image = device.picture();
        EXPECT_TRUE(isRed(image, 10, 50));
        EXPECT_TRUE(isRed(image, 49, 99));
        EXPECT_TRUE(isBlue(image, 50, 50));
        EXPECT_TRUE(isBlue(image, 99, 0));
    }
    {
        SCOPED_TRACE("black mask elements let nothing through");
        CDeviceFixture device;
        const vanto::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::create();
        mask->addElement(fill({0, 0, 100, 100}, wxColour(0, 0, 0)));
        document->paintMasked(device.context, mask.get());
        EXPECT_TRUE(isBlue(device.picture(), 50, 50));
    }
    {
        SCOPED_TRACE("an empty mask paints the whole document");
        CDeviceFixture device;
        document->paintMasked(device.context, CGraphicDocumentMask::create().get());
        const wxImage image = device.picture();
        EXPECT_TRUE(isRed(image, 1, 1));
        EXPECT_TRUE(isRed(image, 98, 98));
    }
    {
        SCOPED_TRACE("clipped to a rectangle");
        CDeviceFixture device;
        // The rectangle is given as position and size and reaches from 25 to 75 in both
        // directions, which is why (70, 70) is painted and (50, 80) is not.
        document->paintClipped(device.context, {25, 25, 50, 50});
        const wxImage image = device.picture();
        EXPECT_TRUE(isRed(image, 30, 30));
        EXPECT_TRUE(isRed(image, 70, 70));
        EXPECT_TRUE(isBlue(image, 20, 50));
        EXPECT_TRUE(isBlue(image, 50, 80));
    }
}

// The steps build on each other: every change to the context or the shape stays in force for the
// next one, so their order matters.
TEST(DocumentMask, TheBitmapIsKeptUntilTheMaskOrTheViewChanges) {
    const vanto::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::create();
    const vanto::P<CGraphicElement> shape = fill({10.2, 10.2, 40, 40}, *wxWHITE);
    mask->addElement(shape);
    wxBitmap target(100, 100, 24);
    wxMemoryDC dc(target);
    CPaintContext context(dc, nullptr);
    context.setMatrix(makeIdentityMatrix());
    context.setDeviceArea({0, 0, 100, 100});

    const auto rebuilt = [&](const char* step, const auto& change) {
        const wxBitmap before = mask->getMaskBitmap(context);
        change();
        // IsSameAs compares the shared data behind the bitmaps, not their pixels. The copy in
        // before keeps the old data alive, so a new bitmap cannot be mistaken for it.
        const bool same = before.IsSameAs(mask->getMaskBitmap(context));
        SCOPED_TRACE(step);
        return !same;
    };
    EXPECT_TRUE(mask->getMaskBitmap(context).GetMask() != nullptr);
    EXPECT_FALSE(rebuilt("same view", [] {}));
    EXPECT_FALSE(rebuilt("moved by 0.05 pixel",
                         [&] { context.setMatrix(makeTranslationMatrix(0.05, 0.05)); }));
    // Compared with the shift of 0.05 from the step before, this moves the view by one whole pixel
    // in x.
    EXPECT_TRUE(
        rebuilt("moved by a pixel", [&] { context.setMatrix(makeTranslationMatrix(1.05, 0.05)); }));
    EXPECT_TRUE(rebuilt("device area resized", [&] { context.setDeviceArea({0, 0, 90, 100}); }));
    // The mask refers to the shape itself, so a change made directly to the shape has to reach the
    // kept bitmap too.
    EXPECT_TRUE(rebuilt("an element moved", [&] { shape->setCenter({30, 31}); }));
    EXPECT_EQ(mask->getMaskBitmap(context).GetSize(), wxSize(90, 100));

    context.setDeviceArea({0, 0, 0, 0});
    // An empty device area gives an invalid bitmap, so callers have to check it before use.
    EXPECT_FALSE(mask->getMaskBitmap(context).IsOk());
}

}  // namespace
}  // namespace graphics

// How the simple kinds paint through the paint context, and the pixel-exact hit test of
// elements tagged "transparent-hit": the cached mask, its reuse, and points in the fraction of
// a pixel beyond the mask.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/GraphicCircle.h"
#include "graphics/GraphicDimension.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicLine.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"

namespace graphics {
namespace {

// A white picture painted through a context whose matrix is given.
struct SKindCanvas {
    wxBitmap bitmap{60, 60, 24};
    wxImage image;

    void paint(CGraphicElement& element, const CMatrix4x4& matrix) {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CPaintContext context(dc, nullptr);
        context.setMatrix(matrix);
        element.paint(context);
        dc.SelectObject(wxNullBitmap);
        image = bitmap.ConvertToImage();
    }
    bool dark(int x, int y) const { return image.GetRed(x, y) < 128; }
    int darkInColumn(int x) const {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            count += dark(x, y) ? 1 : 0;
        }
        return count;
    }
    // The horizontal resolution of the canvas's DC.
    int ppi() {
        wxMemoryDC dc(bitmap);
        return dc.GetPPI().x;
    }
};

TEST(GraphicKindsPainting, LinesTakeTheirMillimetreWidthAtTheTargetsResolution) {
    SKindCanvas canvas;
    const vanto::P<CGraphicLine> line =
        vanto::newObject<CGraphicLine>(CRealPoint(2, 30), CRealPoint(50, 30), wxPen(*wxBLACK, 7));
    canvas.paint(*line, makeIdentityMatrix());
    EXPECT_EQ(canvas.darkInColumn(20), 7);
    line->setPenWidthMm(0.5);
    canvas.paint(*line, makeIdentityMatrix());
    // 0.5 mm is 2 pixels at 96 pixels an inch.
    const int expected = static_cast<int>(std::floor(0.5 * canvas.ppi() / 25.4 + 0.5));
    EXPECT_EQ(canvas.darkInColumn(20), expected);
    EXPECT_EQ(canvas.darkInColumn(55), 0);
}

TEST(GraphicKindsPainting, RectanglesCoverTheirWholePixelsAndCirclesTheirRadius) {
    SKindCanvas canvas;
    const vanto::P<CGraphicRectangle> box = vanto::newObject<CGraphicRectangle>(
        CRealRect(-5, -5, 10, 10), *wxBLACK_PEN, *wxBLACK_BRUSH);
    canvas.paint(*box, makeTranslationMatrix(20, 20));
    // Drawn as a rectangle of 11 by 11 from (15, 15).
    EXPECT_TRUE(canvas.dark(15, 15));
    EXPECT_TRUE(canvas.dark(25, 25));
    EXPECT_FALSE(canvas.dark(26, 20));
    EXPECT_FALSE(canvas.dark(14, 20));

    const vanto::P<CGraphicCircle> circle =
        vanto::newObject<CGraphicCircle>(CRealPoint(15, 15), 10.0, *wxBLACK_PEN, wxBrush(*wxBLACK));
    canvas.paint(*circle, makeScaleMatrix(2, 2));
    EXPECT_TRUE(canvas.dark(30, 30));
    EXPECT_TRUE(canvas.dark(30, 21));
    EXPECT_FALSE(canvas.dark(22, 22));
    EXPECT_FALSE(canvas.dark(30, 41));
}

TEST(GraphicKindsPainting, DimensionsDrawTicksAcrossTheirEnds) {
    SKindCanvas canvas;
    const vanto::P<CGraphicDimension> dimension = CGraphicDimension::create();
    dimension->setPoints({10, 30}, {50, 30});
    canvas.paint(*dimension, makeScaleMatrix(1, 1));
    EXPECT_EQ(canvas.darkInColumn(30), 1);
    EXPECT_GE(canvas.darkInColumn(10), 6);
    EXPECT_GE(canvas.darkInColumn(50), 6);

    dimension->setPoints({30, 10}, {30, 50});
    canvas.paint(*dimension, makeScaleMatrix(1, 1));
    EXPECT_GE(canvas.darkInColumn(30), 40);
    EXPECT_EQ(canvas.darkInColumn(28), 2);
    EXPECT_EQ(canvas.darkInColumn(34), 0);
}

// A rectangle that counts how often it is painted.
class CCountedBox : public CGraphicRectangle {
public:
    CCountedBox(const CRealRect& rect) : CGraphicRectangle(rect, *wxBLACK_PEN, *wxBLACK_BRUSH) {}
    void paint(CPaintContext& context) override {
        ++paints;
        CGraphicRectangle::paint(context);
    }
    int paints = 0;
};

// A paint pass for hit tests.
struct SHitPass {
    wxBitmap bitmap{4, 4, 24};
    wxMemoryDC dc{bitmap};
    CPaintContext context{dc, nullptr};
};

TEST(GraphicKindsPainting, TransparentHitElementsAreHitOnlyWherePainted) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicRectangle> lower = CGraphicRectangle::create(CRealRect(0, 0, 40, 40));
    const vanto::P<CGraphicCircle> upper =
        vanto::newObject<CGraphicCircle>(CRealPoint(20, 20), 40.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    for (const vanto::P<CGraphicElement>& e :
         {vanto::P<CGraphicElement>(lower), vanto::P<CGraphicElement>(upper)}) {
        e->setFlags(0x1);
        document->addElement(e);
    }
    SHitPass pass;
    pass.context.setMatrix(makeIdentityMatrix());
    EXPECT_EQ(document->elementAt(20, 20, pass.context, 0x1).get(), upper.get());
    // The circle's own test already leaves the corner out; the box's corner is a rectangle's.
    EXPECT_EQ(document->elementAt(2, 2, pass.context, 0x1).get(), lower.get());
    EXPECT_FALSE(document->elementAt(20, 20, pass.context, 0x40));
    EXPECT_FALSE(document->elementAt(45, 45, pass.context, 0x1));

    // A box over the lower one, painted only in its left half.
    const vanto::P<CCountedBox> half = vanto::newObject<CCountedBox>(CRealRect(0, 0, 20, 40));
    half->setSizeRaw({40, 40});
    half->setCenter({20, 20});
    half->setFlags(0x1);
    half->addTag("transparent-hit");
    document->addElement(half);
    EXPECT_EQ(document->elementAt(5, 20, pass.context, 0x1).get(), half.get());
    const int afterFirst = half->paints;
    EXPECT_EQ(afterFirst, 1);
    half->setPen(*wxTRANSPARENT_PEN);
    half->setBrush(*wxTRANSPARENT_BRUSH);
    // The mask of the same view is kept: no second paint, the old answer.
    EXPECT_EQ(document->elementAt(5, 20, pass.context, 0x1).get(), half.get());
    EXPECT_EQ(half->paints, 1);
    half->invalidateHitMask();
    EXPECT_EQ(document->elementAt(5, 20, pass.context, 0x1).get(), upper.get());
    EXPECT_EQ(half->paints, 2);
    // Another view paints again.
    pass.context.setMatrix(makeScaleMatrix(2, 2));
    half->isTransparentAt(5, 20, pass.context);
    EXPECT_EQ(half->paints, 3);
}

TEST(GraphicKindsPainting, PointsInTheFractionBeyondTheMaskAreTransparent) {
    // A box 10.5 units wide and high, filled all over: its mask is 10 by 10 pixels.
    const vanto::P<CGraphicRectangle> box = vanto::newObject<CGraphicRectangle>(
        CRealRect(0, 0, 10.5, 10.5), *wxBLACK_PEN, *wxBLACK_BRUSH);
    SHitPass pass;
    pass.context.setMatrix(makeIdentityMatrix());
    EXPECT_FALSE(box->isTransparentAt(5, 5, pass.context));
    EXPECT_FALSE(box->isTransparentAt(9.9, 9.9, pass.context));
    // Beyond the last column, beyond the last row, and both.
    EXPECT_TRUE(box->isTransparentAt(10.2, 3, pass.context));
    EXPECT_TRUE(box->isTransparentAt(3, 10.2, pass.context));
    EXPECT_TRUE(box->isTransparentAt(10.3, 10.4, pass.context));
    // Outside the device box without painting.
    EXPECT_TRUE(box->isTransparentAt(-1, 3, pass.context));
    // A box under a pixel paints nothing and is transparent everywhere.
    const vanto::P<CGraphicRectangle> speck = vanto::newObject<CGraphicRectangle>(
        CRealRect(0, 0, 0.5, 0.5), *wxBLACK_PEN, *wxBLACK_BRUSH);
    EXPECT_TRUE(speck->isTransparentAt(0.2, 0.2, pass.context));
}

}  // namespace
}  // namespace graphics

// Lines through a matrix onto a DC, and the matrix that puts an element's own coordinates on
// its place: centre, rotation and mirroring.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/GraphicRectangle.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintMatrixDC.h"

namespace graphics {
namespace {

CRealPoint mappedBy(const CPaintMatrixDC& dc, double x, double y) {
    CRealPoint out;
    transformPoint(out, dc.getMatrix(), CRealPoint(x, y));
    return out;
}

TEST(PaintMatrixDC, LineEndsAreFlooredToWholePixels) {
    wxBitmap bitmap(20, 10, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        // A shift by (0.7, 0.2) maps (10, 3) to (10.7, 3.2) and (-1.2, 3.8) to (-0.5, 4.0).
        CPaintMatrixDC dc(memory, makeTranslationMatrix(0.7, 0.2));
        dc.setPen(*wxBLACK_PEN);
        dc.drawLine(10, 3, -1.2, 3.8);
        EXPECT_EQ(memory.GetPen().GetColour(), *wxBLACK);
        dc.setBrush(*wxRED_BRUSH);
        EXPECT_EQ(memory.GetBrush().GetColour(), *wxRED);
    }
    // From (10, 3) to (-1, 4): the line leaves row 3 by the left half.
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_LT(image.GetRed(9, 3), 128);
    EXPECT_EQ(image.GetRed(11, 3), 255);
    EXPECT_LT(image.GetRed(0, 4), 128);
}

TEST(PaintMatrixDC, ElementFramesRotateAndMirrorAboutTheirCentre) {
    const vanto::P<CGraphicRectangle> element = CGraphicRectangle::create();
    const CRealRect frame(100, 50, 40, 20);
    const CRealRect source(0, 0, 40, 20);
    wxBitmap bitmap(4, 4, 24);
    wxMemoryDC memory(bitmap);
    struct Case {
        const char* name;
        int rotation;
        bool mirrorY;
        CRealPoint unitX;  // where (1, 0) from the source's centre goes, relative to the frame's
    };
    const Case cases[] = {
        {"plain", 0, false, {1, 0}},
        {"rotated by 90: the x axis runs down", 90, false, {0, 1}},
        {"mirror-y reverses x first", 90, true, {0, -1}},
        {"mirror-y alone", 0, true, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element->setRotation(c.rotation);
        element->setState(1, c.mirrorY);
        const CPaintToDC dc(memory, makeScaleMatrix(2, 2), *element, frame, source);
        const CRealPoint centre = mappedBy(dc, 20, 10);
        EXPECT_NEAR(centre.x, 240, 1e-9);
        EXPECT_NEAR(centre.y, 120, 1e-9);
        const CRealPoint axis = mappedBy(dc, 21, 10);
        EXPECT_NEAR((axis.x - centre.x) / 2, c.unitX.x, 1e-9);
        EXPECT_NEAR((axis.y - centre.y) / 2, c.unitX.y, 1e-9);
    }
}

}  // namespace
}  // namespace graphics

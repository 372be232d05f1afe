// Shapes and free forms: the five outlines and their registry, the shape's defaults, keywords,
// XML and copies, and what each kind paints (probed by pixels), rotated, mirrored and with
// pens in millimetres.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Base64Resources.h"
#include "graphics/FreeFormManager.h"
#include "graphics/GraphicShape.h"
#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/WXError.h"

namespace graphics {
namespace {

// Reads an outline as the centres of the elements in the free form's document, in index order.
// That order is the order of the corners, so callers may compare the first point with the last or
// pick a corner by its index.
std::vector<CRealPoint> outlineOf(const CFreeForm& freeForm) {
    std::vector<CRealPoint> points;
    const vanto::P<CGraphicDocument> document = freeForm.getDocument();
    for (std::int32_t i = 0; i < document->getCount(); ++i) {
        points.push_back(document->getElement(i)->getCenter());
    }
    return points;
}

TEST(FreeForm, OutlinesAreClosedCentredAndNamed) {
    struct Case {
        const char* name;
        const char* display;
        std::size_t points;
        // Position and size of the bounding box. Centring puts the origin in the middle, so x and
        // y are minus half the width and height: the star's 309 by 312 gives -154.5 and -156.
        CRealRect box;  // after centring
    };
    const Case cases[] = {
        {"freeform.star", "Star", 11, {-154.5, -156, 309, 312}},
        {"freeform.trapeze", "Trapeze", 5, {-1, -1, 2, 2}},
        {"freeform.triangle", "Triangle", 4, {-1, -1, 2, 2}},
        {"freeform.parallelogram", "Parallelogram", 5, {-0.5, -0.5, 1, 1}},
        {"freeform.arrow", "Arrow", 8, {-2.5, -1.5, 5, 3}},
    };
    const vanto::P<CFreeFormManager> manager = vanto::globalObject<CFreeFormManager>();
    // The table must list the outlines in the registry's own order, since the loop pairs both by
    // index. The assertion stops the test before a shorter registry could be indexed past its end.
    ASSERT_EQ(manager->getPrototypes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const vanto::P<CFreeForm> prototype = manager->getPrototypes()[i];
        EXPECT_EQ(prototype->getName(), c.name);
        EXPECT_EQ(prototype->getDisplayName(), c.display);
        const std::vector<CRealPoint> points = outlineOf(*prototype);
        ASSERT_EQ(points.size(), c.points);
        // A closed outline repeats its first point at the end, so the counts in the table are one
        // more than the corners: 4 points for the triangle, 11 for the ten corners of the star.
        EXPECT_EQ(points.front().x, points.back().x);
        EXPECT_EQ(points.front().y, points.back().y);
        const CRealRect box = prototype->getDocument()->getBoundingBox();
        EXPECT_NEAR(box.x, c.box.x, 1e-9);
        EXPECT_NEAR(box.y, c.box.y, 1e-9);
        EXPECT_NEAR(box.width, c.box.width, 1e-9);
        EXPECT_NEAR(box.height, c.box.height, 1e-9);

        // New ones are separate objects with an equal outline.
        const vanto::P<CFreeForm> first = manager->createByName(c.name);
        const vanto::P<CFreeForm> second = manager->createByName(c.name);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get());
        EXPECT_NE(first.get(), prototype.get());
        // This copies a copy: the outline has to survive createByName and then createNew without
        // any rounding, hence the exact comparison of the coordinates.
        const std::vector<CRealPoint> copied = outlineOf(*first->createNew());
        ASSERT_EQ(copied.size(), points.size());
        for (std::size_t p = 0; p < points.size(); ++p) {
            EXPECT_EQ(copied[p].x, points[p].x);
            EXPECT_EQ(copied[p].y, points[p].y);
        }
    }
    // Lookup by name is case-sensitive, unlike the shape keywords of the XML, and an unknown or
    // empty name gives null instead of an error.
    EXPECT_EQ(manager->createByName("FREEFORM.STAR"), nullptr);
    EXPECT_EQ(manager->createByName(""), nullptr);
    EXPECT_EQ(manager->findByName("freeform.circle"), nullptr);
}

TEST(GraphicShape, ANewShapeIsABlackRectangleMadeByItsTypeName) {
    const vanto::P<CGraphicElement> made = createGraphicElement("Shape");
    auto* const shape = dynamic_cast<CGraphicShape*>(made.get());
    // The factory returns the base class, so the cast also proves which class the type name makes.
    // A fatal assertion is needed because the lines below dereference the pointer.
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getType(), 10);
    EXPECT_EQ(shape->getShapeType(), kShapeRectangle);
    EXPECT_EQ(shape->getPen().GetColour(), *wxBLACK);
    EXPECT_EQ(shape->getPen().GetWidth(), 1);
    EXPECT_EQ(shape->getBrush().GetColour(), *wxBLACK);
    EXPECT_EQ(shape->getCornerRadius(), 5.0);
    EXPECT_EQ(shape->getPenWidthMm(), 0.0);
    EXPECT_FALSE(shape->getGradient().isSet);
    EXPECT_TRUE(shape->isSelectable());
    EXPECT_TRUE(shape->isEditable());
    EXPECT_EQ(shape->getDisplayName(), "Rectangle");
    // The display name has an order of precedence: a name set on the element wins, then a
    // free-form shape takes the name of its free form, and other shapes are called after their
    // kind.
    shape->setShapeType(kShapeFreeForm);
    shape->setFreeForm(vanto::globalObject<CFreeFormManager>()->createByName("freeform.arrow"));
    EXPECT_EQ(shape->getDisplayName(), "Arrow");
    shape->setName("Mine");
    EXPECT_EQ(shape->getDisplayName(), "Mine");
}

TEST(GraphicShape, KeywordsIgnoreCaseAndUnknownOnesNameThemselves) {
    EXPECT_EQ(ShapeTypeFromXml("Ellipse"), kShapeEllipse);
    EXPECT_EQ(ShapeTypeFromXml("ROUNDED-RECTANGLE"), kShapeRoundedRectangle);
    EXPECT_EQ(ShapeTypeToXml(kShapeFreeForm), "free-form");
    EXPECT_EQ(ShapeTypeToStr(kShapeRoundedRectangle), "Rounded Rectangle");
    // The message is checked as well as the type of the error, so the call is caught by hand.
    // Without the explicit failure, a call that throws nothing would pass unnoticed.
    try {
        ShapeTypeFromXml("circle");
        ADD_FAILURE() << "no error";
    } catch (const wxutil::CWXError& error) {
        EXPECT_EQ(error.getText(), "ShapeTypeFromXml. Unknwown type:circle");
    }
    EXPECT_THROW(ShapeTypeToXml(4), wxutil::CWXError);
    EXPECT_THROW(ShapeTypeToStr(-1), wxutil::CWXError);
}

// Looks at direct children only and compares the name exactly, including case.
bool hasChildNamed(const wxXmlNode& node, const wxString& name) {
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() == name) {
            return true;
        }
    }
    return false;
}

TEST(GraphicShape, XmlAndCopiesKeepEverything) {
    // The properties set from here on differ from the defaults of a new shape, so a value that was
    // not written or not read back shows up as a mismatch below.
    const vanto::P<CGraphicShape> shape = CGraphicShape::createFilled(
        CRealRect(10, 20, 40, 30), wxColour(10, 20, 30), wxColour(200, 100, 50));
    shape->setShapeType(kShapeFreeForm);
    shape->setFreeForm(vanto::globalObject<CFreeFormManager>()->createByName("freeform.star"));
    shape->setGradient(CBackgroundFill(wxColour(1, 2, 3), wxColour(4, 5, 6), 0));
    shape->setCornerRadius(7.5);
    shape->setPenWidthMm(0.5);
    shape->setRotation(30);

    const auto store = vanto::newObject<CBase64Resources>();
    wxXmlNode node(wxXML_ELEMENT_NODE, "shape");
    shape->writeXml(&node, *store);
    EXPECT_EQ(node.GetAttribute("shape"), "free-form");
    EXPECT_TRUE(hasChildNamed(node, "free-form"));
    const vanto::P<CGraphicShape> back = CGraphicShape::create();
    back->readXml(&node, *store);
    EXPECT_EQ(back->getShapeType(), kShapeFreeForm);
    EXPECT_EQ(back->getPen().GetColour(), wxColour(10, 20, 30));
    EXPECT_EQ(back->getBrush().GetColour(), wxColour(200, 100, 50));
    EXPECT_TRUE(back->getGradient().isSet);
    EXPECT_EQ(back->getGradient().colour2, wxColour(4, 5, 6));
    EXPECT_EQ(back->getCornerRadius(), 7.5);
    EXPECT_EQ(back->getPenWidthMm(), 0.5);
    EXPECT_EQ(back->getRotation(), 30);
    ASSERT_NE(back->getFreeForm(), nullptr);
    EXPECT_EQ(back->getFreeForm()->getName(), "freeform.star");
    // Reading makes a free form of its own from the stored name, so the two shapes hold equal but
    // separate objects. Cloning, further down, passes on the same object.
    EXPECT_NE(back->getFreeForm().get(), shape->getFreeForm().get());
    const std::vector<CRealPoint> outline = back->getFreeFormPoints();
    // Fatal, because the checks below read the point at index 2.
    ASSERT_EQ(outline.size(), 11u);
    // The outline fits the shape: the star's top point at the top edge, centred across.
    EXPECT_NEAR(outline[2].y, 20.0, 1e-9);
    // The star's 309 by 312 box is scaled to the shape's 40 by 30, and the shape's centre lies at
    // x = 10 + 40 / 2 = 30. The top point sits half an outline unit left of the middle, so it
    // lands at about 29.935. The rotation of 30 degrees is not part of these points, otherwise the
    // top would not be at y = 20.
    EXPECT_NEAR(outline[2].x, 30.0 - 0.5 * 40 / 309, 1e-9);

    // Copies share the free form.
    const vanto::P<CGraphicElement> copy = shape->clone();
    const auto* copied = dynamic_cast<CGraphicShape*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getFreeForm().get(), shape->getFreeForm().get());
    EXPECT_EQ(copied->getPenWidthMm(), 0.5);
    EXPECT_TRUE(copied->getGradient().isSet);

    // Without a free form no child is written; a node without "shape" keeps a rectangle; an
    // unregistered free form leaves none; an unknown keyword is an error.
    wxXmlNode plain(wxXML_ELEMENT_NODE, "shape");
    CGraphicShape::create()->writeXml(&plain, *store);
    EXPECT_TRUE(hasChildNamed(plain, "pen"));
    EXPECT_FALSE(hasChildNamed(plain, "free-form"));
    wxXmlNode older(wxXML_ELEMENT_NODE, "shape");
    // The constructor with a parent attaches the node to it, and the parent deletes its children.
    // The child therefore has to come from the heap and must not be deleted here.
    auto* const form = new wxXmlNode(&older, wxXML_ELEMENT_NODE, "free-form");
    form->AddAttribute("name", "freeform.cloud");
    const vanto::P<CGraphicShape> old = CGraphicShape::create();
    // This node has a free-form child but no "shape" attribute, so one read covers two cases: the
    // kind stays a rectangle, and a name missing from the registry leaves the free form null
    // without an error.
    old->readXml(&older, *store);
    EXPECT_EQ(old->getShapeType(), kShapeRectangle);
    EXPECT_EQ(old->getFreeForm(), nullptr);
    EXPECT_TRUE(old->getFreeFormPoints().empty());
    wxXmlNode wrong(wxXML_ELEMENT_NODE, "shape");
    wrong.AddAttribute("shape", "circle");
    EXPECT_THROW(CGraphicShape::create()->readXml(&wrong, *store), wxutil::CWXError);
}

// A white picture on which shapes paint through a context of the matrix.
struct SShapeCanvas {
    wxImage image;

    // Every call paints on a new bitmap, so nothing of an earlier shape is left in the picture.
    // The identity matrix makes one unit one pixel, which lets the tests probe with the shape's
    // own coordinates.
    void paint(CGraphicElement& element, int width = 80, int height = 60) {
        wxBitmap bitmap(width, height, 24);
        {
            // The DC lives in its own block because the bitmap must be deselected, here by the
            // DC's destructor, before it is converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            CPaintContext context(dc, nullptr);
            context.setMatrix(makeIdentityMatrix());
            element.paint(context);
        }
        image = bitmap.ConvertToImage();
    }
    std::string rgb(int x, int y) const {
        return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) +
               "," + std::to_string(image.GetBlue(x, y));
    }
    // Blue separates the two colours in use: it is 40 in the orange and 255 in the white
    // background. A black pixel would count as filled too.
    bool filled(int x, int y) const { return image.GetBlue(x, y) < 100; }  // the orange fill
};

// Pen and brush have the same colour, so a probe that falls on the border counts as filled just
// like one inside.
vanto::P<CGraphicShape> orangeShape(int type, const CRealRect& rect) {
    const vanto::P<CGraphicShape> shape =
        CGraphicShape::createFilled(rect, wxColour(230, 120, 40), wxColour(230, 120, 40));
    shape->setShapeType(type);
    return shape;
}

TEST(GraphicShape, EveryKindPaintsItsOutline) {
    SShapeCanvas canvas;
    struct Probe {
        int x, y;
        bool filled;
    };
    // One kind with the pixels that tell it from the others. A null free form is left unset on the
    // shape, and the last case relies on this to show that such a shape paints nothing.
    struct Case {
        const char* name;
        int type;
        const char* freeForm;
        std::vector<Probe> probes;
    };
    // Each shape covers (10, 10) to (70, 50).
    const Case cases[] = {
        {"rectangle", kShapeRectangle, nullptr, {{11, 11, true}, {68, 48, true}, {8, 8, false}}},
        {"ellipse", kShapeEllipse, nullptr, {{40, 30, true}, {12, 12, false}, {40, 12, true}}},
        {"rounded rectangle",
         kShapeRoundedRectangle,
         nullptr,
         {{10, 10, false}, {12, 30, true}, {40, 11, true}}},
        {"triangle",
         kShapeFreeForm,
         "freeform.triangle",
         {{40, 13, true}, {12, 12, false}, {68, 12, false}, {12, 48, true}}},
        {"star",
         kShapeFreeForm,
         "freeform.star",
         {{40, 12, true}, {12, 12, false}, {40, 48, false}, {40, 30, true}}},
        {"free form without an outline", kShapeFreeForm, nullptr, {{40, 30, false}}},
    };
    // The probes near the corners separate the kinds. For the ellipse about (40, 30) with radii 30
    // and 20, the point (12, 12) gives 0.87 + 0.81 = 1.68, more than 1 and so outside, while a
    // rectangle of the same box would cover it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vanto::P<CGraphicShape> shape = orangeShape(c.type, CRealRect(10, 10, 60, 40));
        if (c.freeForm != nullptr) {
            shape->setFreeForm(vanto::globalObject<CFreeFormManager>()->createByName(c.freeForm));
        }
        canvas.paint(*shape);
        for (const Probe& probe : c.probes) {
            // A non-fatal check, so one run reports every wrong probe together with the colour
            // found there.
            EXPECT_EQ(canvas.filled(probe.x, probe.y), probe.filled)
                << probe.x << "," << probe.y << ": " << canvas.rgb(probe.x, probe.y);
        }
    }

    // A rounded rectangle 20 x 6 with a radius of 5 is drawn with radius 3: its middle row
    // reaches the left edge, its corner pixel stays empty.
    const vanto::P<CGraphicShape> flat =
        orangeShape(kShapeRoundedRectangle, CRealRect(10, 10, 20, 6));
    canvas.paint(*flat);
    EXPECT_TRUE(canvas.filled(10, 13));
    EXPECT_FALSE(canvas.filled(10, 10));
}

TEST(GraphicShape, MirroredAndRotatedShapesKeepTheirOwnFrame) {
    SShapeCanvas canvas;
    // A triangle mirrored at the horizontal axis points down.
    const vanto::P<CGraphicShape> triangle = orangeShape(kShapeFreeForm, CRealRect(10, 10, 60, 40));
    triangle->setFreeForm(
        vanto::globalObject<CFreeFormManager>()->createByName("freeform.triangle"));
    // State 0 is the flip from top to bottom. The box spans y 10 to 50, so row 13 near the old tip
    // corresponds to row 47, and the wide base moves from row 48 to row 12.
    triangle->setState(0, true);
    canvas.paint(*triangle);
    EXPECT_TRUE(canvas.filled(40, 47));
    EXPECT_TRUE(canvas.filled(12, 12));
    EXPECT_FALSE(canvas.filled(12, 48));

    // A gradient from red to blue along the shape's own width: turned by 90 degrees it runs
    // from top to bottom.
    const vanto::P<CGraphicShape> band = orangeShape(kShapeRectangle, CRealRect(10, 20, 60, 20));
    // Without a border, the probes two pixels inside the ends see the gradient alone.
    band->setPen(*wxTRANSPARENT_PEN);
    band->setGradient(CBackgroundFill(wxColour(255, 0, 0), wxColour(0, 0, 255), 0));
    canvas.paint(*band);
    EXPECT_GT(canvas.image.GetRed(12, 30), 200);
    EXPECT_GT(canvas.image.GetBlue(68, 30), 200);
    // The turn is about the centre (40, 30), so the 60 by 20 box now spans x 30 to 50 and y 0 to
    // 60. The point (20, 30) was inside before and is background now, which proves that the
    // outline turned along with the gradient.
    band->setRotation(90);
    canvas.paint(*band);
    // Now 20 wide and 60 high about (40, 30): red at the top, blue at the bottom.
    EXPECT_GT(canvas.image.GetRed(40, 2), 200);
    EXPECT_GT(canvas.image.GetBlue(40, 57), 200);
    EXPECT_EQ(canvas.rgb(20, 30), "255,255,255");
}

TEST(GraphicShape, PenWidthsInMillimetresFollowTheResolution) {
    SShapeCanvas canvas;
    // The black pen on a white fill leaves the border as the only dark part, so dark pixels in a
    // column measure the pen's width.
    const vanto::P<CGraphicShape> frame = CGraphicShape::createFilled(
        CRealRect(10, 10, 50, 30), wxColour(0, 0, 0), wxColour(255, 255, 255));
    frame->setPenWidthMm(0.5);
    canvas.paint(*frame);
    // The resolution is taken from a memory DC of the same kind as the canvas uses, so the
    // expected width holds on machines with other settings.
    int ppi = 0;
    {
        wxBitmap probe(4, 4, 24);
        wxMemoryDC dc(probe);
        ppi = dc.GetPPI().x;
    }
    // 0.5 mm at 96 dots per inch: 1.89, a 2-pixel pen.
    const int expected = static_cast<int>(0.5 * ppi / 25.4 + 0.5);
    int dark = 0;
    // The frame spans y 10 to 40. Stopping before row 30 keeps the bottom edge out of the count,
    // which would otherwise double it.
    for (int y = 0; y < 30; ++y) {
        dark += canvas.image.GetRed(35, y) < 128 ? 1 : 0;
    }
    EXPECT_EQ(dark, expected) << "ppi " << ppi;
}

// Draws all the kinds on one picture, with a gradient on one and a rotation on another, then
// checks only that each cell's middle was painted. The exact outlines are left to the probes
// above.
TEST(GraphicShape, ShapesPicture) {
    const auto manager = vanto::globalObject<CFreeFormManager>();
    wxBitmap bitmap(640, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(238, 240, 244)));
        dc.Clear();
        CPaintContext context(dc, nullptr);
        context.setMatrix(makeIdentityMatrix());
        const wxColour colours[] = {{40, 110, 190}, {230, 120, 40}, {60, 160, 90},  {200, 60, 80},
                                    {120, 80, 180}, {30, 150, 160}, {210, 170, 40}, {90, 90, 100}};
        const char* const forms[] = {nullptr,
                                     nullptr,
                                     nullptr,
                                     "freeform.star",
                                     "freeform.trapeze",
                                     "freeform.triangle",
                                     "freeform.parallelogram",
                                     "freeform.arrow"};
        const int kinds[] = {kShapeRectangle, kShapeRoundedRectangle, kShapeEllipse,
                             kShapeFreeForm,  kShapeFreeForm,         kShapeFreeForm,
                             kShapeFreeForm,  kShapeFreeForm};
        // The three arrays are read with the same index and must stay eight entries long. Cells
        // fill a grid of four columns and two rows: i = 5 is column 1, row 1, so its shape starts
        // at (20 + 155, 15 + 95) = (175, 110).
        for (int i = 0; i < 8; ++i) {
            const vanto::P<CGraphicShape> shape = CGraphicShape::createFilled(
                CRealRect(20 + (i % 4) * 155, 15 + (i / 4) * 95, 120, 75),
                colours[i].ChangeLightness(60), colours[i]);
            shape->setShapeType(kinds[i]);
            // Replaces the pen that createFilled made with one of the same darker shade, 2 wide.
            shape->setPen(wxPen(colours[i].ChangeLightness(60), 2));
            if (forms[i] != nullptr) {
                shape->setFreeForm(manager->createByName(forms[i]));
            }
            if (i == 1) {
                shape->setGradient(CBackgroundFill(colours[1], colours[6], 0));
            }
            if (i == 2) {
                shape->setRotation(15);
            }
            shape->paint(context);
        }
    }
    // Every kind painted its fill over the middle of its cell.
    const wxImage picture = bitmap.ConvertToImage();
    for (int i = 0; i < 8; ++i) {
        // Half of the 120 by 75 shape is added to the cell's origin, with 37.5 cut to 37. For i =
        // 7 this gives (545, 147). The rotated ellipse can be probed here as well, since a turn
        // about the centre leaves the centre in place.
        const int x = 20 + (i % 4) * 155 + 60;
        const int y = 15 + (i / 4) * 95 + 37;
        // A pixel counts as unpainted only if all three channels equal the background (238, 240,
        // 244), so the check works for any fill colour, the gradient included.
        EXPECT_FALSE(picture.GetRed(x, y) == 238 && picture.GetGreen(x, y) == 240 &&
                     picture.GetBlue(x, y) == 244)
            << "shape " << i << " left its middle unpainted";
    }
    // The checks above are non-fatal, so the picture is saved even when a shape failed and can be
    // looked at.
    vanto::gui::win32::testing::saveScreenshot(picture, "shapes");
}

}  // namespace
}  // namespace graphics

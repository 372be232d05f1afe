// Paper, arrow, dummy, label and state button: sizes, angles, copies and XML, and what they
// paint, probed by pixels.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <functional>
#include <string>

#include "graphics/Base64Resources.h"
#include "graphics/GraphicArrow.h"
#include "graphics/GraphicDummy.h"
#include "graphics/GraphicLabel.h"
#include "graphics/GraphicPaper.h"
#include "graphics/GraphicStateButton.h"
#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/XmlDrawingValues.h"

namespace graphics {
namespace {

// Paints each element through paintedOnWhite, which gives a lambda a ready context over a white
// bitmap and returns the finished image, and rgbOf turns one pixel of it into text to compare.
// Other checks read getters directly, or send an element through clone or through an XML node and
// a resource store into a second element. The tests share only these two helpers. The last one
// draws a sheet of elements and saves it, comparing no pixels.
constexpr double kPi = 3.141592653589793;

// Paints on a white picture of the size through an identity context of the quality.
wxImage paintedOnWhite(const std::function<void(CPaintContext&)>& paint, int width = 100,
                       int height = 60, int quality = 0) {
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the DC before ConvertToImage runs: a bitmap still selected into a
        // memory DC must not be read elsewhere, and drawing may not have reached it yet.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CPaintContext context(dc, nullptr);
        // With the identity matrix, element coordinates are pixel coordinates, and the probes
        // below rely on that.
        context.setMatrix(makeIdentityMatrix());
        context.setQuality(quality);
        paint(context);
    }
    return bitmap.ConvertToImage();
}

std::string rgbOf(const wxImage& image, int x, int y) {
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

TEST(GraphicSimpleElements, TypesFlagsAndSizes) {
    EXPECT_EQ(createGraphicElement("paper")->getType(), 1);
    EXPECT_EQ(createGraphicElement("arrow")->getType(), 11);
    EXPECT_EQ(createGraphicElement("dummy")->getType(), 14);
    EXPECT_EQ(createGraphicElement("label")->getType(), 18);
    EXPECT_EQ(createGraphicElement("state-button")->getType(), 15);
    // The mask covers two bits, 0x10 and 0x01, and the result is 0 only when both are clear.
    EXPECT_EQ(CGraphicPaper::create()->getFlags() & 0x11, 0);
    EXPECT_EQ(CGraphicArrow::create()->getFlags() & 0x11, 0);

    const vanto::P<CGraphicDummy> dummy = CGraphicDummy::create();
    dummy->setMinimumSize({10, 20});
    // The minimum works on each axis alone: the raw width 5 is raised to 10, while the raw height
    // 30 already exceeds 20 and stays.
    dummy->setSizeRaw({5, 30});
    EXPECT_EQ(dummy->getSize().x, 10);
    EXPECT_EQ(dummy->getSize().y, 30);

    const vanto::P<CGraphicStateButton> button = CGraphicStateButton::create();
    EXPECT_EQ(button->getLabel(), "StateButton");
    EXPECT_EQ(button->getSize().x, 60);
    EXPECT_EQ(button->getSize().y, 20);
    // Comparing with the mask itself demands all four bits, 0x400, 0x200, 0x20 and 0x10; a plain
    // non-zero test would pass with just one. Bits outside the mask are not looked at.
    EXPECT_EQ(button->getFlags() & 0x630, 0x630);
    EXPECT_EQ(button->getCursor(), 6);
    // A state button does not turn: the 45 is ignored and the rotation stays 0.
    button->setRotation(45);
    EXPECT_EQ(button->getRotation(), 0);
}

TEST(GraphicSimpleElements, AnglesOfVectorsAndRightAngles) {
    EXPECT_NEAR(vectorAngle({0, 0}, {10, 0}), 0.0, 1e-12);
    EXPECT_NEAR(vectorAngle({0, 0}, {0, 10}), kPi / 2, 1e-12);
    EXPECT_NEAR(vectorAngle({0, 0}, {-10, 0}), kPi, 1e-12);
    // Angles run from 0 up to a full turn instead of going negative, so straight towards smaller y
    // is 3/2 pi, not -pi/2.
    EXPECT_NEAR(vectorAngle({0, 0}, {0, -10}), 3 * kPi / 2, 1e-12);
    // The angle belongs to the difference of the points: (6,4) minus (5,5) is (1,-1), an eighth of
    // a turn short of a full one, thus 7/4 pi.
    EXPECT_NEAR(vectorAngle({5, 5}, {6, 4}), 7 * kPi / 4, 1e-12);
    // The fraction of a degree does not count: 270.7 passes like 270, yet 89.9 below fails like
    // 89, so the value is not rounded to the nearest degree.
    for (const double yes : {-180.0, 0.0, 90.0, 270.7}) {
        EXPECT_TRUE(isMultipleOf90(yes)) << yes;
    }
    for (const double no : {45.0, -45.5, 89.9}) {
        EXPECT_FALSE(isMultipleOf90(no)) << no;
    }
}

TEST(GraphicSimpleElements, PaperHasAShadowRightAndBelow) {
    const vanto::P<CGraphicPaper> paper =
        vanto::newObject<CGraphicPaper>(CRealRect(10, 10, 40, 30));
    const wxImage image = paintedOnWhite([&](CPaintContext& c) { paper->paint(c); });
    // Row 10 is the top border of the sheet and (25,25) lies in its interior, so the two probes
    // tell border from fill.
    EXPECT_EQ(rgbOf(image, 25, 10), "100,100,100");
    EXPECT_EQ(rgbOf(image, 25, 25), "240,240,240");
    // The border spans 41 x 31 pixels; the shadow runs along row 41 and column 51.
    EXPECT_EQ(rgbOf(image, 30, 41), "0,0,0");
    // The sheet starts at 10 and is 40 wide, which fills columns 10 to 50; column 51 is the first
    // one beyond it.
    EXPECT_EQ(rgbOf(image, 51, 25), "0,0,0");
    // The shadow is set in from the corners: it has not begun at the left end of its row, nor at
    // the top of its column.
    EXPECT_EQ(rgbOf(image, 11, 41), "255,255,255");
    EXPECT_EQ(rgbOf(image, 51, 10), "255,255,255");
}

TEST(GraphicSimpleElements, ArrowsKeepPointsPenAndBrushThroughCopiesAndXml) {
    const vanto::P<CGraphicArrow> arrow = vanto::newObject<CGraphicArrow>(
        CRealPoint(10, 30), CRealPoint(60, 30), wxPen(*wxRED, 1), wxBrush(*wxBLUE));
    // clone() answers the base type, so the cast checks that the copy is an arrow too. The raw
    // pointer only borrows; cloned keeps the object alive.
    const vanto::P<CGraphicElement> cloned = arrow->clone();
    const auto* clone = dynamic_cast<CGraphicArrow*>(cloned.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getStart().x, 10);
    EXPECT_EQ(clone->getEnd().x, 60);
    EXPECT_EQ(clone->getPen().GetColour(), *wxRED);
    EXPECT_EQ(clone->getBrush().GetColour(), *wxBLUE);
    // The centre is halfway between the two ends: (10 + 60) / 2 = 35.
    EXPECT_EQ(clone->getCenter().x, 35);

    const auto store = vanto::newObject<CBase64Resources>();
    wxXmlNode node(wxXML_ELEMENT_NODE, "arrow");
    // writeXml fills a node that the caller has made and named. Writing and reading use the same
    // store, so anything put there while writing can be found again.
    arrow->writeXml(&node, *store);
    const vanto::P<CGraphicArrow> back = CGraphicArrow::create();
    back->readXml(&node, *store);
    EXPECT_EQ(back->getStart().x, 10);
    EXPECT_EQ(back->getStart().y, 30);
    EXPECT_EQ(back->getEnd().x, 60);
    EXPECT_EQ(back->getPen().GetColour(), *wxRED);
    EXPECT_EQ(back->getBrush().GetColour(), *wxBLUE);

    // An older file with the common attributes only reads as before.
    wxXmlNode older(wxXML_ELEMENT_NODE, "arrow");
    // A default arrow is written in full and then stripped of its four own children, which leaves
    // just what the arrow shares with other elements.
    CGraphicArrow::create()->writeXml(&older, *store);
    for (wxXmlNode* child = older.GetChildren(); child != nullptr;) {
        // The next sibling is fetched first, because the child may be deleted below and could not
        // be asked for it afterwards.
        wxXmlNode* const next = child->GetNext();
        if (child->GetName() == "start" || child->GetName() == "end" || child->GetName() == "pen" ||
            child->GetName() == "brush") {
            // RemoveChild only unlinks the node and leaves it to the caller, hence the delete;
            // without the unlinking, older would delete it a second time.
            older.RemoveChild(child);
            delete child;
        }
        child = next;
    }
    const vanto::P<CGraphicArrow> plain = CGraphicArrow::create();
    plain->readXml(&older, *store);
    // Absent children are no error: the arrow ends up with its end at 0 and a black pen and brush.
    EXPECT_EQ(plain->getEnd().x, 0);
    EXPECT_EQ(plain->getPen().GetColour(), *wxBLACK);
    EXPECT_EQ(plain->getBrush().GetColour(), *wxBLACK);
}

TEST(GraphicSimpleElements, ArrowHeadsAreEightLongAndTenWide) {
    const vanto::P<CGraphicArrow> arrow = vanto::newObject<CGraphicArrow>(
        CRealPoint(10, 30), CRealPoint(60, 30), wxPen(*wxRED, 1), wxBrush(*wxRED));
    const wxImage image = paintedOnWhite([&](CPaintContext& c) { arrow->paint(c); });
    EXPECT_EQ(rgbOf(image, 30, 30), "255,0,0");  // the line
    EXPECT_EQ(rgbOf(image, 30, 28), "255,255,255");
    // The tip is at x = 60 and the head 8 long, so its base is at 52. At x = 54, 6 from the tip,
    // the half width is 5 * 6 / 8 = 3.75, which takes in y = 27, 3 above the axis.
    EXPECT_EQ(rgbOf(image, 54, 27), "255,0,0");  // inside the head
    // Near the base the head reaches about 5 from the axis; this pixel is 7 away.
    EXPECT_EQ(rgbOf(image, 53, 37), "255,255,255");
    EXPECT_EQ(rgbOf(image, 62, 30), "255,255,255");
    // A point arrow has no direction: only the tip is drawn, nothing fails.
    const vanto::P<CGraphicArrow> dot = vanto::newObject<CGraphicArrow>(
        CRealPoint(20, 20), CRealPoint(20, 20), wxPen(*wxRED, 1), wxBrush(*wxRED));
    const wxImage tip = paintedOnWhite([&](CPaintContext& c) { dot->paint(c); });
    EXPECT_EQ(rgbOf(tip, 25, 20), "255,255,255");
}

TEST(GraphicSimpleElements, LabelsShrinkForTheDrawingOnly) {
    // Naming the face keeps the text extents independent of the system's default font.
    const wxFont twelve(wxFontInfo(12).FaceName(vanto::gui::win32::testing::kTestFontFamily));
    const vanto::P<CGraphicLabel> label = vanto::newObject<CGraphicLabel>(
        "Tarnwell Suite", CRealRect(10, 10, 40, 10), *wxBLACK, twelve);
    // Painting comes before the font checks on purpose: a reduced size that leaked into the label
    // would show in the getter or in the XML written below.
    const wxImage small = paintedOnWhite([&](CPaintContext& c) { label->paint(c); });
    EXPECT_EQ(label->getFont().GetPointSize(), 12);
    const auto store = vanto::newObject<CBase64Resources>();
    wxXmlNode node(wxXML_ELEMENT_NODE, "label");
    label->writeXml(&node, *store);
    wxFont written;
    ASSERT_TRUE(wxutil::readXmlFont(&node, "font", written));
    EXPECT_EQ(written.GetPointSize(), 12);
    // Drawn smaller, inside the box (41 x 11 pixels at (10, 10)) or from its corner.
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < small.GetHeight(); ++y) {
        for (int x = 0; x < small.GetWidth(); ++x) {
            const bool dark = small.GetRed(x, y) < 128;
            // Both ends are inclusive: 10 + 40 = 50 gives 41 columns and 10 + 10 = 20 gives 11
            // rows.
            const bool within = x >= 10 && x <= 50 && y >= 10 && y <= 20;
            (within ? inside : outside) += dark ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);

    // A fitting text is centred with integer halves of its extent.
    const vanto::P<CGraphicLabel> fits =
        vanto::newObject<CGraphicLabel>("ab", CRealRect(0, 0, 99, 59), *wxBLACK, twelve);
    const wxImage centred = paintedOnWhite([&](CPaintContext& c) { fits->paint(c); });
    int left = 100;
    int right = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Red below 128 counts as ink, so the pale fringes of smoothed glyphs do not widen the
            // measured text.
            if (centred.GetRed(x, y) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_NEAR((left + right) / 2.0, 50.0, 3.0);

    // Reading keeps text, font and colour.
    wxXmlNode full(wxXML_ELEMENT_NODE, "label");
    vanto::newObject<CGraphicLabel>("hi", CRealRect(0, 0, 9, 9), wxColour(1, 2, 3), twelve)
        ->writeXml(&full, *store);
    const vanto::P<CGraphicLabel> back = CGraphicLabel::create();
    back->readXml(&full, *store);
    EXPECT_EQ(back->getText(), "hi");
    EXPECT_EQ(back->getColour(), wxColour(1, 2, 3));
    EXPECT_EQ(back->getFont().GetPointSize(), 12);
    EXPECT_FALSE(back->isEmpty());
    back->clearContent();
    // Clearing turns the same label from not empty to empty, so the answer follows the content and
    // not the way the label was made.
    EXPECT_TRUE(back->isEmpty());
    EXPECT_EQ(back->getHint(), "");
}

TEST(GraphicSimpleElements, StateButtonsShowTheirStateInColours) {
    struct Case {
        const char* name;
        int quality;
        int flags;
        std::string fill;
    };
    // 0x104 is 0x100 and 0x4 together and has a colour of its own rather than that of either
    // state. The last row repeats these flags with quality 1 and gets the idle fill: there the
    // state is not shown.
    const Case cases[] = {
        {"idle", 0, 0, "200,200,200"},
        {"hovered", 0, 0x4, "255,0,0"},
        {"pressed", 0, 0x100, "0,255,0"},
        {"pressed and hovered", 0, 0x104, "0,0,255"},
        {"in the editor", 1, 0x104, "200,200,200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vanto::P<CGraphicStateButton> button = CGraphicStateButton::create();
        // With the default size of 60 x 20 the button covers x from 20 to 80 and y from 20 to 40,
        // so (50,30) is its middle and (20,20) its corner.
        button->setCenter({50, 30});
        // Without a label no glyph can cover the pixel probed in the middle.
        button->setLabel("");
        button->addFlags(c.flags);
        const wxImage image = paintedOnWhite(
            [&](CPaintContext& context) { button->paint(context); }, 100, 60, c.quality);
        EXPECT_EQ(rgbOf(image, 50, 30), c.fill);
        EXPECT_EQ(rgbOf(image, 20, 20), "255,255,255");  // the rounded corner
    }
    const auto store = vanto::newObject<CBase64Resources>();
    const vanto::P<CGraphicStateButton> button = CGraphicStateButton::create();
    button->setButtonHint("Play the film");
    wxXmlNode node(wxXML_ELEMENT_NODE, "state-button");
    button->writeXml(&node, *store);
    const vanto::P<CGraphicStateButton> back = CGraphicStateButton::create();
    // The label is changed from its default first, so finding "StateButton" afterwards proves that
    // reading replaced it.
    back->setLabel("other");
    back->readXml(&node, *store);
    EXPECT_EQ(back->getLabel(), "StateButton");
    EXPECT_EQ(back->getButtonHint(), "Play the film");
}

TEST(GraphicSimpleElements, SimpleElementsPicture) {
    const wxFont font(wxFontInfo(14).FaceName(vanto::gui::win32::testing::kTestFontFamily));
    const wxImage image = paintedOnWhite(
        [&](CPaintContext& context) {
            wxDC& dc = context.getDC();
            // The helper has already cleared to white; this second clear lays a tinted ground on
            // which the white parts of elements stand out.
            dc.SetBackground(wxBrush(wxColour(214, 218, 226)));
            dc.Clear();
            vanto::newObject<CGraphicPaper>(CRealRect(20, 20, 180, 200))->paint(context);
            vanto::newObject<CGraphicLabel>("Summer holiday", CRealRect(30, 40, 160, 40),
                                            wxColour(40, 60, 110), font)
                ->paint(context);
            vanto::newObject<CGraphicArrow>(CRealPoint(40, 140), CRealPoint(180, 110),
                                            wxPen(wxColour(200, 60, 80), 2),
                                            wxBrush(wxColour(200, 60, 80)))
                ->paint(context);
            const int states[] = {0, 0x4, 0x100, 0x104};
            for (int i = 0; i < 4; ++i) {
                const vanto::P<CGraphicStateButton> button = CGraphicStateButton::create();
                button->setSizeRaw({90, 28});
                // The centres are at y = 40, 88, 136 and 184; with a height of 28 that leaves gaps
                // of 20 between the buttons.
                button->setCenter({290, 40.0 + i * 48});
                button->addFlags(states[i]);
                button->setLabel(i == 0 ? "Play" : i == 1 ? "Hover" : i == 2 ? "Pressed" : "Both");
                button->paint(context);
            }
        },
        360, 240);
    vanto::gui::win32::testing::saveScreenshot(image, "elements-simple");
}

}  // namespace
}  // namespace graphics

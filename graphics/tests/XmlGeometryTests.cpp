/*
 * Checks that rectangles, points, sizes, margins and gradients survive the way into XML elements
 * and back, and that circle and arrange types map to fixed names. The geometry readers find a
 * child element by name under a parent, return whether it was there, and fill an object the caller
 * has prepared. The tests give that object known starting values where they need to see which
 * fields stay untouched.
 */
#include <gtest/gtest.h>

#include <memory>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "graphics/DrawingKeywords.h"
#include "graphics/XmlGeometry.h"
#include "vanto/core/tests/LocaleTestSupport.h"
#include "wxutil/WXError.h"
#include "wxutil/XmlAttributes.h"

namespace {

using namespace graphics;

// The tree is detached from the document, so the returned pointer owns it and the document does
// not delete it as well. Text that does not parse gives null.
std::unique_ptr<wxXmlNode> loadGeometryXml(const char* text, wxXmlDocument& document) {
    wxStringInputStream in(text);
    if (!document.Load(in)) {
        return nullptr;
    }
    return std::unique_ptr<wxXmlNode>(document.DetachRoot());
}

TEST(XmlGeometry, ValuesRoundTripWithPointsUnderACommaLocale) {
    // Under this locale the C library formats numbers with a comma, so a writer that followed it
    // would break the points checked below. Without an active locale the test would prove nothing,
    // hence the ASSERT.
    vanto::testing::ScopedNumericLocale german("de_DE");
    ASSERT_TRUE(german.isActive());
    auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "g");
    // Six significant digits are written: 1234.5678 becomes 1234.57, and 0.1 + 0.2, which is
    // slightly more than 0.3 as a double, becomes 0.3. Very small and very large numbers switch to
    // an exponent, as with -1.2e-05 and 1e+07.
    const CRealRect rect(1.5, -2.25, 1234.5678, 0.1 + 0.2);
    const CRealPoint point(-0.000012, 1e7);
    const CRealPoint size(210, 297.5);
    const CRealMargins margins(1, 2, 3, 4, 0.1, 0.2, 0.3, 0.4);
    CBackgroundFill fill(wxColour(10, 20, 30, 40), wxColour(50, 60, 70, 80),
                         CBackgroundFill::Checkerboard);
    writeXmlRealRect(root.get(), "bounding-box", rect);
    writeXmlRealPoint(root.get(), "center", point);
    writeXmlRealSize(root.get(), "size", size);
    writeXmlMargins(root.get(), "margins", margins);
    writeXmlGradient(root.get(), "gradient", fill);

    const wxXmlNode* box = wxutil::findXmlChildNoCase(root.get(), "bounding-box");
    EXPECT_EQ(box->GetAttribute("x"), "1.5");
    EXPECT_EQ(box->GetAttribute("width"), "1234.57");
    EXPECT_EQ(box->GetAttribute("height"), "0.3");
    EXPECT_EQ(wxutil::findXmlChildNoCase(root.get(), "center")->GetAttribute("x"), "-1.2e-05");
    EXPECT_EQ(wxutil::findXmlChildNoCase(root.get(), "center")->GetAttribute("y"), "1e+07");
    // Margins are written in their order.
    wxString order;
    for (const wxXmlAttribute* a =
             wxutil::findXmlChildNoCase(root.get(), "margins")->GetAttributes();
         a != nullptr; a = a->GetNext()) {
        order << a->GetName() << " ";
    }
    EXPECT_EQ(order, "left top right bottom left-factor top-factor right-factor bottom-factor ");

    CRealRect readRect;
    // The name is matched without regard to case. The expected numbers are the rounded ones from
    // the XML, as 1234.5678 itself would lie outside the tolerance of 1e-9.
    ASSERT_TRUE(readXmlRealRect(root.get(), "BOUNDING-BOX", readRect));
    EXPECT_TRUE(readRect.nearlyEquals({1.5, -2.25, 1234.57, 0.3}, 1e-9));
    CRealPoint readPoint;
    ASSERT_TRUE(readXmlRealPoint(root.get(), "center", readPoint));
    EXPECT_DOUBLE_EQ(readPoint.x, -1.2e-05);
    EXPECT_DOUBLE_EQ(readPoint.y, 1e7);
    CRealPoint readSize;
    ASSERT_TRUE(readXmlRealSize(root.get(), "size", readSize));
    EXPECT_DOUBLE_EQ(readSize.x, 210);
    EXPECT_DOUBLE_EQ(readSize.y, 297.5);
    CRealMargins readMargins;
    ASSERT_TRUE(readXmlMargins(root.get(), "margins", readMargins));
    EXPECT_DOUBLE_EQ(readMargins.left, 1);
    EXPECT_DOUBLE_EQ(readMargins.top, 2);
    EXPECT_DOUBLE_EQ(readMargins.right, 3);
    EXPECT_DOUBLE_EQ(readMargins.bottom, 4);
    EXPECT_DOUBLE_EQ(readMargins.leftPart, 0.1);
    EXPECT_DOUBLE_EQ(readMargins.topPart, 0.2);
    EXPECT_DOUBLE_EQ(readMargins.rightPart, 0.3);
    EXPECT_DOUBLE_EQ(readMargins.bottomPart, 0.4);
    CBackgroundFill readFill;
    // Differs from the Checkerboard that was written, so a kind left alone can be told from one
    // read back.
    readFill.kind = CBackgroundFill::Bands;
    ASSERT_TRUE(readXmlGradient(root.get(), "gradient", readFill));
    EXPECT_TRUE(readFill.isSet);
    EXPECT_EQ(readFill.colour1, wxColour(10, 20, 30, 40));
    EXPECT_EQ(readFill.colour2, wxColour(50, 60, 70, 80));
    EXPECT_EQ(readFill.kind, CBackgroundFill::Bands);  // the kind is not stored
}

TEST(XmlGeometry, MissingEmptyAndMalformedFields) {
    wxXmlDocument document;
    auto root = loadGeometryXml(
        "<g><box x='3' y='' width='1,5' height='9px'/><box x='100'/>"
        "<gradient><start red='9' alpha='255'/></gradient></g>",
        document);
    ASSERT_NE(root, nullptr);
    CRealRect rect(1, 2, 3, 4);
    ASSERT_TRUE(readXmlRealRect(root.get(), "box", rect));
    EXPECT_DOUBLE_EQ(rect.x, 3);
    EXPECT_DOUBLE_EQ(rect.y, 2);        // empty: kept
    EXPECT_DOUBLE_EQ(rect.width, 1.5);  // a comma reads as the point
    EXPECT_DOUBLE_EQ(rect.height, 0);   // malformed: 0
    CRealPoint point(7, 8);
    EXPECT_FALSE(readXmlRealPoint(root.get(), "missing", point));
    EXPECT_DOUBLE_EQ(point.x, 7);
    // The gradient element has a start colour only, so colour2 keeps the value given here.
    CBackgroundFill fill(*wxRED, *wxBLUE, CBackgroundFill::Gradient);
    ASSERT_TRUE(readXmlGradient(root.get(), "gradient", fill));
    EXPECT_EQ(fill.colour1, wxColour(9, 0, 0, 255));
    EXPECT_EQ(fill.colour2, *wxBLUE);
    EXPECT_TRUE(fill.isSet);  // no "ok": kept
}

TEST(DrawingKeywords, CircleTypesAndArrangeNames) {
    EXPECT_EQ(CircleTypeToXml(0), "convex");
    // The stored word is "concav"; the full word "concave" is rejected when reading, while upper
    // and lower case do not matter.
    EXPECT_EQ(CircleTypeToXml(1), "concav");
    EXPECT_EQ(CircleTypeFromXml("CONVEX"), CircleTypeConvex);
    EXPECT_EQ(CircleTypeFromXml("Concav"), CircleTypeConcave);
    try {
        CircleTypeFromXml("concave");
        ADD_FAILURE() << "no error";
    } catch (const vanto::CError& error) {
        EXPECT_EQ(error.getMessage(), vanto::String("CircleTypeFromXml. Unknwown type:concave"));
    }
    EXPECT_THROW(CircleTypeToXml(2), wxutil::CWXError);
    EXPECT_THROW(CircleTypeToXml(-1), wxutil::CWXError);

    const char* const names[] = {"Center", "Center (Vertical)", "Center (Horizontal)",
                                 "Fit to", "Fit to (Vertical)", "Fit to (Horizontal)"};
    // The array index is the type number, so 0 to 5 are valid and 6 is the first number outside.
    for (int type = 0; type < 6; ++type) {
        EXPECT_EQ(ArrangeTypeToStr(type), names[type]);
    }
    try {
        ArrangeTypeToStr(6);
        ADD_FAILURE() << "no error";
    } catch (const wxutil::CWXError& error) {
        EXPECT_EQ(error.getText(), "ArrangeTypeToStr. Unknwown arrange type:");
    }
}

}  // namespace

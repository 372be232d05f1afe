/*
 * Checks how numbers, flags, strings, colours, pens, brushes, fonts, points and file names are
 * stored in XML and read back. The number tests fix three things for each text: whether the read
 * succeeds, what it leaves in the target, and that neither depends on the numeric locale. Targets
 * therefore start at a value that the expected result differs from, such as 77 or 99. The drawing
 * tests write into one root, pass it through the saved text form and read the children in writing
 * order; further tests fix the stored style numbers and what missing parts turn into.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "vanto/core/Exception.h"
#include "vanto/core/tests/LocaleTestSupport.h"
#include "vanto/data/tests/PythonRunner.h"
#include "wxutil/WXError.h"
#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlDrawingValues.h"

namespace {

using namespace wxutil;

std::unique_ptr<wxXmlNode> makeXmlValuesNode() {
    return std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "values");
}

// The node's attributes as written text, which a round trip through a file keeps.
wxString xmlValuesText(wxXmlNode* root) {
    wxXmlDocument document;
    document.SetRoot(root);
    wxStringOutputStream out;
    document.Save(out);
    // The document would delete its root when it goes out of scope, so the node is taken out again
    // first.
    document.DetachRoot();
    return out.GetString();
}

TEST(XmlValues, DoublesArePrintedAsPythonPrintsPercentGUnderAGermanLocale) {
    // The values lie around the places where %g changes form: 0.0001 stays as it is while
    // 0.00009999 becomes 9.999e-05, and 123456 keeps its digits while 1234567 is rounded to
    // 1.23457e+06.
    const std::vector<double> values = {0.1 + 0.2,
                                        1234567.0,
                                        1234.5678,
                                        -0.00001234,
                                        0.0001,
                                        0.00009999,
                                        100000.0,
                                        999999.5,
                                        1e300,
                                        -0.0,
                                        0.0,
                                        123456.0,
                                        1e6,
                                        3.14159265,
                                        -2.5e-7,
                                        42.0,
                                        1.0 / 3.0,
                                        -987.654321,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
    std::vector<std::string> arguments;
    for (const double value : values) {
        std::ostringstream text;
        // Seventeen significant digits bring a double back exactly, so Python formats the same
        // value and not a rounded one.
        text.precision(17);
        text << value;
        arguments.push_back(text.str());
    }
    const auto python = vanto::testing::runPythonWith(
        vanto::testing::systemPython(), "import sys\nfor a in sys.argv[1:]: print('%g' % float(a))",
        arguments);
    ASSERT_EQ(python.exitCode, 0) << python.output;

    vanto::testing::ScopedNumericLocale german("de_DE");
    ASSERT_TRUE(german.isActive());
    // Makes sure that the comma is really in force; under a point locale the comparisons below
    // would prove nothing.
    ASSERT_EQ(localeconv()->decimal_point, std::string(","));
    std::istringstream expected(python.output);
    auto node = makeXmlValuesNode();
    // Python prints one line for each argument, so line i belongs to values[i].
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string line;
        ASSERT_TRUE(std::getline(expected, line));
        setXmlDoubleAttribute(node.get(), "v", values[i]);
        EXPECT_EQ(node->GetAttribute("v").ToStdString(), line) << arguments[i];
        EXPECT_EQ(formatXmlDouble(values[i]).ToStdString(), line);
    }
    // Read back under the same locale, with a point or a comma.
    struct ReadCase {
        const char* text;
        bool ok;
        double value;
    };
    // "7d2" takes d as an exponent sign, 7 * 100 = 700. Spaces on either side and trailing text
    // make the read fail. 1234567 comes back as 1234570, because only six digits are stored.
    const ReadCase reads[] = {
        {"0.3", true, 0.3},         {"0,3", true, 0.3}, {"1.23457e+06", true, 1234570},
        {"-2.5E-7", true, -2.5e-7}, {"7d2", true, 700}, {" 1.5", false, 0},
        {"1.5abc", false, 0},       {"abc", false, 0},  {"1.5 ", false, 0},
    };
    for (const ReadCase& c : reads) {
        node->DeleteAttribute("v");
        node->AddAttribute("v", c.text);
        // A failed read of text that is present sets the target to 0, so 99 must not survive.
        double value = 99;
        EXPECT_EQ(readXmlDoubleAttribute(node.get(), "v", value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    // Missing and empty attributes leave the target.
    double untouched = 5;
    node->DeleteAttribute("v");
    EXPECT_FALSE(readXmlDoubleAttribute(node.get(), "v", untouched));
    // AddAttribute is called directly because the string setter removes an attribute when given
    // empty text.
    node->AddAttribute("v", "");
    EXPECT_FALSE(readXmlDoubleAttribute(node.get(), "v", untouched));
    EXPECT_EQ(untouched, 5);
}

TEST(XmlValues, ParsingWithBounds) {
    struct BoundCase {
        const char* text;
        double lower, upper;
        bool ok;
        double value;
    };
    // A result outside the bounds is moved to the nearer one, 5 to 10 and 25 to 20. A negative
    // bound is not applied: -5 stays -5 with a lower bound of -2, and 1e3 stays 1000 with an upper
    // bound of -1.
    const BoundCase cases[] = {
        {"5", 10, 20, true, 10},    {"25", 10, 20, true, 20}, {"15", 10, 20, true, 15},
        {"-5", -1, -1, true, -5},   {"-5", -2, 3, true, -5},  {"x", 0, 10, false, 0},
        {"1e3", 0, -1, true, 1000},
    };
    for (const BoundCase& c : cases) {
        double value = 77;
        EXPECT_EQ(parseLocaleDouble(c.text, value, c.lower, c.upper), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(XmlValues, NumberAttributesReadAsTheFrameworksParserReadsThem) {
    // An exponent without digits is ignored, so "1e+" is 1. Too large a number succeeds as
    // infinity and too small a one as 0. "0x10" and "inf" are refused, although strtod would take
    // both.
    const struct {
        const char* text;
        bool ok;
        double value;
    } doubles[] = {
        {"1", true, 1},
        {"+2.5", true, 2.5},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e5", true, 1e5},
        {"1E-3", true, 0.001},
        {"2d2", true, 200},
        {"1e", true, 1},
        {"1e+", true, 1},
        {"0.1", true, 0.1},
        {"-123.456", true, -123.456},
        {"1e999", true, std::numeric_limits<double>::infinity()},
        {"1e-400", true, 0},
        {"1,5", true, 1.5},
        {"1234567890123456789012345678901234567890123456789012345678901234.5", true,
         1234567890123456789012345678901234567890123456789012345678901234.5},
        {"-", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"1.2.3", false, 0},
    };
    auto node = makeXmlValuesNode();
    for (const auto& c : doubles) {
        setXmlStringAttribute(node.get(), "d", c.text);
        double value = 77;
        EXPECT_EQ(readXmlDoubleAttribute(node.get(), "d", value), c.ok) << c.text;
        // Compares exactly, not within a few units as EXPECT_DOUBLE_EQ does, so the last bit of
        // the conversion counts.
        EXPECT_EQ(value, c.value) << c.text;
    }
    double negativeZero = 1;
    setXmlStringAttribute(node.get(), "d", "-0");
    EXPECT_TRUE(readXmlDoubleAttribute(node.get(), "d", negativeZero));
    // -0.0 == 0.0 is true, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(negativeZero));

    // Integers differ from doubles here: a leading space is accepted, and "5x" fails but still
    // leaves 5 in the target.
    const struct {
        const char* text;
        bool ok;
        int value;
    } ints[] = {
        {"12", true, 12},
        {"+7", true, 7},
        {"-0", true, 0},
        {"007", true, 7},
        {"-123456789", true, -123456789},
        {"1234567890", true, 1234567890},
        {" 5", true, 5},
        {"5x", false, 5},
        {"-", false, 0},
        {"", false, 0},
    };
    for (const auto& c : ints) {
        // Empty text removes the attribute of the round before; AddAttribute then stores the new
        // text as it is, even when it is empty.
        setXmlAttribute(node.get(), "i", "");
        node->AddAttribute("i", c.text);
        int value = 77;
        EXPECT_EQ(readXmlIntAttribute(node.get(), "i", value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int tooLarge = 0;
    // The number does not fit into 32 bits. Only the failure is checked, not what the target holds
    // afterwards.
    setXmlStringAttribute(node.get(), "i", "99999999999");
    EXPECT_FALSE(readXmlIntAttribute(node.get(), "i", tooLarge));
}

TEST(XmlValues, ScalarAttributes) {
    auto node = makeXmlValuesNode();
    setXmlStringAttribute(node.get(), "s", "text");
    // Writing empty text removes the attribute, so the read below finds nothing and leaves its
    // target alone.
    setXmlStringAttribute(node.get(), "s", "");
    EXPECT_FALSE(node->HasAttribute("s"));
    wxString text = "kept";
    EXPECT_FALSE(readXmlStringAttribute(node.get(), "s", text));
    EXPECT_EQ(text, "kept");

    struct BoolCase {
        const char* text;
        bool value;
    };
    for (const BoolCase& c : {BoolCase{"true", true}, BoolCase{"TRUE", true},
                              BoolCase{"false", false}, BoolCase{"yes", false}}) {
        node->DeleteAttribute("b");
        node->AddAttribute("b", c.text);
        bool value = !c.value;
        // The return value is the flag that was read, not whether the read worked: a stored
        // "false" returns false as well.
        EXPECT_EQ(readXmlBoolAttribute(node.get(), "b", value), c.value) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    setXmlBoolAttribute(node.get(), "b", false);
    EXPECT_EQ(node->GetAttribute("b"), "false");

    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    for (const IntCase& c :
         {IntCase{"42", true, 42}, IntCase{"-7", true, -7}, IntCase{"12px", false, 12},
          IntCase{"px", false, 0}, IntCase{"", false, 0}, IntCase{"99999999999", false, 0}}) {
        node->DeleteAttribute("i");
        node->AddAttribute("i", c.text);
        int value = 5;
        EXPECT_EQ(readXmlIntAttribute(node.get(), "i", value), c.ok) << c.text;
        // For the number that is too large the value left behind is not fixed, so the 0 in its
        // table row is not compared.
        if (std::string(c.text) != "99999999999") {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int missing = 3;
    EXPECT_FALSE(readXmlIntAttribute(node.get(), "none", missing));
    EXPECT_EQ(missing, 3);

    // The smallest value has a magnitude one greater than the largest, so a reader that parsed the
    // digits first and negated them afterwards would overflow.
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()}) {
        setXmlInt64Attribute(node.get(), "l", value);
        std::int64_t read = 17;
        EXPECT_TRUE(readXmlInt64Attribute(node.get(), "l", read));
        EXPECT_EQ(read, value);
    }
    node->DeleteAttribute("l");
    node->AddAttribute("l", "12x");
    std::int64_t read = 0;
    // Trailing text throws here, whereas readXmlIntAttribute reports it by returning false.
    EXPECT_THROW(readXmlInt64Attribute(node.get(), "l", read), vanto::CParseError);
}

TEST(XmlValues, NodesAreAppendedAndFoundIgnoringCase) {
    auto root = makeXmlValuesNode();
    wxXmlNode* first = appendXmlChild(root.get(), "bounding-box");
    // A second child of the same name is a new node, and the search below returns the earlier one.
    wxXmlNode* second = appendXmlChild(root.get(), "bounding-box");
    EXPECT_NE(first, second);
    EXPECT_EQ(findXmlChildNoCase(root.get(), "BOUNDING-BOX"), first);
    EXPECT_EQ(findXmlChildNoCase(root.get(), "other"), nullptr);
    wxXmlNode* text = appendXmlTextChild(root.get(), "note", "a < b");
    // The text sits in a child node of "note". The "<" is held as it is in memory; escaping
    // belongs to saving.
    ASSERT_NE(text->GetChildren(), nullptr);
    EXPECT_EQ(text->GetNodeContent(), "a < b");
    wxXmlNode* data = appendXmlCDataChild(root.get(), "data");
    EXPECT_EQ(data->GetType(), wxXML_CDATA_SECTION_NODE);
    // The CDATA node hangs directly below the root, as its fourth child after the two boxes and
    // the note.
    EXPECT_EQ(root->GetChildren()->GetNext()->GetNext()->GetNext(), data);
}

TEST(XmlDrawingValues, ColoursPensBrushesFontsPointsAndFileNamesRoundTrip) {
    auto root = makeXmlValuesNode();
    const wxColour colours[] = {wxColour(1, 2, 3, 4), wxColour(255, 128, 0), wxColour(0, 0, 0, 0)};
    const wxPen pens[] = {wxPen(wxColour(10, 20, 30), 3, wxPENSTYLE_DOT_DASH),
                          wxPen(*wxRED, 0, wxPENSTYLE_TRANSPARENT),
                          wxPen(wxColour(1, 1, 1, 100), 7, wxPENSTYLE_VERTICAL_HATCH)};
    const wxBrush brushes[] = {wxBrush(wxColour(200, 100, 50, 25), wxBRUSHSTYLE_CROSSDIAG_HATCH),
                               wxBrush(*wxGREEN, wxBRUSHSTYLE_SOLID)};
    // The weights used are bold, light and normal, which have numbers of their own in the files. A
    // semibold font would come back as bold.
    const wxFont fonts[] = {
        wxFont(wxFontInfo(11).FaceName("DejaVu Sans").Bold().Underlined()),
        wxFont(wxFontInfo(8).FaceName("DejaVu Serif").Italic().Light()),
        wxFont(wxFontInfo(20).FaceName("DejaVu Sans Mono").Slant()),
    };
    const wxPoint points[] = {wxPoint(-5, 7), wxPoint(0, 0)};
    // A folder with a name, a name alone and a folder alone.
    const wxFileName names[] = {wxFileName("/home/user/Pictures", "cover front.jpg"),
                                wxFileName("", "only.png"), wxFileName("/tmp/x", "")};
    // Each write adds another child of the same name and replaces none, so three colours give
    // three "colour" elements.
    for (const wxColour& c : colours) {
        writeXmlColour(root.get(), "colour", c);
    }
    for (const wxPen& p : pens) {
        writeXmlPen(root.get(), "pen", p);
    }
    for (const wxBrush& b : brushes) {
        writeXmlBrush(root.get(), "brush", b);
    }
    for (const wxFont& f : fonts) {
        writeXmlFont(root.get(), "font", f);
    }
    for (const wxPoint& p : points) {
        writeXmlPoint(root.get(), "point", p);
    }
    for (const wxFileName& n : names) {
        writeXmlFileName(root.get(), "file", n);
    }

    // Through the file form and back, one child at a time.
    wxXmlDocument document;
    wxStringInputStream in(xmlValuesText(root.release()));
    ASSERT_TRUE(document.Load(in));
    wxXmlNode* child = document.GetRoot()->GetChildren();
    auto holder = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "holder");
    // The readers look a child up by name and take the first match, so equally named children are
    // handed over one at a time in a holder of their own. The calls must follow the order of
    // writing.
    auto nextChild = [&]() {
        wxXmlNode* taken = child;
        // Has to come before RemoveChild, which clears the sibling link of the node it takes out.
        child = child->GetNext();
        document.GetRoot()->RemoveChild(taken);
        while (holder->GetChildren() != nullptr) {
            wxXmlNode* old = holder->GetChildren();
            holder->RemoveChild(old);
            // RemoveChild only unlinks a node, so the one already read has to be deleted here.
            delete old;
        }
        holder->AddChild(taken);
        return holder.get();
    };
    for (const wxColour& c : colours) {
        wxColour read;
        // The upper-case name also checks that the search ignores case.
        ASSERT_TRUE(readXmlColour(nextChild(), "COLOUR", read));
        EXPECT_EQ(read.GetRGBA(), c.GetRGBA());
    }
    for (const wxPen& p : pens) {
        wxPen read;
        ASSERT_TRUE(readXmlPen(nextChild(), "pen", read));
        EXPECT_EQ(read.GetColour().GetRGBA(), p.GetColour().GetRGBA());
        EXPECT_EQ(read.GetStyle(), p.GetStyle());
        EXPECT_EQ(read.GetWidth(), p.GetWidth());
    }
    for (const wxBrush& b : brushes) {
        wxBrush read;
        ASSERT_TRUE(readXmlBrush(nextChild(), "brush", read));
        EXPECT_EQ(read.GetColour().GetRGBA(), b.GetColour().GetRGBA());
        EXPECT_EQ(read.GetStyle(), b.GetStyle());
    }
    for (const wxFont& f : fonts) {
        wxFont read = *wxNORMAL_FONT;
        ASSERT_TRUE(readXmlFont(nextChild(), "font", read));
        EXPECT_EQ(read.GetFaceName(), f.GetFaceName());
        EXPECT_EQ(read.GetPointSize(), f.GetPointSize());
        EXPECT_EQ(read.GetStyle(), f.GetStyle());
        EXPECT_EQ(read.GetWeight(), f.GetWeight());
        EXPECT_EQ(read.GetUnderlined(), f.GetUnderlined());
    }
    for (const wxPoint& p : points) {
        wxPoint read(99, 99);
        ASSERT_TRUE(readXmlPoint(nextChild(), "point", read));
        EXPECT_EQ(read, p);
    }
    for (const wxFileName& n : names) {
        // The old path must be replaced as a whole: "only.png" has no folder, and "/elsewhere"
        // must not remain in front of it.
        wxFileName read("/elsewhere/old.txt");
        ASSERT_TRUE(readXmlFileName(nextChild(), "file", read));
        EXPECT_EQ(read.GetFullPath(), n.GetFullPath());
    }
}

// The numbers in the files are wx 2.8's, written out as a table.
TEST(XmlDrawingValues, StyleNumbersAreThoseOfTheFiles) {
    auto root = makeXmlValuesNode();
    writeXmlFont(root.get(), "font", wxFont(wxFontInfo(9).Bold().Italic()));
    writeXmlPen(root.get(), "pen", wxPen(*wxBLUE, 2, wxPENSTYLE_SHORT_DASH));
    writeXmlBrush(root.get(), "brush", wxBrush(*wxBLUE, wxBRUSHSTYLE_HORIZONTAL_HATCH));
    const wxXmlNode* font = findXmlChildNoCase(root.get(), "font");
    // The numbers are written out because a round trip would also pass if writer and reader shared
    // the same wrong table.
    EXPECT_EQ(font->GetAttribute("weight"), "92");
    EXPECT_EQ(font->GetAttribute("style"), "93");
    EXPECT_EQ(font->GetAttribute("pointsize"), "9");
    EXPECT_EQ(font->GetAttribute("underlined"), "false");
    EXPECT_EQ(findXmlChildNoCase(root.get(), "pen")->GetAttribute("style"), "103");
    EXPECT_EQ(findXmlChildNoCase(root.get(), "brush")->GetAttribute("style"), "115");
    // Inside a pen the colour is a child element named "color"; a colour written on its own gets
    // the name its caller passes.
    const wxXmlNode* colour = findXmlChildNoCase(findXmlChildNoCase(root.get(), "pen"), "color");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetAttribute("blue"), "255");
    EXPECT_EQ(colour->GetAttribute("alpha"), "255");

    struct WeightCase {
        int number;
        wxFontWeight weight;
    };
    // Numbers other than 90, 91 and 92 are still sorted into the three weights: 700 is bold, 200
    // is light, and 0 or a negative number is normal.
    for (const WeightCase& c :
         {WeightCase{90, wxFONTWEIGHT_NORMAL}, WeightCase{91, wxFONTWEIGHT_LIGHT},
          WeightCase{92, wxFONTWEIGHT_BOLD}, WeightCase{700, wxFONTWEIGHT_BOLD},
          WeightCase{200, wxFONTWEIGHT_LIGHT}, WeightCase{0, wxFONTWEIGHT_NORMAL},
          WeightCase{-3, wxFONTWEIGHT_NORMAL}}) {
        EXPECT_EQ(fontWeightFromFileNumber(c.number), c.weight) << c.number;
    }
    // Only three weights can be stored, so the finer ones are merged: semibold is written as bold,
    // thin as light and medium as normal.
    EXPECT_EQ(fontWeightToFileNumber(wxFONTWEIGHT_SEMIBOLD), 92);
    EXPECT_EQ(fontWeightToFileNumber(wxFONTWEIGHT_THIN), 91);
    EXPECT_EQ(fontWeightToFileNumber(wxFONTWEIGHT_MEDIUM), 90);
}

TEST(XmlDrawingValues, MissingPartsReadAsTheirStartingValues) {
    wxXmlDocument document;
    wxStringInputStream in(
        "<v><colour red='10' green='20' blue='30'/><COLOUR red='1'/>"
        "<font name='DejaVu Sans' style='94'/><pen><color red='5' alpha='255'/></pen>"
        "<brush style='77'/><colour2 red='400' green='-4' blue='x'/></v>");
    ASSERT_TRUE(document.Load(in));
    const wxXmlNode* root = document.GetRoot();
    wxColour colour = *wxWHITE;
    ASSERT_TRUE(readXmlColour(root, "colour", colour));
    EXPECT_EQ(colour, wxColour(10, 20, 30, 0));  // the first of the two, no alpha: transparent
    // Each part is held within 0 to 255: 400 becomes 255 and -4 becomes 0. The unreadable blue and
    // the missing alpha are 0 too.
    ASSERT_TRUE(readXmlColour(root, "colour2", colour));
    EXPECT_EQ(colour, wxColour(255, 0, 0, 0));
    // Without a matching element the read fails and the colour of the read before stays.
    EXPECT_FALSE(readXmlColour(root, "missing", colour));
    EXPECT_EQ(colour, wxColour(255, 0, 0, 0));

    // Weight and underline have no attribute and fall back to normal and off, although the font
    // had both set. The point size is the exception and keeps its 14.
    wxFont font(wxFontInfo(14).Bold().Underlined());
    ASSERT_TRUE(readXmlFont(root, "font", font));
    EXPECT_EQ(font.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_SLANT);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(font.GetUnderlined());
    EXPECT_EQ(font.GetPointSize(), 14);

    // The element holds only a colour, so style and width become solid and 1 and do not keep the
    // dots and the 4. Within the colour, the missing green and blue are 0.
    wxPen pen(*wxGREEN, 4, wxPENSTYLE_DOT);
    ASSERT_TRUE(readXmlPen(root, "pen", pen));
    EXPECT_EQ(pen.GetColour(), wxColour(5, 0, 0, 255));
    EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_SOLID);
    EXPECT_EQ(pen.GetWidth(), 1);

    // A brush without a colour element keeps its old colour, while the style number 77, which has
    // no match, becomes solid.
    wxBrush brush(*wxBLUE, wxBRUSHSTYLE_CROSS_HATCH);
    ASSERT_TRUE(readXmlBrush(root, "brush", brush));
    EXPECT_EQ(brush.GetColour(), *wxBLUE);
    EXPECT_EQ(brush.GetStyle(), wxBRUSHSTYLE_SOLID);
}

TEST(WXError, KeepsItsTextAndClass) {
    try {
        // Caught through the base class by reference, so the object keeps its own type.
        throw CWXError("CircleTypeFromXml. Unknwown type:round");
    } catch (const vanto::CError& error) {
        EXPECT_EQ(error.getMessage(), vanto::String("CircleTypeFromXml. Unknwown type:round"));
        const auto copy = error.clone();
        // The clone must be a CWXError again; a copy made as the base class would give null here.
        ASSERT_NE(dynamic_cast<const CWXError*>(copy.get()), nullptr);
        EXPECT_EQ(dynamic_cast<const CWXError*>(copy.get())->getText(),
                  "CircleTypeFromXml. Unknwown type:round");
    }
}

}  // namespace

/*
 * Checks how skin descriptions are read and upgraded, using short XML texts parsed in memory. The
 * first test covers single values and the fallbacks for bad input, the second turns an image
 * element into a picture loaded from disk, and the third merges sections of a reference skin into
 * older documents. The reading tests take their elements from parsed, while the upgrade test keeps
 * whole documents because upgradeSkinXml changes them in place.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "kelvad/skin/SkinUpgrade.h"
#include "kelvad/skin/SkinXml.h"
#include "kelvad/skin/tests/SkinTestSupport.h"

namespace {

using namespace skin_test;
using vanto::String;

// Returns a copy of the root with its children, because the document destroys its own nodes on
// return. The text must contain a root element, since the pointer is dereferenced.
TiXmlElement parsed(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return *document.RootElement();
}

TEST(SkinXml, ColoursFontsAndVersions) {
    struct ColourCase {
        const char* element;
        const char* fallback;
        std::uint32_t expected;
    };
    // Red ends up in the lowest byte: #102030 becomes 0x00302010. A missing or empty attribute
    // takes the fallback, but a malformed one such as #12345 gives 0.
    for (const ColourCase& c : {ColourCase{"<c color=\"#102030\"/>", "#FFFFFF", 0x00302010},
                                ColourCase{"<c color=\"\"/>", "#0000FF", 0x00FF0000},
                                ColourCase{"<c/>", "#00FF00", 0x0000FF00},
                                ColourCase{"<c color=\"#12345\"/>", "#FFFFFF", 0},
                                ColourCase{"<c color=\"red\"/>", "#FFFFFF", 0}}) {
        EXPECT_EQ(readSkinColorAttribute(parsed(c.element), "color", c.fallback), c.expected)
            << c.element;
    }
    const TiXmlElement parent = parsed(
        "<p><caption name=\"Liberation Sans\" size=\"14\" color=\"#FF0000\" bold=\"true\""
        " italic=\"True\" underline=\"1\"/><plain name=\"\"/></p>");
    // The start values all differ from what the first call should give, so each check shows a real
    // change. The later calls reuse these variables, so their order matters.
    String face(u"DejaVu Sans");
    std::int32_t size = 9;
    std::uint32_t colour = 7;
    bool bold = false;
    bool italic = true;
    bool underline = true;
    readSkinFontElement(parent, "caption", face, size, colour, bold, italic, underline, "#000000");
    EXPECT_EQ(face.toStdString(), "Liberation Sans");
    EXPECT_EQ(size, 14);
    EXPECT_EQ(colour, 0x000000FFu);
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic) << "only \"true\" is true";
    EXPECT_FALSE(underline);
    readSkinFontElement(parent, "missing", face, size, colour, bold, italic, underline, "#000000");
    EXPECT_EQ(size, 14) << "a missing element changes nothing";
    // An empty name still counts as given and clears the face, while the absent colour takes the
    // fallback.
    readSkinFontElement(parent, "plain", face, size, colour, bold, italic, underline, "#00FF00");
    EXPECT_TRUE(face.isEmpty());
    EXPECT_EQ(colour, 0x0000FF00u);
    // A version attribute wins over a version child. Unreadable children are skipped, and the
    // fallback serves only when nothing readable is left, so 15 stands although 16 is larger.
    EXPECT_EQ(readSkinVersion(nullptr, 16), 16);
    const TiXmlElement attribute = parsed("<s version=\"17\"><version value=\"18\"/></s>");
    EXPECT_EQ(readSkinVersion(&attribute, 16), 17);
    const TiXmlElement children = parsed("<s><version value=\"15\"/><version value=\"x\"/></s>");
    EXPECT_EQ(readSkinVersion(&children, 16), 15);
    const TiXmlElement none = parsed("<s><version value=\"x\"/></s>");
    EXPECT_EQ(readSkinVersion(&none, 16), 16);
    const TiXmlElement larger = parsed("<s><version value=\"18\"/><version value=\"17\"/></s>");
    EXPECT_EQ(readSkinVersion(&larger, 16), 18);
    EXPECT_TRUE(boolAttribute(parsed("<b v=\"YES\"/>"), "v", false));
    EXPECT_FALSE(boolAttribute(parsed("<b v=\"0\"/>"), "v", true));
    EXPECT_TRUE(boolAttribute(parsed("<b v=\"perhaps\"/>"), "v", true));
}

TEST(SkinXml, ImageElementsLoadBelowTheFolder) {
    registerImageLoaders();
    TemporaryFolder folder;
    writePng(folder.path() / "images/button.png", 6, 4);
    const TiXmlElement parent = parsed(
        "<p><button><file uri=\"images/button\"/><scalemargins left=\"1\" bottom=\"2\"/></button>"
        "<nofile/><nouri><file/></nouri></p>");
    const String base = String::fromUTF8Bytes(folder.path().string() + "/");
    // The nines show that sides left out are reset: the element gives only left and bottom, so the
    // other two become 0.
    SSkinMargins margins{9, 9, 9, 9};
    const auto image = loadSkinImageElement(parent, "button", base, &margins);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize().width, 6);
    EXPECT_EQ(margins, (SSkinMargins{1, 0, 0, 2}));
    // In turn: no file child, a file without a uri, and no such element. The margins pointer may
    // be null.
    for (const char* name : {"nofile", "nouri", "missing"}) {
        EXPECT_FALSE(loadSkinImageElement(parent, name, base, nullptr)) << name;
    }
}

TEST(SkinXml, OlderDescriptionsGainTheNewerSections) {
    TiXmlDocument reference;
    reference.Parse(
        "<skin><version value=\"18\"/><common_imagebutton_icons a=\"1\"/>"
        "<titlebar><colors><stepdefinitions overlap=\"4\"/></colors></titlebar>"
        "<paintedbuttons b=\"2\"/><burgermenu/><optionButtonMenu/></skin>");
    struct Case {
        const char* document;
        bool upgraded;
        int version;
    };
    // Version 16, or none, rises to 18 when there is a titlebar with colors. The 17 without a
    // titlebar and the 15 are refused. For 19 only the return value is checked, as neither branch
    // below applies.
    for (const Case& c :
         {Case{"<skin><version value=\"16\"/><titlebar><colors/></titlebar></skin>", true, 18},
          Case{"<skin><titlebar><colors/></titlebar></skin>", true, 18},
          Case{"<skin><version value=\"17\"/></skin>", false, 17},
          Case{"<skin><version value=\"15\"/><titlebar><colors/></titlebar></skin>", false, 15},
          Case{"<skin><version value=\"19\"/></skin>", true, 19}}) {
        SCOPED_TRACE(c.document);
        TiXmlDocument document;
        document.Parse(c.document);
        EXPECT_EQ(upgradeSkinXml(&reference, &document), c.upgraded);
        const TiXmlElement* root = document.RootElement();
        if (c.upgraded && c.version == 18) {
            EXPECT_EQ(readSkinVersion(root, 0), 18);
            EXPECT_NE(root->FirstChildElement("common_imagebutton_icons"), nullptr);
            // The reference's paintedbuttons arrives under this other name, with its attribute b
            // kept.
            const TiXmlElement* highlighted = root->FirstChildElement("highlightedpaintedbuttons");
            ASSERT_NE(highlighted, nullptr);
            EXPECT_STREQ(highlighted->Attribute("b"), "2");
            EXPECT_NE(root->FirstChildElement("burgermenu"), nullptr);
            EXPECT_NE(root->FirstChildElement("optionButtonMenu"), nullptr);
            EXPECT_NE(root->FirstChildElement("titlebar")
                          ->FirstChildElement("colors")
                          ->FirstChildElement("stepdefinitions"),
                      nullptr);
        } else if (c.version != 19 && !c.upgraded) {
            EXPECT_LT(readSkinVersion(root, 16), 18);
        }
    }
    EXPECT_FALSE(upgradeSkinXml(nullptr, &reference));
}

}  // namespace

/*
 * Builds a CBaseSkinProvider from small skin.xml files and checks the colours, images, sizes and
 * fonts it hands back. The tests write a skin into a temporary folder, construct the provider from
 * that folder's URI and then ask it by identifier. Errors show up at two moments: a file that
 * cannot be read, parsed or given valid colours fails the constructor, while a colour, image or
 * size that the file does not define fails only when its getter is called. Fonts differ, because
 * an undefined one falls back to another font or comes back empty. The folder object is declared
 * before the provider in each test, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/skin/BaseSkinProvider.h"
#include "common/skin/tests/SkinTestSupport.h"
#include "vanto/core/Exception.h"

namespace common::skin {
namespace {

using testing::CTempFolder;
using testing::skinXml;
using vanto::gui::EColor;
using vanto::gui::EFont;
using vanto::gui::EImage;
using vanto::gui::ESize;

vanto::P<CBaseSkinProvider> providerOf(const CTempFolder& temp, const std::string& elements) {
    return vanto::newObject<CBaseSkinProvider>(*temp.skin("skin", skinXml(elements)));
}

std::string messageOf(const vanto::CException& error) {
    return error.getMessage().toStdString();
}

struct ColorCase {
    const char* element;
    std::uint32_t expected;  // 0x00BBGGRR
};

TEST(BaseSkinProvider, ReadsColorsAsLowByteRed) {
    // In "#FF8000" the red FF lands in the lowest byte, the green 80 in the next and the blue 00
    // above them, giving 0x000080FF. The second case mixes upper and lower case digits, and both
    // must be read alike.
    const ColorCase cases[] = {
        {R"(<color name="FormBackground" value="#FF8000"/>)", 0x000080FF},
        {R"(<color name="FormBackground" value="#0a0B0c"/>)", 0x000C0B0A},
        {R"(<color name="FormBackground"/>)", 0x00FF00FF},  // no value: magenta
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.element);
        CTempFolder temp;
        EXPECT_EQ(providerOf(temp, c.element)->getColor(EColor::FormBackground), c.expected);
    }
}

TEST(BaseSkinProvider, BadColorFailsConstructionNamingFileAndLine) {
    // Only "#" followed by exactly six hex digits is a colour. "FF00AA0" has the right length but
    // no "#", "#GG0000" the right shape but wrong digits, and "#FF00AA " shows that a trailing
    // blank is not trimmed. Contrast this with an absent attribute, which gives magenta and no
    // error.
    const char* const values[] = {"#F0A",    "FF00AA0", "FF00AA", "#FF00AA ",
                                  "#GG0000", "#12345",  "",       "#1234567"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        CTempFolder temp;
        const std::string elements = std::string(
                                         "<color name=\"FormForeground\" value=\"#000000\"/>\n"
                                         "<color name=\"FormBackground\" value=\"") +
                                     value + "\"/>\n";
        try {
            providerOf(temp, elements);
            ADD_FAILURE() << "no error";
        } catch (const CSkinFileError& error) {
            EXPECT_EQ(error.getLine(), 4);
            EXPECT_NE(error.getFile().toStdString().find("skin/skin.xml"), std::string::npos);
            // Searching backwards from position 0 can match only at the very start, so this means
            // "the reason begins with this text" and leaves room for details after it.
            EXPECT_EQ(error.getReason().toStdString().rfind("Error parsing color value.", 0), 0u);
            EXPECT_NE(messageOf(error).find("line 4"), std::string::npos) << messageOf(error);
        }
    }
}

// Parts are split at commas and trimmed, and empty parts are dropped, which is why ",1,,2,3,4,"
// still counts as four. Any count other than four gives four zeros. A part that is not a number
// becomes 0 but keeps its place, so "1,x,3,4" gives 1, 0, 3, 4. Negative numbers pass through
// unchanged.
TEST(BaseSkinProvider, ScaleMarginForms) {
    struct Case {
        const char* text;
        std::array<std::int32_t, 4> margins;
    } const cases[] = {
        {"1,2,3,4", {1, 2, 3, 4}},    {" 1 , 2 ,3 , 4 ", {1, 2, 3, 4}},
        {"1,2,3", {0, 0, 0, 0}},      {"1,2,3,4,5", {0, 0, 0, 0}},
        {",1,,2,3,4,", {1, 2, 3, 4}}, {"1,x,3,4", {1, 0, 3, 4}},
        {"-2,2,2,2", {-2, 2, 2, 2}},  {"", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CBaseSkinProvider::parseScaleMargins(vanto::String(c.text)), c.margins);
    }
    // The attribute's default and the parsed form reach getImage.
    CTempFolder temp;
    const auto provider = providerOf(temp, R"(<image name="Button_Normal" value="b.png"/>
<image name="Button_Hover" value="h.png" scalemargins=" 5, 6 ,7,8"/>)");
    EXPECT_EQ(provider->getImage(EImage::Button_Normal).margins,
              (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(provider->getImage(EImage::Button_Hover).margins,
              (std::array<std::int32_t, 4>{5, 6, 7, 8}));
}

TEST(BaseSkinProvider, ImagesResolveAgainstTheSkinFolder) {
    CTempFolder temp;
    // The folder is given without its final slash: files still resolve inside it.
    const vanto::P<vanto::IURI> folder =
        temp.skin("blue", skinXml(R"(<image name="Button_Normal" value="faces/normal.png"/>
<image name="Button_Hover" value="../shared/hover.png"/>)"));
    auto provider = vanto::newObject<CBaseSkinProvider>(*folder);
    EXPECT_EQ(provider->getImage(EImage::Button_Normal).uri->getPath().toStdString(),
              (temp.path() / "blue/faces/normal.png").string());
    // The ".." is folded away: the expected path has no "blue/.." left in it, so a plain joining
    // of folder and value would not match.
    EXPECT_EQ(provider->getImage(EImage::Button_Hover).uri->getPath().toStdString(),
              (temp.path() / "shared/hover.png").string());
}

TEST(BaseSkinProvider, LastElementWinsWithinOneKind) {
    CTempFolder temp;
    // The colour named UpDownButtonMargin sits between two sizes of that name and must not disturb
    // them: each kind has its own set of names. Within a kind the later element wins, so the size
    // ends at 5 and FormBackground at 222222.
    const auto provider = providerOf(temp, R"(<size name="UpDownButtonMargin" value="3"/>
<color name="UpDownButtonMargin" value="#010203"/>
<size name="UpDownButtonMargin" value="5"/>
<color name="FormBackground" value="#111111"/>
<color name="FormBackground" value="#222222"/>
<size name="ScrollbarButtonMargin" value="seven"/>
<size name="ScrollbarWidthHeight" value="12"><size name="ScrollbarWidthHeight" value="99"/></size>
<Other name="FormForeground" value="#333333"/>
<font name="FormDefault" face="First" size="8"/>
<font name="FormDefault" face="Second"/>)");
    EXPECT_EQ(provider->getSize(ESize::UpDownButtonMargin), 5);
    EXPECT_EQ(provider->getColor(EColor::FormBackground), 0x00222222u);
    EXPECT_EQ(provider->getSize(ESize::ScrollbarButtonMargin), 0);  // not a number
    EXPECT_EQ(provider->getSize(ESize::ScrollbarWidthHeight), 12);  // deeper elements ignored
    // The name appears only on an element called Other, which defines nothing, so asking for it
    // fails as for a name that is absent.
    EXPECT_THROW(provider->getColor(EColor::FormForeground), vanto::CException);
    const vanto::gui::SSkinFont font = provider->getFont(EFont::FormDefault);
    EXPECT_EQ(font.face.toStdString(), "Second");
    // 9 is the size of a font element without a size attribute; an 8 here would mean that the
    // first element's value had leaked into the second.
    EXPECT_EQ(font.size, 9);  // the second element replaces the first completely
}

TEST(BaseSkinProvider, FontAttributesAndFallbacks) {
    CTempFolder temp;
    const auto provider =
        providerOf(temp, R"(<font name="FormDefault" face="DejaVu Sans" size="10" bold="1"/>
<font name="FormHeadline" size="big" bold="true" italic="yes" underline="2"/>
<font name="FormHeadlineDescription" bold="false" italic="-1" underline="on"/>)");
    // Expected values for the fonts above. "1", "2" and "true" switch a style on, while "false",
    // "-1", "yes" and "on" leave it off. A missing face becomes Arial, and a missing or
    // non-numeric size becomes 9. MenuDefault has no element of its own and takes the whole
    // FormDefault font, bold included.
    struct Case {
        EFont font;
        const char* face;
        std::int32_t size;
        bool bold, italic, underline;
    } const cases[] = {
        {EFont::FormDefault, "DejaVu Sans", 10, true, false, false},
        {EFont::FormHeadline, "Arial", 9, true, false, true},
        {EFont::FormHeadlineDescription, "Arial", 9, false, false, false},
        {EFont::MenuDefault, "DejaVu Sans", 10, true, false, false},  // falls back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.font));
        const vanto::gui::SSkinFont font = provider->getFont(c.font);
        EXPECT_EQ(font.face.toStdString(), c.face);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
    }

    CTempFolder noFonts;
    // FormDefault is what other fonts fall back to. Without it FormHeadline has nothing to take
    // and comes back empty instead of raising an error, while MenuDefault still answers from its
    // own element.
    const auto empty = providerOf(noFonts, R"(<font name="MenuDefault" face="Menu"/>)");
    EXPECT_TRUE(empty->getFont(EFont::FormDefault).isEmpty());
    EXPECT_TRUE(empty->getFont(EFont::FormHeadline).isEmpty());
    EXPECT_EQ(empty->getFont(EFont::MenuDefault).face.toStdString(), "Menu");
}

TEST(BaseSkinProvider, UnknownNamesAndIdentifiersRaiseFrameworkErrors) {
    CTempFolder temp;
    const auto provider = vanto::newObject<CBaseSkinProvider>(*temp.skin("s", "<skin/>"));
    // Names the skin does not define.
    EXPECT_THROW(provider->getColor(EColor::FormBackground), vanto::CException);
    EXPECT_THROW(provider->getImage(EImage::TreeView_Tree_Expanded), vanto::CException);
    EXPECT_THROW(provider->getSize(ESize::UpDownButtonMargin), vanto::CException);
    // An undefined font is not an error, unlike the colour, image and size above, so callers have
    // to check isEmpty().
    for (std::int32_t font = 0; font < vanto::gui::kSkinFontCount; ++font) {
        EXPECT_TRUE(provider->getFont(static_cast<EFont>(font)).isEmpty());
    }
    // Identifiers outside their sets.
    struct Case {
        // Each call is wrapped so that one loop can run getters with different argument and result
        // types. The getFont case matters most: an identifier in range without a definition gives
        // an empty font, but one out of range must throw.
        std::function<void()> call;
        const char* message;
    } const cases[] = {
        {[&] { provider->getColor(static_cast<EColor>(56)); }, "could not find color definition"},
        {[&] { provider->getImage(static_cast<EImage>(47)); },
         "could not find image uri definition"},
        {[&] { provider->getSize(static_cast<ESize>(3)); }, "could not find size definition"},
        {[&] { provider->getFont(static_cast<EFont>(-1)); }, "could not find font definition"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const vanto::CException& error) {
            // Compared as a whole, so the message may carry nothing beyond this text, and an error
            // raised by a different getter would not pass.
            EXPECT_EQ(messageOf(error), c.message);
        }
    }
}

TEST(BaseSkinProvider, FileErrorsLeaveTheConstructor) {
    CTempFolder temp;
    EXPECT_THROW(vanto::newObject<CBaseSkinProvider>(*temp.uri("none")), vanto::CException);
    try {
        // The color element is still open when "</skin>" arrives, so the XML itself is malformed.
        // That raises CParseError, not the CSkinFileError of a well-formed file with a bad colour
        // value.
        vanto::newObject<CBaseSkinProvider>(
            *temp.skin("bad", "<skin>\n<color name=\"x\">\n</skin>"));
        ADD_FAILURE() << "no error";
    } catch (const vanto::CParseError& error) {
        EXPECT_NE(messageOf(error).find("skin.xml"), std::string::npos) << messageOf(error);
    }
}

TEST(BaseSkinProvider, OpenResourceFindsExistingFilesOnly) {
    CTempFolder temp;
    const auto provider = providerOf(temp, "");
    // Written after the provider was constructed, so openResource has to look at the disk when it
    // is called and cannot rely on a listing made earlier.
    temp.write("skin/sounds/click.wav", "RIFF");
    const vanto::P<vanto::IURI> found =
        provider->openResource(vanto::String(u"sounds"), vanto::String(u"click.wav"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getPath().toStdString(), (temp.path() / "skin/sounds/click.wav").string());
    // A missing file gives a null pointer and no exception, so callers must test the result before
    // using it.
    EXPECT_FALSE(provider->openResource(vanto::String(u"sounds"), vanto::String(u"none.wav")));
}

}  // namespace
}  // namespace common::skin

/*
 * Checks the default skin that is delivered with the program, both its source folder and its built
 * folder. The source must be well-formed XML, the built skin must answer each identifier, and the
 * PNG files must have the size of the SVG drawings they come from. The last test layers broken
 * skins over the default one and compares the chain's answers with those of a provider for the
 * default skin alone. Some tests run xmllint and ImageMagick's identify as commands, so these
 * tools must be installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "common/skin/BaseSkinProvider.h"
#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/tests/SkinTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"

namespace common::skin {
namespace {

using testing::CLogCapture;
using testing::CTempFolder;
using testing::skinXml;
using vanto::P;
using vanto::gui::EColor;
using vanto::gui::EFont;
using vanto::gui::EImage;
using vanto::gui::ESize;

// The built folder, with skin.xml and the PNG files. The next constant is the source folder, which
// holds the SVG drawings. The build has to define both directory macros as string literals.
const std::filesystem::path kDefaultSkin =
    std::filesystem::path(TW_RESOURCE_DIR) / "skins/default/default/baseskin";
const std::filesystem::path kDefaultSkinSource =
    std::filesystem::path(TW_SKIN_SOURCE_DIR) / "default/default/baseskin";

P<vanto::IURI> defaultSkinURI() {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(kDefaultSkin.string()));
}

// The exit status and the output of a command.
std::pair<int, std::string> run(const std::string& command) {
    std::string output;
    // The command goes through the shell, so callers quote their paths. Error output is merged
    // into the result, so that a failed check can print what the tool complained about.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {-1, output};
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    // pclose waits for the command to end and returns its wait status, which is 0 only when the
    // command exited with 0. A tool that is not installed therefore also gives a non-zero status.
    return {::pclose(pipe), output};
}

TEST(DefaultSkin, SkinXmlIsWellFormed) {
    const auto [status, output] =
        run("xmllint --noout '" + (kDefaultSkinSource / "skin.xml").string() + "'");
    EXPECT_EQ(status, 0) << output;
}

TEST(DefaultSkin, AnswersEveryIdentifier) {
    const auto provider = vanto::newObject<CBaseSkinProvider>(*defaultSkinURI());
    for (std::int32_t i = 0; i < vanto::gui::kSkinColorCount; ++i) {
        SCOPED_TRACE(vanto::gui::skinColorName(static_cast<EColor>(i)).toStdString());
        EXPECT_NO_THROW(provider->getColor(static_cast<EColor>(i)));
    }
    for (std::int32_t i = 0; i < vanto::gui::kSkinSizeCount; ++i) {
        EXPECT_GT(provider->getSize(static_cast<ESize>(i)), 0);
    }
    // getFont returns an empty font for a missing definition and does not throw, so face and size
    // have to be compared to notice a gap.
    for (std::int32_t i = 0; i < vanto::gui::kSkinFontCount; ++i) {
        const vanto::gui::SSkinFont font = provider->getFont(static_cast<EFont>(i));
        EXPECT_EQ(font.face.toStdString(), "DejaVu Sans");
        EXPECT_GT(font.size, 0);
    }
    for (std::int32_t i = 0; i < vanto::gui::kSkinImageCount; ++i) {
        const auto image = static_cast<EImage>(i);
        SCOPED_TRACE(vanto::gui::skinImageName(image).toStdString());
        const vanto::gui::SSkinImage entry = provider->getImage(image);
        ASSERT_TRUE(entry.uri);
        // Ties file names to identifiers: an image's file must be called exactly like its
        // identifier plus ".png". The size test below uses the same name to find the SVG.
        EXPECT_EQ(
            entry.uri->getPath().toStdString(),
            (kDefaultSkin / (vanto::gui::skinImageName(image).toStdString() + ".png")).string());
    }
}

// The width and height attributes of an SVG's root element.
std::pair<int, int> svgSize(const std::filesystem::path& svg) {
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch width;
    std::smatch height;
    // "[^>]*" keeps the match inside the opening svg tag, and the blank before the name stops
    // attributes such as stroke-width from matching. Only plain whole numbers count: width="24"
    // gives 24, but "24px" does not match. The result is then -1, -1, which no real picture size
    // can equal.
    if (!std::regex_search(text, width, std::regex("<svg[^>]* width=\"([0-9]+)\"")) ||
        !std::regex_search(text, height, std::regex("<svg[^>]* height=\"([0-9]+)\""))) {
        return {-1, -1};
    }
    return {std::stoi(width[1]), std::stoi(height[1])};
}

TEST(DefaultSkin, EveryImageIsRasterisedAtItsDrawingsSize) {
    // One call lists the whole folder, with a line of name, width and height for each file. The
    // "*.png" stands outside the quotes so that the shell expands it, and the doubled backslash
    // leaves "\n" for identify to turn into a line break.
    const auto [status, output] =
        run("identify -format '%f %w %h\\n' '" + kDefaultSkin.string() + "'/*.png");
    ASSERT_EQ(status, 0) << output;
    std::map<std::string, std::pair<int, int>> sizes;
    std::istringstream lines(output);
    std::string file;
    int width = 0;
    int height = 0;
    // Reads by blanks, so file names must not contain any. Reading ends at the first line that
    // does not have this form, and images listed after it would count as not rasterised.
    while (lines >> file >> width >> height) {
        sizes[file] = {width, height};
    }
    const auto provider = vanto::newObject<CBaseSkinProvider>(*defaultSkinURI());
    for (std::int32_t i = 0; i < vanto::gui::kSkinImageCount; ++i) {
        const std::string name = vanto::gui::skinImageName(static_cast<EImage>(i)).toStdString();
        SCOPED_TRACE(name);
        const std::string png =
            std::filesystem::path(
                provider->getImage(static_cast<EImage>(i)).uri->getPath().toStdString())
                .filename()
                .string();
        // Has to stop the test, because sizes[png] below would quietly insert a 0 by 0 entry for
        // an unknown name.
        ASSERT_TRUE(sizes.count(png)) << png << " was not rasterised";
        EXPECT_EQ(sizes[png], svgSize(kDefaultSkinSource / (name + ".svg")));
        // With margins of 5 on the left and 7 on the right, for example, the picture must be at
        // least 12 pixels wide.
        const vanto::gui::SSkinImage image = provider->getImage(static_cast<EImage>(i));
        // The fixed margins leave room to stretch.
        EXPECT_LE(image.left() + image.right(), sizes[png].first);
        EXPECT_LE(image.top() + image.bottom(), sizes[png].second);
    }
}

// A skin layered over the default one that is broken in one way each: the chain keeps working
// from the default skin, and logs what keeps a folder out.
TEST(DefaultSkin, BrokenTopLayersFallBackToTheDefaultSkin) {
    // The first three layers cannot be loaded: broken XML, a bad colour, no skin.xml. Each is
    // dropped with a single error. The last two load without complaint and merely lack something,
    // a name or an image file, so the chain asks the default skin for it and logs nothing.
    struct Case {
        const char* name;
        std::string skinXml;              // empty: no skin.xml at all
        std::vector<std::string> logged;  // parts of the one logged error; none when empty
    } const cases[] = {
        {"malformed",
         "<skin>\n<color name=\"FormBackground\" value=\"#000000\">\n</skin>\n",
         {"malformed/skin.xml", "line", "is left out"}},
        {"badcolor",
         skinXml("<color name=\"FormBackground\" value=\"#12345G\"/>\n"),
         {"badcolor/skin.xml", "line 3", "Error parsing color value.", "#12345G"}},
        {"noskinxml", "", {"noskinxml", "is left out"}},
        {"missingnames", skinXml("<color name=\"ListViewBorder\" value=\"#FF0000\"/>\n"), {}},
        {"missingimage",
         skinXml("<image name=\"Button_Normal\" value=\"none.png\" scalemargins=\"9,9,9,9\"/>\n"),
         {}},
    };
    const auto reference = vanto::newObject<CBaseSkinProvider>(*defaultSkinURI());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder temp;
        // Made for each case, so that "noskinxml" tests an existing folder without the file and
        // not a missing folder.
        std::filesystem::create_directories(temp.path() / c.name);
        const P<vanto::IURI> top =
            c.skinXml.empty() ? temp.uri(c.name) : temp.skin(c.name, c.skinXml);
        // Must exist before the chain, because the errors are logged while the chain is being
        // constructed.
        CLogCapture log;
        // The order is from bottom to top: the default skin first, the layer that should override
        // it last.
        const auto chain = vanto::newObject<CBaseSkinProviderFallback>(
            std::vector<P<vanto::IURI>>{defaultSkinURI(), top});

        const std::vector<std::string> errors = log.errors();
        if (c.logged.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            for (const std::string& part : c.logged) {
                EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
            }
        }
        EXPECT_EQ(chain->getColor(EColor::FormBackground),
                  reference->getColor(EColor::FormBackground));
        EXPECT_EQ(chain->getSize(ESize::ScrollbarWidthHeight),
                  reference->getSize(ESize::ScrollbarWidthHeight));
        const vanto::gui::SSkinImage image = chain->getImage(EImage::Button_Normal);
        EXPECT_EQ(image.uri->getPath(), reference->getImage(EImage::Button_Normal).uri->getPath());
        // The "missingimage" layer gives margins of 9 for a file that does not exist. Path and
        // margins must both come from the default skin, since the 9s would not belong to its
        // picture.
        EXPECT_EQ(image.margins, reference->getImage(EImage::Button_Normal).margins);
    }
}

}  // namespace
}  // namespace common::skin

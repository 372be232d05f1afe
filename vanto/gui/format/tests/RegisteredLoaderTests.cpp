/*
 * Checks that the image and animation managers, with several loaders registered side by side, pass
 * each file to one that can read it. The fixtures are tiny pictures of known size, so the size of
 * the result shows whether the load succeeded. Each still picture is loaded by URI, from a named
 * stream and through the animation manager; PNG and JPEG also come from a forward-only stream
 * without a name. An MNG with two frames then goes through the animation manager alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/AnimationManager.h"
#include "vanto/gui/ImageAnimationLoader.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/GIFImageLoader.h"
#include "vanto/gui/format/JPGLoader.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/format/tests/GIFFixtures.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

// The loaders registered as the application registers them: PNG/MNG/JNG, JPEG, GIF, SVG.
struct Registered {
    // Must exist before the constructor body runs, because the image animation loader is built on
    // this manager.
    P<gui::CImageManager> images = newObject<gui::CImageManager>();
    P<gui::CAnimationManager> animations = newObject<gui::CAnimationManager>();

    Registered() {
        // Kept in a variable because the same loader object is registered twice, here for images
        // and below, through its animation interface, for animations.
        auto mng = newObject<gui::format::mng::CMNGLoader>();
        images->addImageLoader(mng.get());
        images->addImageLoader(newObject<gui::format::jpg::CJPGLoader>().get());
        images->addImageLoader(newObject<gui::format::gif::CGIFImageLoader>().get());
        images->addImageLoader(newObject<gui::format::svg::CSvgLoader>().get());
        animations->addAnimationLoader(newObject<gui::CImageAnimationLoader>(images.get()).get());
        animations->addAnimationLoader(interfaceCast<gui::IAnimationLoader>(mng));
    }
};

// A null image becomes a text of its own, so a file that no loader takes fails the comparison with
// a readable message instead of crashing the test.
std::string sizeOf(const P<gui::IImage>& image) {
    return image ? std::to_string(image->getSize().width) + "x" +
                       std::to_string(image->getSize().height)
                 : "empty";
}

TEST(RegisteredLoaders, EachFileFindsItsLoader) {
    if (!haveTool("convert")) {
        GTEST_SKIP() << "imagemagick is missing";
    }
    TempDir dir;
    mustRun({"convert", "-size", "7x5", "xc:#336699", dir.file("p.png")});
    mustRun({"convert", "-size", "7x5", "xc:#336699", dir.file("p.jpg")});
    mustRun({"convert", "-delay", "10", "-size", "7x5", "xc:red", "xc:blue", dir.file("p.mng")});
    // Four pixel indices make the 2 × 2 picture that the cases below expect.
    GifLayout layout;
    layout.indices = {1, 2, 3, 0};
    writeBytes(dir.file("p.gif"), buildGif(layout));
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="4"><rect width="9" )"
        R"(height="4" fill="#00ff00"/></svg>)";
    writeBytes(dir.file("p.svg"), Bytes(svg.begin(), svg.end()));

    Registered registered;
    const struct {
        const char* file;
        std::string size;
    } cases[] = {
        {"p.png", "7x5"},
        {"p.jpg", "7x5"},
        {"p.gif", "2x2"},
        {"p.svg", "9x4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = readBytes(dir.file(c.file));
        const auto uri = newObject<CURI>(String(("file://" + dir.file(c.file)).c_str()));
        EXPECT_EQ(sizeOf(registered.images->loadFromURI(*uri, nullptr, true)), c.size);
        // The stream carries the file name as well as the bytes, unlike the nameless streams
        // further down.
        EXPECT_EQ(sizeOf(registered.images->tryLoadFromStream(*memoryStream(bytes, c.file), nullptr,
                                                              true)),
                  c.size);
        // Still pictures have to work as animations too: their state must hand out an image.
        const P<gui::IAnimation> animation =
            registered.animations->loadFromURI(*uri, nullptr, true);
        EXPECT_TRUE(animation->createState()->getImage());
    }
    // A stream that cannot go back and has no name: the manager wraps it, and the JPEG loader
    // looks at the start marker before it decodes, so a PNG passes on to the PNG loader.
    const std::string expectations[] = {"p.png", "p.jpg"};
    for (const std::string& file : expectations) {
        SCOPED_TRACE(file + " without a name");
        auto stream = newObject<CForwardStream>(readBytes(dir.file(file)), "", true);
        EXPECT_EQ(sizeOf(registered.images->tryLoadFromStream(*stream, nullptr, true)), "7x5");
    }
    // The animation manager sends .mng to the MNG loader.
    const auto mngURI = newObject<CURI>(String(("file://" + dir.file("p.mng")).c_str()));
    const P<gui::IAnimationState> state =
        registered.animations->loadFromURI(*mngURI, nullptr, true)->createState();
    // ImageMagick counts -delay in hundredths of a second, so the 10 given above comes back as 100
    // milliseconds.
    EXPECT_EQ(state->getDelay(), 100);
    // Succeeds because there is a second frame, the blue one, to move on to.
    EXPECT_TRUE(state->advance());
}

}  // namespace
}  // namespace vanto::formattest

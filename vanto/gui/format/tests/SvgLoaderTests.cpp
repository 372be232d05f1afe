/*
 * Checks SVG loading at three depths: the raster size or error text from CSvgRasterizer alone, the
 * loader with its options over streams and file URIs, and finished pixels against those of
 * rsvg-convert. The comparison sends one text down two paths: rasterize() loads it here, while
 * rsvg-convert and Pillow turn the same text into raw bytes on disk. Both paths must end in
 * unpadded rows of red, green, blue, alpha before they are compared. That test is skipped when its
 * outside tools are absent; the others need no tools.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/format/SvgRasterizer.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

// The 2:1 shape matters: it makes a fitted raster differ from a square box, so a stretched result
// would show up in the size checks. The gradient, the partial opacities and the curve give the
// pixel comparison blended and antialiased edges to test.
const char* const kShapes = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <defs><linearGradient id="g"><stop offset="0" stop-color="#ffcc00"/>
    <stop offset="1" stop-color="#0033ff" stop-opacity="0.3"/></linearGradient></defs>
  <rect x="10" y="10" width="120" height="60" fill="#ff0000" fill-opacity="0.6"/>
  <circle cx="150" cy="50" r="40" fill="url(#g)" stroke="#00ff00" stroke-width="3"/>
  <path d="M 5 95 Q 100 0 195 95" fill="none" stroke="#402010" stroke-width="2.5"/>
</svg>)svg";

// With no width or height on the root, the size has to come from the last two view box numbers, 64
// and 48.
const char* const kViewBoxOnly = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 48">
  <ellipse cx="32" cy="24" rx="30" ry="20" fill="#3080ff" opacity="0.8"/></svg>)";

// The rectangle covers the whole picture, so the first pixel is plain red with no blended edge.
const char* const kRed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">
  <rect width="8" height="8" fill="#ff0000"/></svg>)";

// The loaded picture as the bytes red, green, blue, alpha; a box of 0 × 0 loads without options.
Picture rasterize(const std::string& text, std::int32_t boxWidth, std::int32_t boxHeight) {
    // The list is filled in either way but is passed on only when a box side is nonzero; for 0 × 0
    // the loader gets a null options pointer.
    auto options = newObject<CValueList>();
    options->setInt(String("width"), boxWidth);
    options->setInt(String("height"), boxHeight);
    gui::format::svg::CSvgLoader loader;
    const bool boxed = boxWidth != 0 || boxHeight != 0;
    // The temporary stream lives until the end of this statement, and pictureOf() copies the
    // pixels out, so nothing here outlives its source.
    Picture picture = pictureOf(loader.loadFromStream(
        *memoryStream(Bytes(text.begin(), text.end())), boxed ? options.get() : nullptr, true));
    // pictureOf() keeps the image's own byte order, which has blue first. Swapping bytes 0 and 2
    // turns a red pixel 0, 0, 255, 255 into 255, 0, 0, 255, the order Pillow writes. The step of 4
    // relies on four bytes per pixel.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        std::swap(picture.pixels[i], picture.pixels[i + 2]);
    }
    return picture;
}

// The raster size, or the error's message.
std::string outcome(const std::string& text, std::int32_t boxWidth = 0,
                    std::int32_t boxHeight = 0) {
    // Parsing and fitting both sit inside the try, so a refusal from either becomes text and one
    // table can expect sizes and messages alike.
    try {
        gui::format::svg::CSvgRasterizer rasterizer(text);
        rasterizer.fitInto(boxWidth, boxHeight);
        return std::to_string(rasterizer.getRasterWidth()) + "x" +
               std::to_string(rasterizer.getRasterHeight());
    } catch (const CError& error) {
        return error.getMessage().toStdString();
    }
}

TEST(SvgLoader, SizesAndRefusals) {
    const std::string shapes = kShapes;
    // Fitting uses the smaller of the two scales. For 50 × 50 these are 50/200 and 50/100, so 0.25
    // gives 50x25. A box of 0 × 50 takes 200 as its width, so 0.5 wins and gives 100x50. A 16384
    // box would give 16384 × 8192, about 134 million pixels, and is refused although neither side
    // is; 8192 × 4096, about 34 million, passes.
    const struct {
        const char* name;
        std::string text;
        std::int32_t boxWidth, boxHeight;
        std::string expected;
    } cases[] = {
        {"document size", shapes, 0, 0, "200x100"},
        {"fitted into a square box", shapes, 50, 50, "50x25"},
        {"box width 0 takes the document's", shapes, 0, 50, "100x50"},
        {"view box only", kViewBoxOnly, 0, 0, "64x48"},
        {"not XML", "this is not an svg", 0, 0, "could not parse svg image"},
        {"nothing to draw", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)",
         0, 0, "could not parse svg image"},
        {"width 0",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="10"><rect width="5" height="5"/></svg>)",
         0, 0, "could not parse svg image"},
        {"no size at all",
         R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", 0, 0,
         "could not parse svg image"},
        {"a huge document",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"><rect width="5" height="5"/></svg>)",
         0, 0, "svg image too large to rasterise"},
        {"a huge box", shapes, 100000, 100000, "svg image too large to rasterise"},
        {"a box whose raster is above the pixel limit", shapes, 16384, 16384,
         "svg image too large to rasterise"},
        {"a large box within the limits", shapes, 8192, 8192, "8192x4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.text, c.boxWidth, c.boxHeight), c.expected);
    }
}

TEST(SvgLoader, LoadsThroughTheLoaderWithItsOptionsAndColours) {
    gui::format::svg::CSvgLoader loader;
    const std::string shapes = kShapes;
    const Bytes shapeBytes(shapes.begin(), shapes.end());
    // Callers take get() from the returned temporary, which stays alive until the load call has
    // finished.
    auto options = [](std::int32_t width, std::int32_t height) {
        auto list = newObject<CValueList>();
        list->setInt(String("width"), width);
        list->setInt(String("height"), height);
        return list;
    };
    // A null image becomes "empty", so a declined load can be compared as text like a size.
    auto sizeOf = [](const P<gui::IImage>& image) {
        return image ? std::to_string(image->getSize().width) + "x" +
                           std::to_string(image->getSize().height)
                     : std::string("empty");
    };
    // A new stream is made for each load, so no check depends on where an earlier one left the
    // position.
    EXPECT_EQ(sizeOf(loader.loadFromStream(*memoryStream(shapeBytes), nullptr, true)), "200x100");
    EXPECT_EQ(sizeOf(loader.loadFromStream(*memoryStream(shapeBytes), options(50, 50).get(), true)),
              "50x25");
    EXPECT_EQ(sizeOf(loader.loadFromStream(*memoryStream(shapeBytes), options(0, 50).get(), true)),
              "100x50");
    // With a named stream the try form goes by the extension, ignoring case: "a.SVG" loads, while
    // the same bytes as "a.png" are declined.
    EXPECT_EQ(sizeOf(loader.tryLoadFromStream(*memoryStream(shapeBytes, "a.SVG"), nullptr, true)),
              "200x100");
    EXPECT_EQ(sizeOf(loader.tryLoadFromStream(*memoryStream(shapeBytes, "a.png"), nullptr, true)),
              "empty");
    // A root with a size but no shapes. The try form answers null and the load form throws, for
    // the same bytes.
    const std::string empty = R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)";
    const Bytes emptyBytes(empty.begin(), empty.end());
    EXPECT_EQ(sizeOf(loader.tryLoadFromStream(*memoryStream(emptyBytes, "e.svg"), nullptr, true)),
              "empty");
    try {
        loader.loadFromStream(*memoryStream(emptyBytes, "e.svg"), nullptr, true);
        // Reached only if the load returned normally; without it a missing error would let the
        // test pass.
        ADD_FAILURE() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "could not parse svg image");
    }
    TempDir dir;
    writeBytes(dir.file("drawing.svg"), shapeBytes);
    const auto uri = newObject<CURI>(String(("file://" + dir.file("drawing.svg")).c_str()));
    // No file is written under this name, so the try form has to turn a failed open into null.
    const auto missing = newObject<CURI>(String(("file://" + dir.file("missing.svg")).c_str()));
    EXPECT_EQ(sizeOf(loader.tryLoadFromURI(*uri, nullptr, true)), "200x100");
    EXPECT_EQ(sizeOf(loader.tryLoadFromURI(*missing, nullptr, true)), "empty");

    // Pure red reads as red through the image's own format.
    const Bytes red(kRed, kRed + std::strlen(kRed));
    const P<gui::IImage> image = loader.loadFromStream(*memoryStream(red), nullptr, true);
    // Asking for rgba32 fixes the byte order to red, green, blue, alpha, whatever order the loaded
    // image uses.
    const gui::CRGBAImage rgba(*image, gui::CRGBAPixelFormat::rgba32());
    const std::uint8_t* pixel = rgba.getFirstRow();
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
}

TEST(SvgPeer, RastersEqualRsvgConvert) {
    if (!havePillow() || !haveTool("rsvg-convert")) {
        GTEST_SKIP() << "python3-pil or librsvg2-bin is missing";
    }
    TempDir dir;
    // The words in options repeat the box for rsvg-convert. The -a keeps the aspect ratio; without
    // it the picture would be stretched to 50 × 50 and the sizes would differ from 50 × 25.
    const struct {
        const char* name;
        std::string text;
        std::int32_t boxWidth, boxHeight;
        std::vector<std::string> options;
    } cases[] = {
        {"shapes", kShapes, 0, 0, {}},
        {"shapes fitted into 50 x 50", kShapes, 50, 50, {"-w", "50", "-h", "50", "-a"}},
        {"shapes fitted into 300 x 300", kShapes, 300, 300, {"-w", "300", "-h", "300", "-a"}},
        {"view box only", kViewBoxOnly, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = dir.file("drawing.svg");
        const std::string png = dir.file("drawing.png");
        writeBytes(svg, Bytes(c.text.begin(), c.text.end()));
        std::vector<std::string> words = {"rsvg-convert"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        words.insert(words.end(), {"-o", png, svg});
        mustRun(words);
        // Pillow undoes the PNG packing and writes bare RGBA rows, so the comparison is between
        // pixels and not between encoders.
        const std::string size = runPython(
            "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGBA')\n"
            "open(sys.argv[2], 'wb').write(im.tobytes())\nprint(im.size[0], im.size[1])",
            {png, png + ".rgba"});
        const Picture ours = rasterize(c.text, c.boxWidth, c.boxHeight);
        // Python's print ends with a newline, so the expected text needs one too, as in "50 25\n".
        EXPECT_EQ(std::to_string(ours.width) + " " + std::to_string(ours.height) + "\n", size);
        const Bytes expected = readBytes(png + ".rgba");
        const int difference = largestDifference(ours.pixels, expected);
        // The lower bound rejects a negative result, which would otherwise slip under the limit of
        // 1. That limit lets a byte differ by one step, such as 254 against 255.
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, 1);
    }
}

}  // namespace
}  // namespace vanto::formattest

// Rendering documents into bitmaps with transparency (checked by Pillow), scale and centring,
// degenerate sizes, silhouettes and masked renderings.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/DocumentRendering.h"
#include "graphics/EffectDC.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicDocumentMask.h"
#include "graphics/PaintContext.h"
#include "graphics/tests/PaintingFixtures.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace graphics {
namespace {

using testing::documentOf;
using testing::fill;
using testing::picture;

// An image without an alpha channel counts as opaque, so a rendering that lost its transparency
// answers 255 and the checks for 0 catch it.
int alphaAt(const wxImage& image, int x, int y) {
    return image.HasAlpha() ? image.GetAlpha(x, y) : 255;
}

// A private folder for the pictures that Pillow reads; removed with its files.
class CRenderScratchFolder {
public:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. A folder that already exists under that name is simply used, since
    // create_directories does not treat it as an error.
    CRenderScratchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("graphics-render-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    // The pictures go with the folder, so whatever reads them must be done before this object
    // leaves its scope.
    ~CRenderScratchFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The alpha values that Pillow reads from the PNG at the points, in order.
std::vector<int> pillowAlphas(const std::filesystem::path& png,
                              const std::vector<wxPoint>& points) {
    // Becomes the inside of a Python list: the points {40, 50} and {160, 50} give
    // "(40,50),(160,50),". Python accepts the trailing comma.
    std::string list;
    for (const wxPoint& p : points) {
        list += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
    }
    // The script stands in double quotes for the shell, so its own strings use single quotes.
    // Converting to RGBA gives each pixel a fourth value, also for a PNG without alpha, where it
    // is 255.
    const std::string command =
        "/usr/bin/python3 -c \"from PIL import Image\n"
        "im = Image.open('" +
        png.string() +
        "').convert('RGBA')\n"
        "print(' '.join(str(im.getpixel(p)[3]) for p in [" +
        list + "]))\"";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    // If the pipe does not open or the script prints nothing, the output stays empty and so does
    // the result. Callers therefore check the size before they index it.
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    std::istringstream in(output);
    std::vector<int> alphas;
    int value = 0;
    while (in >> value) {
        alphas.push_back(value);
    }
    return alphas;
}

// The rendering over a chequered backdrop, so that its transparency shows in a picture.
wxImage onChequers(const wxBitmap& rendering) {
    wxBitmap backdrop(rendering.GetWidth(), rendering.GetHeight(), 24);
    {
        // The inner scope ends the DC, which releases the bitmap before it is converted to an
        // image below.
        wxMemoryDC dc(backdrop);
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int y = 0; y < backdrop.GetHeight(); y += 10) {
            for (int x = 0; x < backdrop.GetWidth(); x += 10) {
                // The parity of column plus row picks the shade: the tile at (0, 0) is light, (10,
                // 0) dark and (10, 10) light again.
                const bool light = (x / 10 + y / 10) % 2 == 0;
                dc.SetBrush(wxBrush(light ? wxColour(236, 238, 242) : wxColour(200, 204, 212)));
                dc.DrawRectangle(x, y, 10, 10);
            }
        }
        // Drawn after the tiles, so that they show through where the rendering is transparent.
        dc.DrawBitmap(rendering, 0, 0, true);
    }
    return backdrop.ConvertToImage();
}

TEST(DocumentRendering, UnpaintedPixelsAreTransparentAndHalfCoverIsHalfAlpha) {
    // Content 100 × 50 into 202 × 102: scale 2. An opaque red fill on the left, a picture of
    // alpha 128 on the right, nothing in between.
    const vanto::P<CGraphicContainer> document =
        documentOf({fill({0, 0, 40, 50}, wxColour(210, 40, 40)),
                    picture({60, 0, 40, 50}, wxColour(30, 160, 60), 128)},
                   {0, 0, 100, 50});
    // The scale leaves two pixels of each side free: (202 - 2) / 100 = 2 and (102 - 2) / 50 = 2.
    // Uncentred, the content then covers x 0 to 199 and y 0 to 99.
    const wxBitmap rendering =
        renderDocumentContentToBitmap(202, 102, document, nullptr, false, {0, 0}, 0);
    ASSERT_TRUE(rendering.IsOk());
    EXPECT_EQ(rendering.GetSize(), wxSize(202, 102));
    const CRenderScratchFolder folder;
    const std::filesystem::path png = folder / "render-alpha.png";
    ASSERT_TRUE(rendering.ConvertToImage().SaveFile(png.string(), wxBITMAP_TYPE_PNG));

    // At scale 2 the fill covers x 0 to 79 and the picture x 120 to 199. So x = 40 and x = 160 hit
    // the elements, x = 100 the gap, and column 201 and row 101 the margin.
    const std::vector<int> alphas =
        pillowAlphas(png, {{40, 50}, {160, 50}, {100, 50}, {201, 101}, {40, 101}});
    // An assertion, because the lines below index the vector and a failed Python run would leave
    // it empty.
    ASSERT_EQ(alphas.size(), 5u);
    EXPECT_EQ(alphas[0], 255) << "opaque fill";
    EXPECT_NEAR(alphas[1], 128, 3) << "half-transparent picture";
    EXPECT_EQ(alphas[2], 0) << "between the elements";
    EXPECT_EQ(alphas[3], 0) << "margin";
    EXPECT_EQ(alphas[4], 0) << "below the content";

    const vanto::P<CGraphicContainer> scene =
        documentOf({fill({0, 0, 160, 100}, wxColour(40, 60, 110)),
                    fill({8, 8, 70, 84}, wxColour(232, 170, 60)),
                    picture({60, 20, 90, 60}, wxColour(255, 255, 255), 128),
                    fill({92, 30, 40, 40}, wxColour(200, 50, 60))},
                   {0, 0, 160, 100});
    // Nothing is compared here; the picture is for looking at. The scale is the smaller of 320 /
    // 160 = 2 and 240 / 100 = 2.4, so the centred scene is 200 pixels high with 21 free above and
    // below.
    vanto::gui::win32::testing::saveScreenshot(
        onChequers(renderDocumentContentToBitmap(322, 242, scene, nullptr, true, {0, 0}, 0)),
        "document-render");
}

TEST(DocumentRendering, ScaleCentreAndOffset) {
    const vanto::P<CGraphicContainer> document =
        documentOf({fill({0, 0, 100, 50}, *wxBLUE)}, {0, 0, 100, 50});
    struct Case {
        const char* name;
        int width;
        int height;
        bool centre;
        CRealPoint offset;
        std::vector<wxPoint> inside;
        std::vector<wxPoint> outside;
    };
    // In 102 × 202 the width allows scale 1 and the height 4, and the smaller one counts. Centring
    // puts the left edge at (102 - 100) / 2 = 1 and the top at (202 - 50) / 2 = 76, so the last
    // row is 125. An offset is added to that: {-1, 4} moves the corner to (0, 80). The points lie
    // on both sides of these edges to catch a shift by one pixel.
    const Case cases[] = {
        {"scale 2", 202, 102, false, {0, 0}, {{0, 0}, {199, 99}}, {{200, 100}, {201, 50}}},
        {"scale 1, centred",
         102,
         202,
         true,
         {0, 0},
         {{1, 76}, {100, 125}},
         {{0, 76}, {1, 75}, {101, 126}, {50, 20}}},
        {"scale 1, moved",
         102,
         202,
         false,
         {10, 20},
         {{10, 20}, {101, 69}},
         {{9, 20}, {10, 19}, {50, 71}}},
        {"centred and moved", 102, 202, true, {-1, 4}, {{0, 80}}, {{0, 79}, {100, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage image = renderDocumentContentToBitmap(c.width, c.height, document, nullptr,
                                                            c.centre, c.offset, 0)
                                  .ConvertToImage();
        for (const wxPoint& p : c.inside) {
            EXPECT_EQ(alphaAt(image, p.x, p.y), 255) << p.x << "," << p.y;
            // Alpha alone would also accept an opaque pixel of another colour.
            EXPECT_EQ(image.GetBlue(p.x, p.y), 255);
        }
        for (const wxPoint& p : c.outside) {
            EXPECT_EQ(alphaAt(image, p.x, p.y), 0) << p.x << "," << p.y;
        }
    }
}

TEST(DocumentRendering, DegenerateSizesRenderTransparent) {
    const vanto::P<CGraphicContainer> document =
        documentOf({fill({0, 0, 100, 50}, *wxBLUE)}, {0, 0, 100, 50});
    struct Case {
        const char* name;
        int width;
        int height;
        CRealRect content;
    };
    // None of these leaves a usable scale: the content has no positive area, or the bitmap has
    // nothing left after the two pixels of margin, as with a width of 2 - 2 = 0.
    const Case cases[] = {
        {"empty content box", 50, 50, {0, 0, 0, 0}},
        {"content without height", 50, 50, {0, 0, 100, 0}},
        {"negative content", 50, 50, {0, 0, -100, 50}},
        {"two pixels wide", 2, 50, {0, 0, 100, 50}},
        {"one pixel high", 50, 1, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the content box as an argument, so the same document can be rendered with boxes
        // that do not fit it.
        const wxBitmap rendering = renderDocumentToBitmap(c.width, c.height, c.content, document,
                                                          nullptr, true, {0, 0}, 0);
        ASSERT_TRUE(rendering.IsOk());
        EXPECT_EQ(rendering.GetSize(), wxSize(c.width, c.height));
        const wxImage image = rendering.ConvertToImage();
        // Checked first because GetAlpha needs an alpha channel; alphaAt would hide its absence
        // behind a 255.
        ASSERT_TRUE(image.HasAlpha());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Stops at the first wrong pixel instead of reporting up to 2500 of them.
                ASSERT_EQ(image.GetAlpha(x, y), 0) << x << "," << y;
            }
        }
    }
    // A width of zero gives an invalid bitmap, while a missing document still gives a valid,
    // transparent one.
    EXPECT_FALSE(renderDocumentContentToBitmap(0, 10, document, nullptr, false, {0, 0}, 0).IsOk());
    EXPECT_EQ(renderDocumentContentToBitmap(10, 10, nullptr, nullptr, false, {0, 0}, 0)
                  .ConvertToImage()
                  .GetAlpha(5, 5),
              0);
}

TEST(DocumentRendering, SilhouettesAndMaskedRenderings) {
    // Painted in effect mode, everything comes out white, the half picture grey.
    const vanto::P<CGraphicContainer> document = documentOf(
        {fill({0, 0, 50, 100}, wxColour(20, 90, 30)), picture({50, 0, 50, 100}, *wxRED, 128)},
        {0, 0, 100, 100});
    {
        // Black and without alpha, so what the document covers can be read as brightness.
        wxBitmap bitmap(wxImage(100, 100, true), 24);
        {
            TEffectDC<wxMemoryDC> dc(bitmap);
            dc.setEffect(true);
            CPaintContext context(dc, nullptr);
            // With the identity matrix one document unit is one pixel, so the points below are
            // document coordinates.
            context.setMatrix(makeIdentityMatrix());
            document->paint(context);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The fill's own colour is (20, 90, 30), so 255 in red and green can come only from the
        // effect mode. The picture's white at alpha 128 over black gives about 128.
        EXPECT_EQ(image.GetRed(25, 50), 255);
        EXPECT_EQ(image.GetGreen(25, 50), 255);
        EXPECT_NEAR(image.GetRed(75, 50), 128, 3);
    }
    // A rendering through a mask is transparent outside the mask, also where the document
    // paints.
    const vanto::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::create();
    // The mask covers the top 30 units at scale 1. At y = 10 the elements keep their own alpha,
    // 255 and 128; at y = 60 both lie outside the mask and vanish.
    mask->addElement(fill({0, 0, 100, 30}, *wxWHITE));
    const wxImage image =
        renderDocumentContentToBitmap(102, 102, document, mask, false, {0, 0}, 0).ConvertToImage();
    EXPECT_EQ(alphaAt(image, 20, 10), 255);
    EXPECT_NEAR(alphaAt(image, 80, 10), 128, 3);
    EXPECT_EQ(alphaAt(image, 20, 60), 0);
    EXPECT_EQ(alphaAt(image, 80, 60), 0);
}

}  // namespace
}  // namespace graphics

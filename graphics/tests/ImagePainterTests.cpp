#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <vector>

#include "graphics/ImagePainter.h"

namespace graphics {
namespace {

// Records what the nine-patch and tiling algorithms ask the target to draw.
struct SDraw {
    wxRect target;
    wxRect source;
    bool operator==(const SDraw&) const = default;
};

class CRecordingPainter : public CImagePainter {
public:
    CRecordingPainter() : CImagePainter(0) {}
    void drawBitmap(const wxPoint& at, const wxBitmap& bitmap, const std::optional<wxRect>& part,
                    bool) override {
        const wxRect source = part.value_or(wxRect(wxPoint(), bitmap.GetSize()));
        draws.push_back({wxRect(at, source.GetSize()), source});
    }
    void drawBitmapPart(const wxRect& target, const wxBitmap& bitmap,
                        const std::optional<wxRect>& part, bool) override {
        draws.push_back({target, part.value_or(wxRect(wxPoint(), bitmap.GetSize()))});
        sourceSizes.push_back(bitmap.GetSize());
    }
    std::vector<SDraw> draws;
    std::vector<wxSize> sourceSizes;
};

wxBitmap solidBitmap(int w, int h) {
    wxImage image(w, h);
    image.InitAlpha();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Every pixel distinct, so a misplaced part shows.
            image.SetRGB(x, y, (unsigned char)(x * 20), (unsigned char)(y * 20), 90);
            image.SetAlpha(x, y, 255);
        }
    }
    return wxBitmap(image);
}

TEST(ImagePainterTests, NinePatchPlacesCornersBordersAndCentre) {
    CRecordingPainter painter;
    painter.drawNinePatch(wxRect(0, 0, 30, 20), solidBitmap(9, 9), 3, 3, 3, 3);
    const std::vector<SDraw> expected = {
        {{0, 0, 3, 3}, {0, 0, 3, 3}},   {{27, 0, 3, 3}, {6, 0, 3, 3}},
        {{27, 17, 3, 3}, {6, 6, 3, 3}}, {{0, 17, 3, 3}, {0, 6, 3, 3}},
        {{0, 3, 3, 14}, {0, 3, 3, 3}},  {{27, 3, 3, 14}, {6, 3, 3, 3}},
        {{3, 0, 24, 3}, {3, 0, 3, 3}},  {{3, 17, 24, 3}, {3, 6, 3, 3}},
        {{3, 3, 24, 14}, {3, 3, 3, 3}},
    };
    EXPECT_EQ(painter.draws, expected);
}

TEST(ImagePainterTests, TileModeRepeatsHorizontalBordersCutAtTheEdge) {
    CRecordingPainter painter;
    painter.setMode(CImagePainter::kModeTile);
    // Top border source 10 wide (30 - 2 x 10) into a 25-pixel border.
    painter.drawNinePatch(wxRect(0, 0, 45, 30), solidBitmap(30, 30), 10, 10, 10, 10);
    std::vector<int> topWidths;
    for (const SDraw& draw : painter.draws) {
        if (draw.target.y == 0 && draw.target.x >= 10 && draw.target.x < 35) {
            topWidths.push_back(draw.target.width);
        }
    }
    EXPECT_EQ(topWidths, (std::vector<int>{10, 10, 5}));
}

TEST(ImagePainterTests, TileRectCutsTheLastColumnAndRow) {
    CRecordingPainter painter;
    painter.tileRect(wxRect(0, 0, 40, 20), solidBitmap(16, 16));
    const std::vector<SDraw> expected = {
        {{0, 0, 16, 16}, {0, 0, 16, 16}}, {{16, 0, 16, 16}, {0, 0, 16, 16}},
        {{32, 0, 8, 16}, {0, 0, 8, 16}},  {{0, 16, 16, 4}, {0, 0, 16, 4}},
        {{16, 16, 16, 4}, {0, 0, 16, 4}}, {{32, 16, 8, 4}, {0, 0, 8, 4}},
    };
    EXPECT_EQ(painter.draws, expected);
}

TEST(ImagePainterTests, BitmapLargerThanTargetShrinksWithItsMargins) {
    CRecordingPainter painter;
    // 40 x 20 (ratio 2) into 20 x 10: the bitmap becomes 20 x 10, its margins 8 become 4.
    painter.drawNinePatch(wxRect(0, 0, 20, 10), solidBitmap(40, 20), 8, 8, 8, 8);
    ASSERT_FALSE(painter.draws.empty());
    EXPECT_EQ(painter.draws.front(), (SDraw{{0, 0, 4, 4}, {0, 0, 4, 4}}));
    for (const wxSize& size : painter.sourceSizes) {
        EXPECT_EQ(size, wxSize(20, 10));
    }
}

TEST(ImagePainterTests, ZeroMarginsDrawOnceAtExactSizeOrStretched) {
    CRecordingPainter painter;
    painter.drawNinePatch(wxRect(5, 6, 9, 9), solidBitmap(9, 9), 0, 0, 0, 0);
    painter.drawNinePatch(wxRect(0, 0, 18, 9), solidBitmap(9, 9), 0, 0, 0, 0);
    const std::vector<SDraw> expected = {{{5, 6, 9, 9}, {0, 0, 9, 9}},
                                         {{0, 0, 18, 9}, {0, 0, 9, 9}}};
    EXPECT_EQ(painter.draws, expected);
}

TEST(ImagePainterTests, NinePatchAtTheBitmapsOwnSizeReproducesIt) {
    const wxBitmap source = solidBitmap(9, 9);
    wxBitmap target(9, 9, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CImagePainterDC painter(dc, 0);
        painter.drawNinePatch(wxRect(0, 0, 9, 9), source, 3, 3, 3, 3);
    }
    const wxImage got = target.ConvertToImage();
    const wxImage want = source.ConvertToImage();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(got.GetRed(x, y), want.GetRed(x, y)) << x << "," << y;
            EXPECT_EQ(got.GetGreen(x, y), want.GetGreen(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace graphics

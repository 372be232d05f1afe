#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/ImagePainter.h"

namespace graphics {
namespace {

std::string rectText(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Records the primitives the algorithms call: "draw" for a part at its size, "part" for a
// stretch, each with source part and destination.
class CRecordingPainter : public CImagePainter {
public:
    CRecordingPainter() : CImagePainter(0) {}
    void drawBitmap(const wxPoint& at, const wxBitmap& bitmap, const std::optional<wxRect>& part,
                    bool) override {
        const wxRect source = part ? *part : wxRect(bitmap.GetSize());
        calls.push_back("draw " + rectText(source) + " -> " +
                        rectText(wxRect(at, source.GetSize())));
        sizes.push_back(bitmap.GetSize());
    }
    void drawBitmapPart(const wxRect& to, const wxBitmap& bitmap, const std::optional<wxRect>& part,
                        bool) override {
        const wxRect source = part ? *part : wxRect(bitmap.GetSize());
        calls.push_back("part " + rectText(source) + " -> " + rectText(to));
        sizes.push_back(bitmap.GetSize());
    }
    std::vector<std::string> calls;
    std::vector<wxSize> sizes;
};

TEST(ImagePainter, NinePatchKeepsCornersAndStretchesTheRest) {
    const wxBitmap bitmap(9, 9);
    CRecordingPainter painter;
    painter.drawNinePatch(wxRect(0, 0, 30, 20), bitmap, 3, 3, 3, 3);
    EXPECT_EQ(painter.calls, (std::vector<std::string>{
                                 "draw 0,0 3x3 -> 0,0 3x3",
                                 "draw 6,0 3x3 -> 27,0 3x3",
                                 "draw 6,6 3x3 -> 27,17 3x3",
                                 "draw 0,6 3x3 -> 0,17 3x3",
                                 "part 0,3 3x3 -> 0,3 3x14",
                                 "part 6,3 3x3 -> 27,3 3x14",
                                 "part 3,0 3x3 -> 3,0 24x3",
                                 "part 3,6 3x3 -> 3,17 24x3",
                                 "part 3,3 3x3 -> 3,3 24x14",
                             }));
}

TEST(ImagePainter, WholeBitmapsAndShrinking) {
    struct Row {
        const char* name;
        wxSize bitmap;
        wxRect target;
        int margin;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"no margins, exact size: drawn once",
         {9, 9},
         {2, 3, 9, 9},
         0,
         {"draw 0,0 9x9 -> 2,3 9x9"}},
        {"no margins: stretched", {9, 9}, {0, 0, 20, 10}, 0, {"part 0,0 9x9 -> 0,0 20x10"}},
        {"exact size with margins: nine parts",
         {9, 9},
         {0, 0, 9, 9},
         3,
         {"draw 0,0 3x3 -> 0,0 3x3", "draw 6,0 3x3 -> 6,0 3x3", "draw 6,6 3x3 -> 6,6 3x3",
          "draw 0,6 3x3 -> 0,6 3x3", "part 0,3 3x3 -> 0,3 3x3", "part 6,3 3x3 -> 6,3 3x3",
          "part 3,0 3x3 -> 3,0 3x3", "part 3,6 3x3 -> 3,6 3x3", "part 3,3 3x3 -> 3,3 3x3"}},
        // 20x20 with margins 5 into 10 wide: shrinks to 10x10, margins to 2 (truncated 2.5).
        {"narrower target: shrinks first",
         {20, 20},
         {0, 0, 10, 30},
         5,
         {"draw 0,0 2x2 -> 0,0 2x2", "draw 8,0 2x2 -> 8,0 2x2", "draw 8,8 2x2 -> 8,28 2x2",
          "draw 0,8 2x2 -> 0,28 2x2", "part 0,2 2x6 -> 0,2 2x26", "part 8,2 2x6 -> 8,2 2x26",
          "part 2,0 6x2 -> 2,0 6x2", "part 2,8 6x2 -> 2,28 6x2", "part 2,2 6x6 -> 2,2 6x26"}},
    };
    for (const Row& row : rows) {
        CRecordingPainter painter;
        painter.drawNinePatch(row.target, wxBitmap(row.bitmap.x, row.bitmap.y), row.margin,
                              row.margin, row.margin, row.margin);
        EXPECT_EQ(painter.calls, row.expected) << row.name;
    }
}

TEST(ImagePainter, TilesCutTheLastColumnAndRow) {
    CRecordingPainter tiles;
    tiles.tileRect(wxRect(0, 0, 40, 20), wxBitmap(16, 16));
    EXPECT_EQ(tiles.calls, (std::vector<std::string>{
                               "draw 0,0 16x16 -> 0,0 16x16", "draw 0,0 16x16 -> 16,0 16x16",
                               "draw 0,0 8x16 -> 32,0 8x16", "draw 0,0 16x4 -> 0,16 16x4",
                               "draw 0,0 16x4 -> 16,16 16x4", "draw 0,0 8x4 -> 32,16 8x4"}));

    // In tile mode the top border repeats: a 10-pixel source into 25 pixels is 10, 10 and 5.
    CRecordingPainter border;
    border.setMode(CImagePainter::kTile);
    border.drawWithMode(wxRect(0, 0, 25, 3), wxBitmap(30, 3), wxRect(10, 0, 10, 3), false);
    EXPECT_EQ(border.calls,
              (std::vector<std::string>{"draw 0,0 10x3 -> 0,0 10x3", "draw 0,0 10x3 -> 10,0 10x3",
                                        "draw 0,0 5x3 -> 20,0 5x3"}));
}

TEST(ImagePainter, DrawsOnADeviceContext) {
    // A 9x9 picture: red corners, green edges, blue centre; into 30x20 the corners stay 3x3.
    wxImage picture(9, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool edgeX = x < 3 || x >= 6;
            const bool edgeY = y < 3 || y >= 6;
            picture.SetRGB(x, y, edgeX && edgeY ? 255 : 0, edgeX != edgeY ? 255 : 0,
                           !edgeX && !edgeY ? 255 : 0);
        }
    }
    wxBitmap target(30, 20);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CImagePainterDC painter(dc, 0);
        painter.drawScaledRect(CRealRect(0, 0, 30, 20), wxBitmap(picture),
                               CRealMargins(3.9, 3.2, 3.0, 3.0));
    }
    const wxImage drawn = target.ConvertToImage();
    const auto rgb = [&drawn](int x, int y) {
        return std::to_string(drawn.GetRed(x, y)) + "," + std::to_string(drawn.GetGreen(x, y)) +
               "," + std::to_string(drawn.GetBlue(x, y));
    };
    EXPECT_EQ(rgb(2, 2), "255,0,0");
    EXPECT_EQ(rgb(27, 17), "255,0,0");
    EXPECT_EQ(rgb(15, 1), "0,255,0");
    EXPECT_EQ(rgb(1, 10), "0,255,0");
    EXPECT_EQ(rgb(15, 10), "0,0,255");
    EXPECT_EQ(rgb(3, 3), "0,0,255");
}

}  // namespace
}  // namespace graphics

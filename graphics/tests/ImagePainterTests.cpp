// The image painter's nine-patch, stretch and tile rules (recorded primitive calls), its
// clamping of oversized margins, and its pictures on a device context and a graphics context
// compared pixel by pixel with a small Pillow composer of the same rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/dcgraph.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/EffectGraphicsContext.h"
#include "graphics/ImagePainter.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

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

TEST(ImagePainter, MarginsWiderThanThePictureAreClampedIntoIt) {
    struct Row {
        const char* name;
        int left, top, right, bottom;
    };
    const Row rows[] = {
        {"left and right together wider", 6, 3, 6, 3},
        {"top and bottom together higher", 3, 7, 3, 7},
        {"each wider than the picture", 12, 12, 12, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRecordingPainter painter;
        painter.drawNinePatch(wxRect(0, 0, 30, 20), wxBitmap(9, 9), row.left, row.top, row.right,
                              row.bottom);
        EXPECT_FALSE(painter.calls.empty());
        for (const std::string& call : painter.calls) {
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(std::sscanf(call.c_str() + 5, "%d,%d %dx%d", &x, &y, &w, &h), 4) << call;
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 9 && y + h <= 9) << call;
        }
    }
}

// A private folder for the pictures that Pillow composes and compares; removed with them.
class CPainterScratchFolder {
public:
    CPainterScratchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("graphics-painter-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~CPainterScratchFolder() { std::filesystem::remove_all(m_path); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Pillow's composition of the painter's rules: "nine" puts the 3-pixel corners of the source
// at the destination's corners, stretches the borders and the centre (nearest neighbour) and,
// in tile mode, repeats the top and bottom borders cut at the end; "tile" repeats the source
// from the top-left corner, cutting the last column and row. Answers the number of pixels
// that differ from ours, or -1 when Pillow could not run.
int pillowDifferences(const std::string& source, const std::string& ours, const char* kind,
                      int width, int height, int tileMode) {
    const std::string command =
        "/usr/bin/python3 -c \"import sys\n"
        "from PIL import Image\n"
        "src = Image.open(sys.argv[1]).convert('RGB'); ours = "
        "Image.open(sys.argv[2]).convert('RGB')\n"
        "kind, W, H, tile = sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])\n"
        "out = Image.new('RGB', (W, H), (255, 255, 255))\n"
        "bw, bh = src.size\n"
        "def put(box, at, size=None):\n"
        "    piece = src.crop(box)\n"
        "    if size and size != piece.size: piece = piece.resize(size, Image.NEAREST)\n"
        "    out.paste(piece, at)\n"
        "def repeat(box, at, width):\n"
        "    piece = src.crop(box); x = 0\n"
        "    while x < width:\n"
        "        out.paste(piece.crop((0, 0, min(piece.width, width - x), piece.height)), (at[0] + "
        "x, at[1])); x += piece.width\n"
        "if kind == 'nine':\n"
        "    L = T = R = B = 3; cw, ch = bw - L - R, bh - T - B; mw, mh = W - L - R, H - T - B\n"
        "    put((0, 0, L, T), (0, 0)); put((bw - R, 0, bw, T), (W - R, 0))\n"
        "    put((bw - R, bh - B, bw, bh), (W - R, H - B)); put((0, bh - B, L, bh), (0, H - B))\n"
        "    put((0, T, L, T + ch), (0, T), (L, mh)); put((bw - R, T, bw, T + ch), (W - R, T), (R, "
        "mh))\n"
        "    for box, at in (((L, 0, L + cw, T), (L, 0)), ((L, bh - B, L + cw, bh), (L, H - B))):\n"
        "        repeat(box, at, mw) if tile else put(box, at, (mw, at[1] and B or T))\n"
        "    put((L, T, L + cw, T + ch), (L, T), (mw, mh))\n"
        "else:\n"
        "    for y in range(0, H, bh):\n"
        "        for x in range(0, W, bw): out.paste(src.crop((0, 0, min(bw, W - x), min(bh, H - "
        "y))), (x, y))\n"
        "a, b = out.tobytes(), ours.tobytes()\n"
        "print(sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]))\" " +
        source + " " + ours + " " + kind + " " + std::to_string(width) + " " +
        std::to_string(height) + " " + std::to_string(tileMode);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    int differences = -1;
    if (std::fscanf(pipe, "%d", &differences) != 1) {
        differences = -1;
    }
    pclose(pipe);
    return differences;
}

// A picture whose pieces show where they land: every pixel of the 3-pixel corners its own
// colour, the left and right borders changing across (they stretch down only), the top and
// bottom borders changing down (they stretch or repeat across), the centre of one colour.
wxImage nineSourcePicture(int size) {
    wxImage picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool edgeX = x < 3 || x >= size - 3;
            const bool edgeY = y < 3 || y >= size - 3;
            if (edgeX && edgeY) {
                picture.SetRGB(x, y, 40 + x * 20, 40 + y * 20, 200);
            } else if (edgeX) {
                picture.SetRGB(x, y, 220, 30 + x * 20, 30);
            } else if (edgeY) {
                picture.SetRGB(x, y, 30 + y * 20, 30, 220 - (x % 3) * 60);
            } else {
                picture.SetRGB(x, y, 90, 160, 90);
            }
        }
    }
    return picture;
}

// A picture of its own colour at every pixel, for the tiles.
wxImage tileSourcePicture(int size) {
    wxImage picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            picture.SetRGB(x, y, x * 15, y * 15, 255 - (x + y) * 7);
        }
    }
    return picture;
}

// Paints with an image painter over a white picture of the size: on a device context or
// through a graphics context.
wxImage paintWithPainter(bool throughContext, int width, int height, int mode,
                         const std::function<void(CImagePainter&)>& paint) {
    wxBitmap target(width, height, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (throughContext) {
            wxGCDC graphicsDC(dc);
            const vanto::P<TEffectGraphicsContext> context =
                createEffectGraphicsContext(graphicsDC);
            CImagePainterContext painter(context.get());
            painter.setMode(mode);
            paint(painter);
        } else {
            CImagePainterDC painter(dc, 0);
            painter.setMode(mode);
            paint(painter);
        }
    }
    return target.ConvertToImage();
}

TEST(ImagePainter, PicturesMatchPillowsCompositionOfTheRules) {
    CPainterScratchFolder folder;
    const wxImage nine = nineSourcePicture(9);
    const wxImage tile = tileSourcePicture(16);
    ASSERT_TRUE(nine.SaveFile(folder / "nine.png", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(tile.SaveFile(folder / "tile.png", wxBITMAP_TYPE_PNG));
    struct Case {
        const char* name;
        bool throughContext;
        const char* kind;
        int mode;
        int width, height;
    };
    const Case cases[] = {
        {"nine-patch on a DC", false, "nine", 0, 30, 20},
        {"nine-patch through a graphics context", true, "nine", 0, 30, 20},
        {"tiled borders on a DC", false, "nine", 1, 31, 20},
        {"tiled borders through a graphics context", true, "nine", 1, 31, 20},
        {"tiles on a DC", false, "tile", 0, 40, 20},
        {"tiles through a graphics context", true, "tile", 0, 40, 20},
    };
    std::vector<wxImage> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isNine = std::string(c.kind) == "nine";
        const wxImage ours = paintWithPainter(
            c.throughContext, c.width, c.height, c.mode, [&](CImagePainter& painter) {
                if (isNine) {
                    painter.drawScaledRect(CRealRect(0, 0, c.width, c.height), wxBitmap(nine),
                                           CRealMargins(3, 3, 3, 3));
                } else {
                    painter.drawTiledRect(CRealRect(0, 0, c.width, c.height), wxBitmap(tile));
                }
            });
        const std::string file = folder / "ours.png";
        ASSERT_TRUE(ours.SaveFile(file, wxBITMAP_TYPE_PNG));
        EXPECT_EQ(pillowDifferences(folder / (isNine ? "nine.png" : "tile.png"), file, c.kind,
                                    c.width, c.height, c.mode),
                  0);
        shown.push_back(ours);
    }
    // The pictures side by side, four times their size, for the eye.
    wxImage sheet(4 * (30 + 31 + 40 + 3 * 4), 4 * 2 * 24, true);
    sheet.SetRGB(wxRect(0, 0, sheet.GetWidth(), sheet.GetHeight()), 236, 238, 242);
    int x = 0;
    for (std::size_t i = 0; i < shown.size(); i += 2) {
        for (std::size_t row = 0; row < 2; ++row) {
            const wxImage big =
                shown[i + row].Scale(shown[i + row].GetWidth() * 4, shown[i + row].GetHeight() * 4);
            sheet.Paste(big, x, static_cast<int>(row) * 4 * 24 + 8);
        }
        x += shown[i].GetWidth() * 4 + 12;
    }
    vanto::gui::win32::testing::saveScreenshot(sheet, "nine-patch");
}

}  // namespace
}  // namespace graphics

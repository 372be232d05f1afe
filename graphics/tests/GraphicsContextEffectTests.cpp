// Anti-aliased drawing through the effect graphics context: coverage greys of pens, brushes
// and gradients, silhouettes of pictures, the context made over effect DCs, the quality
// settings around a piece of drawing and the image painter that draws through the context.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "graphics/EffectDC.h"
#include "graphics/EffectGraphicsContext.h"
#include "graphics/GraphicsQuality.h"
#include "graphics/ImagePainter.h"
#include "graphics/tests/EffectTestPictures.h"

namespace graphics {
namespace {

// Draws on small black bitmaps through an effect graphics context and compares pixels of the
// result. Over black, plain mode shows a colour scaled by its alpha while effect mode shows the
// alpha itself as grey, so the same drawing is run in both modes. drawThroughContext builds the
// chain from bitmap to memory DC, effect DC and context, and takes it down before the bitmap is
// read. The later tests look at the settings instead: which ones hold while a piece is drawn, and
// that the earlier ones return afterwards.
wxBitmap blackPicture(int width, int height) {
    return wxBitmap(wxImage(width, height, true), 24);
}

std::string rgbAt(const wxImage& image, int x, int y) {
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

// Draws through the effect graphics context of an anti-aliased effect DC over a black picture
// of the size, with the effect mode given, and returns what the picture holds after.
wxImage drawThroughContext(int width, int height, bool effect,
                           const std::function<void(TEffectGraphicsContext&)>& draw) {
    wxBitmap bitmap = blackPicture(width, height);
    {
        // Leaving this block destroys the context, the effect DC and the memory DC in that order,
        // so the drawing is finished and the bitmap released before it is converted.
        wxMemoryDC memory(bitmap);
        TEffectDC<wxGCDC> dc(memory);
        // The mode has to be on the DC before the context is made, because the context takes it
        // over from there.
        dc.setEffect(effect);
        const vanto::P<TEffectGraphicsContext> context = createEffectGraphicsContext(dc);
        if (context == nullptr) {
            // ASSERT macros return without a value and cannot be used in a function that answers
            // an image; this records the failure, and the caller gets an empty image.
            ADD_FAILURE() << "no graphics context behind the effect DC";
            return wxImage();
        }
        draw(*context);
    }
    return bitmap.ConvertToImage();
}

TEST(EffectGraphicsContext, PensBrushesAndGradientsPaintCoverageInEffectMode) {
    struct Case {
        const char* name;
        bool effect;
        std::string brush;     // inside a rectangle filled with half-transparent red
        std::string pen;       // on a 6-pixel line of the same colour
        std::string gradient;  // left and right end of an opaque red to quarter blue gradient
    };
    // Over black, alpha 128 turns red 255 into 128, or into grey 128 in effect mode. The
    // gradient's blue end has alpha 64 and gives 64 the same way.
    const Case cases[] = {
        {"effect: the alpha as grey", true, "128,128,128", "128,128,128", "255,255,255 64,64,64"},
        {"plain: the colours over black", false, "128,0,0", "128,0,0", "255,0,0 0,0,64"},
    };
    const wxColour halfRed(255, 0, 0, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage drawn =
            drawThroughContext(100, 40, c.effect, [&](TEffectGraphicsContext& gc) {
                wxGraphicsContext& wx = gc.getContext();
                // Without anti-aliasing, edges do not blend into their neighbours and the probes
                // see full coverage.
                wx.SetAntialiasMode(wxANTIALIAS_NONE);
                gc.SetPen(*wxTRANSPARENT_PEN);
                // Pens and brushes are set through the effect context, which adapts their colours
                // to the mode, while the shapes are drawn on the wrapped context.
                gc.SetBrush(wxBrush(halfRed));
                wx.DrawRectangle(0, 0, 20, 20);
                gc.SetPen(wxPen(halfRed, 6));
                // The line is 6 wide around y = 10 and covers about 7 to 13, so the probe at
                // (40,10) lies well inside.
                wx.StrokeLine(30, 10, 50, 10);
                gc.SetPen(*wxTRANSPARENT_PEN);
                // This brush comes from the effect context with its colours already adapted, so it
                // can go straight to the wrapped context.
                wx.SetBrush(gc.CreateLinearGradientBrush(60, 0, 100, 0, wxColour(255, 0, 0, 255),
                                                         wxColour(0, 0, 255, 64)));
                wx.DrawRectangle(60, 0, 40, 20);
            });
        // Allows 8 per channel, because the probes miss the exact ends of the gradient: the middle
        // of column 99 is 39.5 of 40 pixels along, where the alpha is still about 66 instead of
        // 64.
        const auto near = [](const std::string& got, const std::string& want) {
            int a[3];
            int b[3];
            std::sscanf(got.c_str(), "%d,%d,%d", &a[0], &a[1], &a[2]);
            std::sscanf(want.c_str(), "%d,%d,%d", &b[0], &b[1], &b[2]);
            for (int i = 0; i < 3; ++i) {
                if (std::abs(a[i] - b[i]) > 8) {
                    return false;
                }
            }
            return true;
        };
        EXPECT_PRED2(near, rgbAt(drawn, 10, 10), c.brush);
        EXPECT_PRED2(near, rgbAt(drawn, 40, 10), c.pen);
        // The expected text holds both ends separated by a blank: the part before it belongs to
        // column 60, the part after it to column 99.
        const std::string ends = c.gradient;
        EXPECT_PRED2(near, rgbAt(drawn, 60, 10), ends.substr(0, ends.find(' ')));
        EXPECT_PRED2(near, rgbAt(drawn, 99, 10), ends.substr(ends.find(' ') + 1));
        EXPECT_EQ(rgbAt(drawn, 10, 30), "0,0,0");
    }
}

TEST(EffectGraphicsContext, PicturesInEffectModeDrawTheirSilhouettes) {
    // 10 x 10 pictures: the left half opaque red, the right half transparent (mask) or of
    // alpha 128; and an opaque blue one.
    const testing::SEffectTestPictures pictures;
    // These references point into pictures, which has to live as long as they are used.
    const wxImage& masked = pictures.masked;
    const wxImage& alpha = pictures.alpha;
    const wxImage& opaque = pictures.opaque;

    struct Case {
        const char* name;
        wxBitmap bitmap;
        bool effect;
        std::string left;    // at (7, 7) after drawing at (5, 5)
        std::string right;   // at (13, 13)
        std::string corner;  // at (4, 4): one pixel up and left of the picture
    };
    // Only the opaque picture in effect mode reaches (4,4), as its silhouette is a rectangle that
    // starts one pixel early. Masked and half-transparent pictures keep to their own area, and
    // plain mode keeps the colours.
    const Case cases[] = {
        {"mask: white where it shows", wxBitmap(masked), true, "255,255,255", "0,0,0", "0,0,0"},
        {"alpha: white with its alpha", wxBitmap(alpha, 32), true, "255,255,255", "128,128,128",
         "0,0,0"},
        {"opaque: a white rectangle one pixel up and left", wxBitmap(opaque), true, "255,255,255",
         "255,255,255", "255,255,255"},
        {"plain mode draws the colours", wxBitmap(opaque), false, "0,0,200", "0,0,200", "0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage drawn = drawThroughContext(30, 30, c.effect, [&](TEffectGraphicsContext& gc) {
            gc.getContext().SetAntialiasMode(wxANTIALIAS_NONE);
            // The picture covers 5 to 14 both ways, so (7,7) shows its pixel (2,2) in the left
            // half and (13,13) its pixel (8,8) in the right half.
            gc.DrawBitmap(c.bitmap, 5, 5, 10, 10);
            // The opaque silhouette leaves a white pen and brush selected.
            if (c.effect && !c.bitmap.GetMask() && !c.bitmap.HasAlpha()) {
                // No pen or brush is set here on purpose: the rectangle gets whatever DrawBitmap
                // left selected, and the probe at (23,23) expects that to be white.
                gc.getContext().DrawRectangle(20, 20, 6, 6);
            }
        });
        const auto within = [](const std::string& got, const std::string& want) {
            // Blending with alpha 128 may round one step either way, so only that grey has some
            // play; other values must match exactly.
            return got == want ||
                   (want == "128,128,128" && (got == "127,127,127" || got == "129,129,129"));
        };
        EXPECT_PRED2(within, rgbAt(drawn, 7, 7), c.left);
        EXPECT_PRED2(within, rgbAt(drawn, 13, 13), c.right);
        EXPECT_EQ(rgbAt(drawn, 4, 4), c.corner);
        EXPECT_EQ(rgbAt(drawn, 16, 16), "0,0,0");
        // A white corner occurs only in the row for the opaque picture in effect mode, the same
        // one for which the extra rectangle was drawn.
        if (c.effect && c.corner == "255,255,255") {
            EXPECT_EQ(rgbAt(drawn, 23, 23), "255,255,255");
        }
    }
}

TEST(EffectGraphicsContext, MadeOverAnEffectDCItTakesItsMode) {
    wxBitmap bitmap = blackPicture(10, 10);
    wxMemoryDC memory(bitmap);
    {
        wxGCDC plain(memory);
        const vanto::P<TEffectGraphicsContext> context = createEffectGraphicsContext(plain);
        ASSERT_NE(context, nullptr);
        EXPECT_FALSE(context->getEffect());
        EXPECT_EQ(context->getDC(), &plain);
    }
    // Both values are tried, so a context that merely started with a fixed mode would fail one of
    // the rounds.
    for (const bool effect : {true, false}) {
        TEffectDC<wxGCDC> dc(memory);
        dc.setEffect(effect);
        const vanto::P<TEffectGraphicsContext> context = createEffectGraphicsContext(dc);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->getEffect(), effect);
        // The context wraps the graphics context that the DC already has instead of making a
        // second one, so both draw to the same place.
        EXPECT_EQ(&context->getContext(), dc.getTarget().GetGraphicsContext());
    }
    // A plain memory DC has no graphics context behind it.
    TEffectDC<wxMemoryDC> withoutContext(bitmap);
    // The answer is null and not an error, so callers have to check it before use, as
    // drawThroughContext does.
    EXPECT_EQ(createEffectGraphicsContext(withoutContext), nullptr);
}

TEST(GraphicsQuality, SettingsHoldForTheScopeOnly) {
    wxBitmap bitmap = blackPicture(10, 10);
    wxMemoryDC memory(bitmap);
    wxGCDC dc(memory);
    const vanto::P<TEffectGraphicsContext> context = createEffectGraphicsContext(dc);
    ASSERT_NE(context, nullptr);
    wxGraphicsContext& wx = context->getContext();
    // Differs from the mode set inside the scope, so its return afterwards can be seen.
    context->setInterpolationMode(EInterpolationMode::LowQuality);
    ASSERT_TRUE(isTextAntialiased(wx));
    {
        // The scope saves one state, seen as a count of 1 below, and its destructor restores it;
        // the count is then back at 0.
        CGraphicsQualityScope quality(*context);
        quality.setSmoothingMode(ESmoothingMode::HighSpeed);
        quality.setTextAntialiasing(false);
        quality.setInterpolationMode(EInterpolationMode::NearestNeighbor);
        // HighSpeed smoothing means no anti-aliasing at all on the wrapped context.
        EXPECT_EQ(wx.GetAntialiasMode(), wxANTIALIAS_NONE);
        EXPECT_FALSE(isTextAntialiased(wx));
        EXPECT_EQ(context->getInterpolationMode(), EInterpolationMode::NearestNeighbor);
        EXPECT_EQ(quality.getFailedCalls(), 0);
        EXPECT_EQ(context->getSavedStateCount(), 1);
    }
    EXPECT_EQ(context->getSavedStateCount(), 0);
    EXPECT_TRUE(isTextAntialiased(wx));
    EXPECT_EQ(context->getInterpolationMode(), EInterpolationMode::LowQuality);
    EXPECT_EQ(wx.GetAntialiasMode(), wxANTIALIAS_DEFAULT);
}

// Notes the interpolation and smoothing in force whenever a piece is drawn.
class CQualityRecordingPainter : public CImagePainterContext {
public:
    using CImagePainterContext::CImagePainterContext;
    void drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                        const std::optional<wxRect>& part, bool useMask) override {
        // Noted before the base class draws and while the painter's own settings are in force; by
        // the time the outer call returns they have been restored. Both lists grow together, so
        // one index fits both.
        modes.push_back(getTarget()->getInterpolationMode());
        smoothing.push_back(getTarget()->getContext().GetAntialiasMode());
        CImagePainterContext::drawBitmapPart(destination, bitmap, part, useMask);
    }
    std::vector<EInterpolationMode> modes;
    std::vector<wxAntialiasMode> smoothing;
};

TEST(ImagePainterContext, WholePicturesBicubicPiecesAndTilesNearest) {
    struct Case {
        const char* name;
        double margin;  // -1: tiled
        EInterpolationMode expected;
    };
    // 0.0009 lies just under the limit and still draws the whole picture bicubic, while a margin
    // of 4 cuts the 16-pixel picture into pieces.
    const Case cases[] = {
        {"zero margins: bicubic", 0.0, EInterpolationMode::Bicubic},
        {"margins below 0.001 count as zero", 0.0009, EInterpolationMode::Bicubic},
        {"nine-patch: nearest neighbour", 4.0, EInterpolationMode::NearestNeighbor},
        {"tiles: nearest neighbour", -1.0, EInterpolationMode::NearestNeighbor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap bitmap = blackPicture(60, 40);
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        const vanto::P<TEffectGraphicsContext> context = createEffectGraphicsContext(dc);
        ASSERT_NE(context, nullptr);
        // LowQuality is expected in no row, so a recorded mode must come from the painter, and
        // finding LowQuality again at the end proves it was restored.
        context->setInterpolationMode(EInterpolationMode::LowQuality);
        CQualityRecordingPainter painter(context.get());
        const wxBitmap picture = blackPicture(16, 16);
        if (c.margin < 0) {
            painter.drawTiledRect(CRealRect(0, 0, 40, 20), picture);
        } else {
            painter.drawScaledRect(CRealRect(0, 0, 50, 30), picture,
                                   CRealMargins(c.margin, c.margin, c.margin, c.margin));
        }
        // Without a recorded piece the loop below would check nothing and pass. It also shows that
        // whole pictures, nine-patches and tiles all go through drawBitmapPart.
        ASSERT_FALSE(painter.modes.empty());
        for (std::size_t i = 0; i < painter.modes.size(); ++i) {
            EXPECT_EQ(painter.modes[i], c.expected);
            EXPECT_EQ(painter.smoothing[i], wxANTIALIAS_NONE);
        }
        // The painter has to give back each state it saves; one left over would show here.
        EXPECT_EQ(context->getSavedStateCount(), 0);
        EXPECT_EQ(context->getInterpolationMode(), EInterpolationMode::LowQuality);
        EXPECT_EQ(context->getContext().GetAntialiasMode(), wxANTIALIAS_DEFAULT);
    }
}

TEST(ImagePainterContext, PiecesDrawAtTheirPositionStretchedIntoTheDestination) {
    // A 32 x 16 picture: its left half red, its right half green.
    wxImage picture(32, 16);
    picture.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    picture.SetRGB(wxRect(16, 0, 16, 16), 0, 255, 0);
    const wxBitmap bitmap(picture);
    const wxImage whole = drawThroughContext(80, 60, false, [&](TEffectGraphicsContext& gc) {
        CImagePainterContext painter(&gc);
        painter.drawBitmap(wxPoint(10, 20), bitmap, std::nullopt, false);
    });
    EXPECT_EQ(rgbAt(whole, 10, 20), "255,0,0");
    // Placed at (10,20), the 32 x 16 picture ends at column 41 and row 35; this is its last pixel,
    // and column 42 is already outside.
    EXPECT_EQ(rgbAt(whole, 41, 35), "0,255,0");
    EXPECT_EQ(rgbAt(whole, 42, 35), "0,0,0");
    EXPECT_EQ(rgbAt(whole, 9, 19), "0,0,0");

    // A 16 x 8 part (of the green half) at (10, 20), then the red half stretched to 40 x 20.
    const wxImage parts = drawThroughContext(80, 60, false, [&](TEffectGraphicsContext& gc) {
        // Nearest neighbour keeps colours pure when stretching; blending could tint the outermost
        // pixels that are probed below.
        gc.setInterpolationMode(EInterpolationMode::NearestNeighbor);
        CImagePainterContext painter(&gc);
        // The part is drawn at its own size of 16 x 8 and covers columns 10 to 25 and rows 20 to
        // 27.
        painter.drawBitmap(wxPoint(10, 20), bitmap, wxRect(16, 0, 16, 8), false);
        // Here the destination sets the size: 16 x 16 is stretched to 40 x 20, columns 30 to 69
        // and rows 35 to 54.
        painter.drawBitmapPart(wxRect(30, 35, 40, 20), bitmap, wxRect(0, 0, 16, 16), false);
    });
    EXPECT_EQ(rgbAt(parts, 10, 20), "0,255,0");
    EXPECT_EQ(rgbAt(parts, 25, 27), "0,255,0");
    EXPECT_EQ(rgbAt(parts, 10, 28), "0,0,0");
    EXPECT_EQ(rgbAt(parts, 26, 20), "0,0,0");
    EXPECT_EQ(rgbAt(parts, 30, 35), "255,0,0");
    EXPECT_EQ(rgbAt(parts, 69, 54), "255,0,0");
    EXPECT_EQ(rgbAt(parts, 70, 54), "0,0,0");

    // Without a target nothing is drawn and nothing fails.
    CImagePainterContext none(nullptr);
    none.drawScaledRect(CRealRect(0, 0, 10, 10), bitmap, CRealMargins(2, 2, 2, 2));
    none.drawTiledRect(CRealRect(0, 0, 10, 10), bitmap);
}

}  // namespace
}  // namespace graphics

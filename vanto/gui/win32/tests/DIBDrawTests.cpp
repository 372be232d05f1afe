/*
 * Draws on small off-screen CDIBDraw surfaces and reads the bytes back to pin down blending,
 * clipping, text, image and icon output. The surfaces carry state that later calls depend on:
 * colour, font, opacity and its factor, origin and a stack of clip rectangles. So a test sets that
 * state first, then draws, then compares pixels with computed values, with a snapshot, or with a
 * second surface drawn another way. A surface belongs to one test or one loop pass. White
 * backgrounds make ink show as a drop in the blue byte, the channel many of the checks look at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/tests/SurfacePixels.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/Icon.h"

namespace vanto::gui::win32 {
namespace {

// Red sits in the lowest byte of a CColor, whereas pixels are read back as blue, green, red,
// alpha. So kRed appears in a surface as {0, 0, 255, 255}, and 0x204080 as {32, 64, 128, 255}.
constexpr CColor kWhite = 0xFFFFFF;
constexpr CColor kRed = 0x0000FF;
constexpr CColor kBlack = 0x000000;

// A new factory is made per call, so two calls need not return the same font object. Tests that
// compare fonts by address, or need two surfaces to draw with one font, keep the result in a
// variable.
P<IFont> testFont(std::int32_t size = 20) {
    return newObject<CFontFactory>()->createFont(String(testing::kTestFontFamily), size, 0, 1, 0,
                                                 0);
}

TEST(DIBDrawTest, NewSurfaceIsOpaqueBlack) {
    const P<CDIBDraw> surface = newDIBDraw({7, 5});
    EXPECT_TRUE(surface->getRGBAImage()->isOpaque());
    for (std::int32_t y = 0; y < 5; ++y) {
        for (std::int32_t x = 0; x < 7; ++x) {
            // The alpha of 255 matters as much as the black: memory that was merely zeroed would
            // be transparent and fail here.
            EXPECT_EQ(pixelAt(*surface, x, y), (Bgra{0, 0, 0, 255}));
        }
    }
}

TEST(DIBDrawTest, RefusesANegativeSize) {
    EXPECT_THROW(newDIBDraw({-1, 4}), CError);
}

TEST(DIBDrawTest, NothingIsDrawnAtOpacityZero) {
    // Two by two pixels at four bytes each gives the 16 bytes passed in.
    const P<vanto::win32::CIcon> icon =
        newObject<vanto::win32::CIcon>(2, 2, std::vector<std::uint8_t>(16, 255));
    const P<CRGBAImage> image = makeImage({4, 4}, [](auto, auto) { return Bgra{0, 0, 255, 255}; });
    // Some of these lambdas hold the image and icon by reference, so both must be declared before
    // the list and outlive it. The name is printed on failure, since the loop would otherwise not
    // tell which operation left a mark.
    const std::vector<std::pair<std::string, std::function<void(CDIBDraw&)>>> operations = {
        {"setPixel",
         [](CDIBDraw& s) {
             s.setPixel({3, 3});
         }},
        {"drawLine",
         [](CDIBDraw& s) {
             s.drawLine({0, 0}, {9, 9});
         }},
        {"drawRect",
         [](CDIBDraw& s) {
             s.drawRect({1, 1, 8, 8});
         }},
        {"fillRect",
         [](CDIBDraw& s) {
             s.fillRect({1, 1, 8, 8});
         }},
        {"drawEllipse",
         [](CDIBDraw& s) {
             s.drawEllipse({1, 1, 8, 8}, 2);
         }},
        {"fillEllipse",
         [](CDIBDraw& s) {
             s.fillEllipse({1, 1, 8, 8});
         }},
        {"drawText",
         [](CDIBDraw& s) {
             s.drawText({0, 0}, String("Ab"));
         }},
        {"drawImage",
         [&](CDIBDraw& s) {
             s.drawImage({1, 1}, *image, nullptr, false);
         }},
        {"drawImageScaled",
         [&](CDIBDraw& s) {
             s.drawImageScaled({0, 0, 8, 8}, *image, nullptr, false);
         }},
        {"drawIcon",
         [&](CDIBDraw& s) {
             s.drawIcon({2, 2}, *icon);
         }},
    };
    for (const auto& [name, draw] : operations) {
        const P<CDIBDraw> surface = filledSurface({10, 10}, kWhite);
        const std::vector<std::uint8_t> before = allPixels(*surface);
        // Red differs from the white background in blue and green, so a stroke, fill or glyph that
        // got through would alter the snapshot.
        surface->setTextColor(kRed);
        surface->setOpacity(0.0);
        draw(*surface);
        EXPECT_EQ(allPixels(*surface), before) << name;
    }
}

// The alpha is trunc(opacity × factor × 255): 0.999 gives 254.745 and so 254, and 0.5 × 0.5 gives
// 63.75 and so 63. Opacity is clamped to 0..1 when set, so 2.0 reads back as 1.0 and -3.0 as 0.0.
// A factor of -1 brings the alpha to 0 but leaves the reported opacity at 1.0, because the two
// values are kept apart.
TEST(DIBDrawTest, OpacityIsClampedAndTruncatedToAnAlpha) {
    const P<CDIBDraw> surface = newDIBDraw({2, 2});
    struct Case {
        double opacity;
        double factor;
        double expectedOpacity;
        std::int32_t expectedAlpha;
    };
    for (const Case& c :
         {Case{2.0, 1.0, 1.0, 255}, Case{0.999, 1.0, 0.999, 254}, Case{0.5, 1.0, 0.5, 127},
          Case{1.0, -1.0, 1.0, 0}, Case{-3.0, 1.0, 0.0, 0}, Case{0.5, 0.5, 0.5, 63}}) {
        // The surface is shared by the cases and multiplyOpacity changes the factor already there,
        // so without this reset one case would scale the next.
        surface->setOpacityFactor(1.0);
        surface->setOpacity(c.opacity);
        surface->multiplyOpacity(c.factor);
        EXPECT_EQ(surface->getOpacity(), c.expectedOpacity) << c.opacity << " × " << c.factor;
        EXPECT_EQ(surface->getAlpha(), c.expectedAlpha) << c.opacity << " × " << c.factor;
    }
}

TEST(DIBDrawTest, FillsBlendAtTheirOpacity) {
    struct Case {
        double opacity;
        CColor colour;
        Bgra expected;
    };
    // Full opacity draws through cairo and repairs the alpha; below it each channel is
    // trunc(colour × o + pixel × (1 − o)); 0.999 is already below full opacity.
    for (const Case& c :
         {Case{1.0, kRed, {0, 0, 255, 255}}, Case{0.5, kRed, {127, 127, 255, 255}},
          Case{0.999, 0x204080, {32, 64, 128, 255}}, Case{0.25, 0x000000, {191, 191, 191, 255}}}) {
        // White makes the background's share visible. Red at 0.5 leaves 255 × 0.5 = 127.5, cut to
        // 127, in blue and green, while red stays 255. Black at 0.25 leaves 255 × 0.75 = 191.25,
        // cut to 191.
        const P<CDIBDraw> surface = filledSurface({6, 6}, kWhite);
        surface->setTextColor(c.colour);
        surface->setOpacity(c.opacity);
        surface->fillRect({1, 1, 4, 4});
        EXPECT_EQ(describe(pixelAt(*surface, 2, 2)), describe(c.expected)) << c.opacity;
        // The fill covers columns and rows 1 to 4, so (0,0) and (5,5) are the diagonal neighbours
        // just outside its corners. They catch a rectangle grown by one pixel on either side.
        EXPECT_EQ(describe(pixelAt(*surface, 0, 0)), describe({255, 255, 255, 255}));
        EXPECT_EQ(describe(pixelAt(*surface, 5, 5)), describe({255, 255, 255, 255}));
    }
}

// At half opacity a pixel painted twice gives itself away: white goes to 127 after one pass, but
// to 63 after two. Corners shared by two edges of a frame are where that could happen.
TEST(DIBDrawTest, FramesAndLinesCoverEachPixelOnce) {
    for (const double opacity : {1.0, 0.5}) {
        const P<CDIBDraw> surface = filledSurface({8, 8}, kWhite);
        surface->setTextColor(kBlack);
        surface->setOpacity(opacity);
        surface->drawRect({1, 1, 5, 2});  // two rows: no sides
        // Start and end are the same point, and exactly that one pixel must be painted, so the end
        // point of a line is included.
        surface->drawLine({3, 5}, {3, 5});
        const std::uint8_t ink = opacity == 1.0 ? 0 : 127;
        for (std::int32_t y = 0; y < 8; ++y) {
            for (std::int32_t x = 0; x < 8; ++x) {
                // The rectangle is left, top, width, height: {1, 1, 5, 2} covers columns 1 to 5
                // and rows 1 to 2. With only a top and a bottom row, the frame is a solid block.
                const bool inFrame = y >= 1 && y <= 2 && x >= 1 && x <= 5;
                const bool isPoint = x == 3 && y == 5;
                const std::uint8_t want = inFrame || isPoint ? ink : 255;
                EXPECT_EQ(pixelAt(*surface, x, y)[0], want) << x << "," << y << " at " << opacity;
            }
        }
    }
}

// Full and partial opacity must pick the same pixels for a slanted line, whichever way it runs.
// The two lines stay in rows 1 to 4 and 6 to 10, and the frame on the outermost pixels, so no
// shape overlaps another and one blend to 127 is the right value throughout.
TEST(DIBDrawTest, LinesAndFramesKeepTheirGeometryAtEveryOpacity) {
    const auto draw = [](double opacity) {
        P<CDIBDraw> surface = filledSurface({12, 12}, kWhite);
        surface->setTextColor(kBlack);
        surface->setOpacity(opacity);
        surface->drawLine({1, 1}, {10, 4});
        surface->drawLine({10, 10}, {2, 6});
        surface->drawRect({0, 0, 12, 12});
        return surface;
    };
    const P<CDIBDraw> opaque = draw(1.0);
    const P<CDIBDraw> translucent = draw(0.5);
    for (std::int32_t y = 0; y < 12; ++y) {
        for (std::int32_t x = 0; x < 12; ++x) {
            // Only pure black counts as drawn. A smoothed, grey edge pixel on the opaque surface
            // would be taken as untouched and then fail, because the translucent one is expected
            // to be white there.
            const bool drawn = pixelAt(*opaque, x, y)[0] == 0;
            EXPECT_EQ(pixelAt(*translucent, x, y)[0], drawn ? 127 : 255) << x << "," << y;
        }
    }
}

TEST(DIBDrawTest, TranslucentPixelsOutsideTheSurfaceOrClipChangeNothing) {
    const P<CDIBDraw> surface = filledSurface({4, 4}, kWhite);
    const std::vector<std::uint8_t> before = allPixels(*surface);
    surface->setTextColor(kRed);
    surface->setOpacity(0.5);
    surface->setPixel({-1, 0});
    surface->setPixel({4, 1});
    surface->setPixel({0, 9});
    // Leaves columns and rows 0 to 1 open. The pixel at (3,3) is on the surface but outside this
    // clip, and the fill below begins at column 2, right at its edge, and runs past the surface.
    surface->pushClipRect({0, 0, 2, 2});
    surface->setPixel({3, 3});
    surface->fillRect({2, 0, 5, 5});
    EXPECT_EQ(allPixels(*surface), before);
    // Shows that the earlier calls left no mark because of where they fell: the same state does
    // blend inside the clip.
    surface->setPixel({1, 1});
    EXPECT_EQ(pixelAt(*surface, 1, 1), (Bgra{127, 127, 255, 255}));
}

// Entry 0 is the whole surface and can be neither popped nor replaced. Entries are held in device
// coordinates, while getClipRect reports the top one relative to the current origin.
TEST(DIBDrawTest, ClipStackKeepsItsFirstEntry) {
    const P<CDIBDraw> surface = newDIBDraw({20, 10});
    surface->popClipRect();
    EXPECT_EQ(surface->getClipRect(), (CRect{0, 0, 20, 10}));
    surface->setClipRect({2, 2, 5, 5});  // only entry 0: pushes
    EXPECT_EQ(surface->getClipStack().size(), 2u);
    surface->setClipRect({4, 0, 30, 30});  // replaces, inside the entry below
    // The bounds are those of entry 0, {0, 0, 20, 10}, not of the replaced {2, 2, 5, 5}: columns 4
    // to 19 are left of the requested 4 to 33.
    EXPECT_EQ(surface->getClipRect(), (CRect{4, 0, 16, 10}));
    surface->translateOrigin({3, 1});
    // Moving the origin does not move the clip on the device, so the reported corner shifts the
    // other way: 4 - 3 = 1 and 0 - 1 = -1.
    EXPECT_EQ(surface->getClipRect(), (CRect{1, -1, 16, 10}));
    surface->pushClipRect({0, 0, 2, 2});
    // The pushed rectangle is relative to the origin, so it starts at (3,1) on the device and
    // covers columns 3 and 4. The entry below starts at column 4, which leaves one column.
    EXPECT_EQ(surface->getDeviceClipRect(), (CRect{4, 1, 1, 2}));
    surface->popClipRect();
    surface->popClipRect();
    // Two pops already brought the three entries down to one; this third one must do nothing.
    surface->popClipRect();
    EXPECT_EQ(surface->getClipStack().size(), 1u);
}

TEST(DIBDrawTest, RestoreStateBringsBackEverything) {
    const P<CDIBDraw> surface = newDIBDraw({30, 30});
    const P<IFont> first = testFont(20);
    surface->setFont(first.get());
    surface->setTextColor(0x123456);
    surface->setOpacity(0.75);
    surface->multiplyOpacity(0.5);
    surface->translateOrigin({2, 3});
    surface->pushClipRect({0, 0, 10, 10});
    const P<IDrawState> state = surface->saveState();
    // The clips are copied by value here, so the later pushes cannot change what the restored
    // stack is compared with.
    const std::vector<CRect> clips = surface->getClipStack();

    surface->setFont(testFont(30).get());
    surface->setTextColor(0xFFFFFF);
    surface->setOpacity(0.1);
    surface->multiplyOpacity(0.0);  // a factor of 0 cannot be divided back out
    surface->translateOrigin({-7, 5});
    surface->pushClipRect({1, 1, 2, 2});
    surface->pushClipRect({1, 1, 1, 1});
    surface->restoreState(state.get());

    EXPECT_EQ(surface->getTextColor(), CColor(0x123456));
    EXPECT_EQ(surface->getOpacity(), 0.75);
    EXPECT_EQ(surface->getOpacityFactor(), 0.5);
    // 0.75 × 0.5 × 255 = 95.625, cut to 95. It shows that the alpha follows the restored opacity
    // and factor and is not left at the 0 set in between.
    EXPECT_EQ(surface->getAlpha(), 95);
    // The identical font object has to come back, not an equal one.
    EXPECT_EQ(surface->getFont().get(), first.get());
    EXPECT_EQ(surface->getOrigin(), (CPoint{2, 3}));
    EXPECT_EQ(surface->getClipStack(), clips);
    EXPECT_EQ(surface->getDeviceClipRect(), clips.back());
}

TEST(DIBDrawTest, ForeignFontsStatesAndIconsAreRefused) {
    class CForeignState : public CObject, public IDrawState {};
    class CForeignIcon : public CObject, public IIcon {
    public:
        std::pair<std::int32_t, std::int32_t> getSize() const override { return {2, 2}; }
    };
    class CForeignFont : public CObject, public IFont {
    public:
        String getName() const override { return String("Foreign"); }
        std::int32_t getStyle() const override { return 0; }
        std::int32_t getAntialiasing() const override { return -1; }
        std::int32_t getSize() const override { return 20; }
        std::int32_t getAscent() const override { return 10; }
        std::int32_t getDescent() const override { return 3; }
        std::int32_t getExternalLeading() const override { return 0; }
        P<IFont> deriveFont(std::int32_t, std::int32_t, std::int32_t, std::int32_t) const override {
            return nullptr;
        }
    };
    const P<CDIBDraw> surface = newDIBDraw({4, 4});
    const P<IFont> before = surface->getFont();
    EXPECT_THROW(surface->restoreState(newObject<CForeignState>().get()), CCastError);
    EXPECT_THROW(surface->drawIcon({0, 0}, *newObject<CForeignIcon>()), CCastError);
    EXPECT_THROW(surface->setFont(newObject<CForeignFont>().get()), CCastError);
    // The refused setFont must fail before it replaces anything, so the surface still has the font
    // it started with.
    EXPECT_EQ(surface->getFont().get(), before.get());
}

TEST(DIBDrawTest, OpaqueImagesCopyExactlyAndClipAtTheRightOffset) {
    const P<CRGBAImage> image = makeImage({6, 4}, [](std::int32_t x, std::int32_t y) {
        return Bgra{static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(20 * y), 7, 255};
    });
    const P<CDIBDraw> surface = filledSurface({10, 10}, kWhite);
    surface->pushClipRect({3, 2, 10, 10});
    // Source corner and target point are both (1,1), so image pixel (x,y) lands on surface pixel
    // (x,y) and the expected colour can be computed from surface coordinates. If clipping moved
    // the target without moving the source, (3,2) would show blue 10 in place of 30.
    const CRect source{1, 1, 5, 3};
    surface->drawImage({1, 1}, *image, &source, false);
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 10; ++x) {
            // The image part covers columns 1 to 5 and rows 1 to 3; the clip cuts away what lies
            // before column 3 and row 2.
            const bool visible = x >= 3 && y >= 2 && x < 6 && y < 4;
            const Bgra want = visible ? Bgra{static_cast<std::uint8_t>(10 * x),
                                             static_cast<std::uint8_t>(20 * y), 7, 255}
                                      : Bgra{255, 255, 255, 255};
            EXPECT_EQ(describe(pixelAt(*surface, x, y)), describe(want)) << x << "," << y;
        }
    }
}

// Sampling must be laid out from the full destination rectangle, not from the clipped part.
// Otherwise repainting a small area of a window would shift the image against its surroundings.
// The height goes from 5 to 13, a factor of 2.6, so a wrong starting point does not cancel out,
// and alphas from 100 to 220 bring blending into it.
TEST(DIBDrawTest, ScaledImagesWriteTheSamePixelsWhenClipped) {
    const P<CRGBAImage> image = makeImage({5, 5}, [](std::int32_t x, std::int32_t y) {
        return Bgra{static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(50 * y), 99,
                    static_cast<std::uint8_t>(100 + 30 * x)};
    });
    const P<CDIBDraw> whole = filledSurface({20, 20}, kWhite);
    whole->drawImageScaled({2, 3, 15, 13}, *image, nullptr, false);
    const P<CDIBDraw> clipped = filledSurface({20, 20}, kWhite);
    clipped->pushClipRect({6, 7, 5, 6});
    clipped->drawImageScaled({2, 3, 15, 13}, *image, nullptr, false);
    for (std::int32_t y = 0; y < 20; ++y) {
        for (std::int32_t x = 0; x < 20; ++x) {
            const bool visible = x >= 6 && y >= 7 && x < 11 && y < 13;
            EXPECT_EQ(describe(pixelAt(*clipped, x, y)),
                      describe(visible ? pixelAt(*whole, x, y) : Bgra{255, 255, 255, 255}))
                << x << "," << y;
        }
    }
    // A destination of the source's own size is drawImage.
    const P<CDIBDraw> scaled = filledSurface({8, 8}, kWhite);
    scaled->drawImageScaled({1, 2, 5, 5}, *image, nullptr, false);
    const P<CDIBDraw> plain = filledSurface({8, 8}, kWhite);
    plain->drawImage({1, 2}, *image, nullptr, false);
    EXPECT_EQ(allPixels(*scaled), allPixels(*plain));
}

// The opaque drawing serves as a coverage map for the translucent one: black means a glyph covers
// the pixel fully, white means not at all. Grey edge pixels are checked for alpha only, as their
// half-strength value depends on rounding.
TEST(DIBDrawTest, TranslucentTextBlendsGlyphsAndLeavesTheRestAlone) {
    const P<IFont> font = testFont(24);
    const auto draw = [&](double opacity) {
        P<CDIBDraw> surface = filledSurface({80, 30}, kWhite);
        surface->setFont(font.get());
        surface->setTextColor(kBlack);
        surface->setOpacity(opacity);
        surface->drawText({2, 2}, String("Hilt"));
        return surface;
    };
    const P<CDIBDraw> opaque = draw(1.0);
    const P<CDIBDraw> translucent = draw(0.5);
    std::int32_t fullyCovered = 0;
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 80; ++x) {
            const Bgra ink = pixelAt(*opaque, x, y);
            const Bgra half = pixelAt(*translucent, x, y);
            EXPECT_EQ(half[3], 255);
            if (ink[0] == 0) {
                ++fullyCovered;
                EXPECT_NEAR(half[0], 128, 1) << x << "," << y;
            } else if (ink[0] == 255) {
                EXPECT_EQ(half[0], 255) << x << "," << y;
            }
        }
    }
    // Guards against a pass with nothing drawn, in which case the full-coverage branch would never
    // have run.
    EXPECT_GT(fullyCovered, 20);
}

TEST(DIBDrawTest, EllipsizeTextShortensWithAnEllipsis) {
    const P<CDIBDraw> surface = newDIBDraw({4, 4});
    surface->setFont(testFont().get());
    const String text("Dictionary");
    EXPECT_EQ(surface->ellipsizeText(text, 1000).toStdString(), "Dictionary");
    // One pixel less than the text needs is the mildest case that has to shorten it.
    const String shortened = surface->ellipsizeText(text, surface->getTextWidth(text) - 1);
    EXPECT_LT(surface->getTextWidth(shortened), surface->getTextWidth(text));
    EXPECT_EQ(shortened.toStdU16String().back(), u'\u2026');
    // With no room for an ellipsis the first letter is still returned, not an empty string.
    EXPECT_EQ(surface->ellipsizeText(text, 2).toStdString(), "D");
}

// Centring uses the same formula when the text is wider than its rectangle; the offset just turns
// negative, and the text runs out on both sides without being cut at the rectangle.
TEST(DIBDrawTest, AlignedTextStartsLeftOfANarrowRectangle) {
    const P<IFont> font = testFont();
    const P<CDIBDraw> aligned = filledSurface({120, 40}, kWhite);
    aligned->setFont(font.get());
    aligned->setTextColor(kBlack);
    const String text("Wide words");
    const CSize extent = aligned->getTextExtent(text);
    aligned->drawTextAligned({50, 5, 20, extent.height}, text, 0.5, 0.0, false);
    const P<CDIBDraw> placed = filledSurface({120, 40}, kWhite);
    placed->setFont(font.get());
    placed->setTextColor(kBlack);
    // The cast cuts towards zero: a width of 91, for example, gives (20 - 91) × 0.5 = -35.5, so
    // -35, and the text starts at 15.
    placed->drawText({50 + static_cast<std::int32_t>((20 - extent.width) * 0.5), 5}, text);
    EXPECT_EQ(allPixels(*aligned), allPixels(*placed));
}

TEST(DIBDrawTest, TextBlocksWrapThroughTheTextTools) {
    const P<CDIBDraw> surface = filledSurface({200, 100}, kWhite);
    surface->setFont(testFont().get());
    std::int32_t lines = 0;
    const String text("one two three four five six");
    const CSize block = surface->measureTextBlock(text, 80, &lines, nullptr, 1.0);
    EXPECT_GT(lines, 1);
    EXPECT_LE(block.width, 80);
    // With a line spacing of 1.0 the block is exactly its line count times the height of one line.
    EXPECT_EQ(block.height, lines * surface->getTextExtent(String("x")).height);
    surface->setTextColor(kBlack);
    surface->setOpacity(0.5);
    surface->drawTextBlock({0, 0, 80, 100}, text, 0.0, 0.0, true, nullptr, 1.0);
    std::int32_t inked = 0;
    for (std::int32_t y = 0; y < 100; ++y) {
        for (std::int32_t x = 0; x < 200; ++x) {
            const Bgra p = pixelAt(*surface, x, y);
            inked += p[0] < 255 ? 1 : 0;
            // Wrapping has to keep ink within the 80 pixel block, although the surface goes on to
            // 200.
            if (x >= 80) {
                EXPECT_EQ(p[0], 255) << "outside the block at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 50);
}

TEST(DIBDrawTest, IconBitmapsAreTransparentOutsideTheShape) {
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 0);
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            // Squared distance below 36 means strictly inside radius 6 around (8,8): (13,11) at 34
            // belongs to the disc, (14,8) at exactly 36 does not. Bytes outside stay zero, alpha
            // included.
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 36) {
                std::uint8_t* p = pixels.data() + (y * 16 + x) * 4;
                p[0] = 200;
                p[1] = 100;
                p[2] = 50;
                p[3] = 255;
            }
        }
    }
    const P<vanto::win32::CIcon> icon = newObject<vanto::win32::CIcon>(16, 16, pixels);
    const P<CWin32Bitmap> bitmap = createWin32Bitmap(*icon);
    const SBitmapHandle& handle = bitmap->getHandle();
    // The sizes are asserted, not just expected, because the comparison below reads 1024 bytes
    // through a raw pointer and must not run on a smaller bitmap.
    ASSERT_EQ(handle.width, 16);
    ASSERT_EQ(handle.height, 16);
    // Rows must follow each other without padding, 64 bytes apart, and the colour bytes must come
    // through unchanged.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), handle.pixels));
    // The size is available from the handle above; asking the bitmap itself throws.
    EXPECT_THROW(bitmap->getSize(), CException);
}

}  // namespace
}  // namespace vanto::gui::win32

// The effect DC's rules (silhouette, grey, fixed pen and brush, font caching), its bitmaps in
// effect mode, text along a circle and the colour operations, on real memory DCs.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/CircleTextOrder.h"
#include "graphics/EffectColours.h"
#include "graphics/EffectDC.h"
#include "graphics/tests/EffectTestPictures.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace graphics {
namespace {

constexpr double kPi = 3.141592653589793;

// Black to start with and without alpha, so that anything drawn can be read back as a brighter
// pixel.
wxBitmap blackBitmap(int width, int height) {
    wxImage image(width, height, true);  // black
    return wxBitmap(image, 24);
}

// Converts the whole bitmap on each call. The tests end the DC or deselect the bitmap first, so
// that the drawing is complete and the bitmap free to be read.
int redAt(const wxBitmap& bitmap, int x, int y) {
    return bitmap.ConvertToImage().GetRed(x, y);
}

// How many pixels of the bitmap's rectangle are brighter than 128.
int brightPixels(const wxBitmap& bitmap, const wxRect& rect) {
    const wxImage image = bitmap.ConvertToImage();
    int count = 0;
    for (int y = rect.y; y < rect.GetBottom() + 1; ++y) {
        for (int x = rect.x; x < rect.GetRight() + 1; ++x) {
            count += image.GetRed(x, y) > 128 ? 1 : 0;
        }
    }
    return count;
}

// A named face keeps glyph sizes from following the system's default font.
wxFont testFont(int points = 12) {
    return wxFont(wxFontInfo(points).FaceName(vanto::gui::win32::testing::kTestFontFamily));
}

enum class EMode { Plain, Effect, Grey };

// Sets both switches each time, so at most one of them is on and nothing remains of the mode
// before.
void switchMode(IEffectDC& dc, EMode mode) {
    dc.setEffect(mode == EMode::Effect);
    dc.setGreyscale(mode == EMode::Grey);
}

TEST(EffectDC, PensBrushesAndTextColoursFollowTheMode) {
    struct Case {
        const char* name;
        EMode mode;
        wxColour given;
        wxColour pen;   // pen and brush colour selected
        wxColour text;  // text colour selected
    };
    // The greys are the weighted sums 0.299 × 255 = 76.2 and 0.587 × 255 = 149.7, rounded to 76
    // and 150. In plain mode the pen and brush keep alpha 128, whereas the text colour comes out
    // with alpha 255.
    const Case cases[] = {
        {"plain keeps the colour", EMode::Plain, wxColour(200, 10, 20, 128),
         wxColour(200, 10, 20, 128), wxColour(200, 10, 20, 255)},
        {"effect: white", EMode::Effect, wxColour(200, 10, 20), wxColour(255, 255, 255),
         wxColour(255, 255, 255)},
        {"grey of red", EMode::Grey, wxColour(255, 0, 0), wxColour(76, 76, 76),
         wxColour(76, 76, 76)},
        {"grey of green", EMode::Grey, wxColour(0, 255, 0), wxColour(150, 150, 150),
         wxColour(150, 150, 150)},
        {"grey of white", EMode::Grey, wxColour(255, 255, 255), wxColour(255, 255, 255),
         wxColour(255, 255, 255)},
    };
    wxBitmap bitmap = blackBitmap(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new DC for each case starts without a mode or pen from the last one. It also releases
        // the shared bitmap at the end of the pass, since a bitmap belongs in one memory DC at a
        // time.
        TEffectDC<wxMemoryDC> dc(bitmap);
        switchMode(dc, c.mode);
        // Width, dash and hatch are unusual on purpose: the mode may replace the colour, but the
        // rest of the pen and brush must come through.
        dc.SetPen(wxPen(c.given, 3, wxPENSTYLE_SHORT_DASH));
        dc.SetBrush(wxBrush(c.given, wxBRUSHSTYLE_CROSSDIAG_HATCH));
        dc.SetTextForeground(c.given);
        EXPECT_EQ(dc.GetPen().GetColour(), c.pen);
        EXPECT_EQ(dc.GetPen().GetWidth(), 3);
        EXPECT_EQ(dc.GetPen().GetStyle(), wxPENSTYLE_SHORT_DASH);
        EXPECT_EQ(dc.GetBrush().GetColour(), c.pen);
        EXPECT_EQ(dc.GetBrush().GetStyle(), wxBRUSHSTYLE_CROSSDIAG_HATCH);
        EXPECT_EQ(dc.GetTextForeground(), c.text);
        EXPECT_EQ(dc.getPen().GetColour(), c.pen);
    }
}

TEST(EffectDC, FixedPenAndBrushHoldUntilReleased) {
    wxBitmap bitmap = blackBitmap(8, 8);
    TEffectDC<wxMemoryDC> dc(bitmap);
    const wxPen blue(wxColour(0, 0, 255), 2);
    const wxBrush green(wxColour(0, 255, 0));
    // While a pen or brush is fixed, SetPen and SetBrush have no visible result. Both objects stay
    // in scope until they are released with nullptr below.
    dc.setFixedPen(&blue);
    dc.setFixedBrush(&green);
    EXPECT_TRUE(dc.hasFixedPen());
    EXPECT_TRUE(dc.hasFixedBrush());
    dc.SetPen(*wxRED_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    // The effect mode selects white through the rules: the fixed ones stay too.
    dc.setEffect(true);
    EXPECT_EQ(dc.GetPen().GetColour(), wxColour(0, 0, 255));
    EXPECT_EQ(dc.GetBrush().GetColour(), wxColour(0, 255, 0));
    // The text colour has no fixed counterpart here, so it turns white as usual.
    EXPECT_EQ(dc.GetTextForeground(), wxColour(255, 255, 255));
    // Switched off before the release; otherwise the red pen and brush selected at the end would
    // turn white.
    dc.setEffect(false);

    // Releasing does not select anything by itself. The blue pen stays in the DC until the next
    // SetPen, which then works normally again.
    dc.setFixedPen(nullptr);
    dc.setFixedBrush(nullptr);
    EXPECT_FALSE(dc.hasFixedPen());
    EXPECT_EQ(dc.GetPen().GetColour(), wxColour(0, 0, 255));  // still selected
    dc.SetPen(*wxRED_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    EXPECT_EQ(dc.GetPen().GetColour(), wxColour(255, 0, 0));
    EXPECT_EQ(dc.GetBrush().GetColour(), wxColour(255, 0, 0));
}

TEST(EffectDC, SwitchingTheEffectOnSelectsWhite) {
    wxBitmap bitmap = blackBitmap(8, 8);
    TEffectDC<wxMemoryDC> dc(bitmap);
    dc.SetPen(wxPen(*wxRED, 5));
    // Switching on replaces the selected pen and brush at once, and the width of 5 is lost with
    // the old pen. Code that needs its own width or style in effect mode has to select it after
    // the switch.
    dc.setEffect(true);
    EXPECT_TRUE(dc.getEffect());
    EXPECT_EQ(dc.GetPen().GetColour(), wxColour(255, 255, 255));
    EXPECT_EQ(dc.GetPen().GetWidth(), 1);
    EXPECT_EQ(dc.GetBrush().GetColour(), wxColour(255, 255, 255));
    EXPECT_EQ(dc.GetBrush().GetStyle(), wxBRUSHSTYLE_SOLID);
}

TEST(EffectDC, BitmapsInEffectModeDrawTheirCoverage) {
    // A 10 x 10 picture: the left half opaque red, the right half transparent (mask) or
    // half transparent (alpha).
    const testing::SEffectTestPictures pictures;
    const wxImage& masked = pictures.masked;
    const wxImage& alpha = pictures.alpha;
    const wxImage& opaque = pictures.opaque;

    struct Case {
        const char* name;
        wxBitmap bitmap;
        bool effect;
        int left;   // red level at (4, 4) after drawing at (2, 2) onto black
        int right;  // at (9, 9)
        int outside;
    };
    // Drawn at (2, 2), the picture covers 2 to 11 in both directions. Point (4, 4) is its pixel
    // (2, 2) in the left half, and (9, 9) its pixel (7, 7) in the right half. The opaque picture
    // is blue, so its red level tells the modes apart: 255 as a silhouette, 0 in its own colour.
    const Case cases[] = {
        {"mask: white where opaque", wxBitmap(masked), true, 255, 0, 0},
        {"alpha: its alpha as grey", wxBitmap(alpha, 32), true, 255, 128, 0},
        {"neither: a white rectangle", wxBitmap(opaque), true, 255, 255, 0},
        {"plain mode draws the colours", wxBitmap(masked), false, 255, 0, 0},
        {"plain mode draws opaque blue", wxBitmap(opaque), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap target = blackBitmap(16, 16);
        {
            TEffectDC<wxMemoryDC> dc(target);
            dc.setEffect(c.effect);
            dc.DrawBitmap(c.bitmap, 2, 2, true);
        }
        EXPECT_NEAR(redAt(target, 4, 4), c.left, 2);
        EXPECT_NEAR(redAt(target, 9, 9), c.right, 2);
        // The points (14, 14) and (1, 1) lie just beyond the picture on opposite sides; a
        // silhouette must not spill over its rectangle.
        EXPECT_EQ(redAt(target, 14, 14), c.outside);
        EXPECT_EQ(redAt(target, 1, 1), c.outside);
    }
}

TEST(EffectDC, GradientsAndShapesInEffectModeAreWhite) {
    wxBitmap target = blackBitmap(40, 20);
    {
        TEffectDC<wxMemoryDC> dc(target);
        dc.setEffect(true);
        // The blue end of this gradient has no red in it, so without the effect mode part of the
        // area would not count as bright.
        dc.GradientFillLinear(wxRect(0, 0, 20, 20), *wxRED, *wxBLUE);
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(20, 0, 20, 20);
    }
    // Each half is 20 × 20 = 400 pixels, so 800 means that not one pixel was left dark or
    // coloured.
    EXPECT_EQ(brightPixels(target, wxRect(0, 0, 40, 20)), 800);
}

TEST(EffectDC, NestedEffectDCsContinueTheModes) {
    wxBitmap target = blackBitmap(20, 20);
    TEffectDC<wxMemoryDC> outer(target);
    outer.setEffect(true);
    const wxPen fixed(wxColour(9, 9, 9), 4);
    outer.setFixedPen(&fixed);
    {
        // The inner DC is given the outer one as a plain wxDC and still has to find its effect
        // mode and fixed pen.
        TEffectDC<wxDC&> inner(static_cast<wxDC&>(outer));
        EXPECT_TRUE(inner.getEffect());
        EXPECT_TRUE(inner.hasFixedPen());
        EXPECT_EQ(inner.GetPen().GetWidth(), 4);
        inner.SetBrush(*wxRED_BRUSH);
        // The fixed pen is almost black and 4 wide, so the edges of this square stay dark. The
        // point (5, 5) read later lies further inside, where the brush shows.
        inner.DrawRectangle(0, 0, 10, 10);
        // The lookup goes through both wrappers to the one real DC at the bottom, not to the outer
        // effect DC.
        EXPECT_EQ(&findEffectTargetDC(inner), &outer.getTargetDC());
    }
    {
        // Anti-aliased drawing over the same bitmap keeps the silhouette.
        TEffectDC<wxGCDC> smooth(static_cast<wxDC&>(outer));
        // The graphics context may fail to be created, and nothing can be drawn without it. The
        // end of this scope finishes its drawing before the bitmap is read.
        ASSERT_TRUE(smooth.IsOk());
        EXPECT_TRUE(smooth.getEffect());
        smooth.SetPen(*wxTRANSPARENT_PEN);
        smooth.SetBrush(*wxBLUE_BRUSH);
        smooth.DrawRectangle(10, 10, 10, 10);
    }
    // The outer DC is still alive here, so the bitmap has to be deselected by hand before it is
    // read.
    outer.getTarget().SelectObject(wxNullBitmap);
    EXPECT_EQ(redAt(target, 5, 5), 255);
    EXPECT_EQ(redAt(target, 15, 15), 255);
    EXPECT_EQ(redAt(target, 15, 3), 0);
}

TEST(EffectDC, BlitsReadAndWriteThroughTheTarget) {
    // Red drawn through an effect DC, copied out of it by a plain DC and into another effect DC.
    wxBitmap source = blackBitmap(10, 10);
    wxBitmap copy = blackBitmap(10, 10);
    wxBitmap second = blackBitmap(10, 10);
    {
        TEffectDC<wxMemoryDC> from(source);
        from.SetBrush(*wxRED_BRUSH);
        from.SetPen(*wxTRANSPARENT_PEN);
        from.DrawRectangle(0, 0, 5, 10);
        wxMemoryDC plain(copy);
        // The effect DC is the source of this copy, so the plain DC must get at the pixels of its
        // target. The second copy starts from this result and therefore has to come after it.
        ASSERT_TRUE(plain.Blit(0, 0, 10, 10, &from, 0, 0));
        TEffectDC<wxMemoryDC> into(second);
        ASSERT_TRUE(into.Blit(0, 0, 10, 10, &plain, 0, 0));
    }
    // The source is red for x 0 to 4 and black beyond, so both copies must show that edge between
    // x = 2 and x = 7.
    for (const wxBitmap* bitmap : {&copy, &second}) {
        EXPECT_EQ(redAt(*bitmap, 2, 5), 255);
        EXPECT_EQ(redAt(*bitmap, 7, 5), 0);
    }
}

TEST(EffectDC, FontCachingStillPassesChangedFonts) {
    wxBitmap bitmap = blackBitmap(8, 8);
    TEffectDC<wxMemoryDC> dc(bitmap);
    dc.SetFont(testFont(12));
    dc.setFontCaching(true);
    EXPECT_TRUE(dc.getFontCaching());
    // An equal font in a new object. Whether it is passed on or skipped, size 12 must remain; the
    // change to 20 below must get through.
    dc.SetFont(testFont(12));
    EXPECT_EQ(dc.GetFont().GetPointSize(), 12);
    dc.SetFont(testFont(20));
    EXPECT_EQ(dc.GetFont().GetPointSize(), 20);
}

// The circle text of these tests: centre (100, 100) on a 200 x 200 bitmap, white text.
struct CCircleFixture {
    // Must be declared before the DC: members are initialised in this order, and the DC selects
    // the bitmap. They are destroyed in reverse, so the DC lets go of the bitmap first.
    wxBitmap bitmap = blackBitmap(200, 200);
    TEffectDC<wxMemoryDC> dc{bitmap};
    CCircleFixture() {
        dc.SetFont(testFont(12));
        dc.SetTextForeground(*wxWHITE);
    }
    // Direction 0 runs clockwise and 1 counter-clockwise. The text is drawn as well as measured,
    // and the returned state tells where it ended.
    CCircleTextState layout(const wxString& text, double radius, double angle, int direction) {
        dc.setCircleText(true, direction);
        return dc.layoutCircleText(text, 100, 100, radius, angle, 0.0, 0.0);
    }
    // Ends the drawing: the bitmap is deselected so that it can be read, and the DC has nothing to
    // draw on afterwards.
    wxBitmap picture() {
        dc.getTarget().SelectObject(wxNullBitmap);
        return bitmap;
    }
};

TEST(EffectDC, CircleTextNeedsARadiusOfFifteen) {
    CCircleFixture small;
    // Just under the limit, the layout reports the circle as full and returns the radius as given.
    // A radius of exactly 15 is accepted, as the next fixture shows.
    const CCircleTextState none = small.layout("ABC", 14.9, 0.0, 0);
    EXPECT_TRUE(none.full);
    EXPECT_EQ(none.radius, 14.9);
    EXPECT_EQ(brightPixels(small.picture(), wxRect(0, 0, 200, 200)), 0);

    CCircleFixture fifteen;
    EXPECT_FALSE(fifteen.layout("ABC", 15.0, 0.0, 0).full);
    EXPECT_GT(brightPixels(fifteen.picture(), wxRect(0, 0, 200, 200)), 0);

    // Counter-clockwise text stands one "Q" height inside the radius: a big font on a small
    // circle leaves no ring at all, and nothing is drawn (no step through a zero circumference).
    CCircleFixture inside;
    inside.dc.SetFont(testFont(40));
    const CCircleTextState noRing = inside.layout("ABC", 20.0, 0.0, 1);
    EXPECT_TRUE(noRing.full);
    // Confirms that the font is big enough for this case: with a line height of 20 or more, the
    // inner radius of 20 minus that height is zero or less.
    EXPECT_GE(noRing.lineHeight, 20.0);
    EXPECT_EQ(noRing.angle, 0.0);
    EXPECT_EQ(brightPixels(inside.picture(), wxRect(0, 0, 200, 200)), 0);
}

TEST(EffectDC, CircleTextStartsUprightAtTheTopAndRunsClockwise) {
    CCircleFixture clockwise;
    // Because y grows downwards, the angle -π/2 points to the top of the circle, at (100, 100 -
    // 80) = (100, 20).
    const CCircleTextState state = clockwise.layout("MMMM", 80.0, -kPi / 2, 0);
    EXPECT_FALSE(state.full);
    EXPECT_GT(state.travelled, 0.0);  // clockwise: growing angles
    const wxBitmap picture = clockwise.picture();
    // The first glyph stands on the circle at the top, right of the centre line, upright
    // (its body below the circle line, inside the circle).
    EXPECT_GT(brightPixels(picture, wxRect(100, 20, 40, 20)), 0);
    // Rows 0 to 18 lie above the circle's top at y = 20, so a light pixel there would mean glyphs
    // standing outside the ring. Four glyphs also do not reach round to the rows from 150 down.
    EXPECT_EQ(brightPixels(picture, wxRect(60, 0, 80, 19)), 0);
    EXPECT_EQ(brightPixels(picture, wxRect(0, 150, 200, 50)), 0);

    CCircleFixture counter;
    // The angle π/2 is the bottom, at (100, 180). Going counter-clockwise the angle falls, hence
    // the negative distance.
    const CCircleTextState back = counter.layout("MMMM", 80.0, kPi / 2, 1);
    EXPECT_LT(back.travelled, 0.0);   // counter-clockwise
    EXPECT_GT(back.lineHeight, 0.0);  // the height of "Q"
    EXPECT_GT(brightPixels(counter.picture(), wxRect(0, 150, 200, 50)), 0);
}

TEST(EffectDC, ConsecutiveTextsContinueAlongTheCircle) {
    // One call draws the text whole, the other fixture draws it in two pieces. The DC keeps the
    // angle between calls, so both have to end at the same place with the same picture.
    CCircleFixture once;
    once.dc.setCircleText(true, 0);
    once.dc.setCircleCentre({100, 100});
    once.dc.setCircleRadius(80);
    once.dc.setCircleAngle(0.0);
    once.dc.DrawText("ABCD", 0, 0);

    CCircleFixture twice;
    twice.dc.setCircleText(true, 0);
    twice.dc.setCircleCentre({100, 100});
    twice.dc.setCircleRadius(80);
    twice.dc.setCircleAngle(0.0);
    twice.dc.DrawText("AB", 0, 0);
    // The position differs from the first call on purpose: in circle mode the text follows the
    // stored angle, not the coordinates handed to DrawText.
    twice.dc.DrawText("CD", 50, 50);

    // The angle is a sum of floating-point steps, so a tiny tolerance is allowed here; the
    // pictures are compared byte by byte, three bytes a pixel.
    EXPECT_NEAR(once.dc.getCircleAngle(), twice.dc.getCircleAngle(), 1e-9);
    EXPECT_GT(once.dc.getCircleAngle(), 0.0);
    const wxImage a = once.picture().ConvertToImage();
    const wxImage b = twice.picture().ConvertToImage();
    EXPECT_EQ(0, std::memcmp(a.GetData(), b.GetData(), 200 * 200 * 3));
}

TEST(EffectDC, LongCircleTextMovesInwardsUntilFull) {
    CCircleFixture fixture;
    IEffectDC& dc = fixture.dc;
    dc.setCircleText(true, 0);
    dc.setCircleCentre({100, 100});
    dc.setCircleRadius(40);
    // The circumference is 2π × 40, about 251 pixels. With glyphs 16 pixels wide, for example, a
    // turn holds about 251 / 17.6 = 14 of them, so 40 glyphs need several turns and a smaller
    // radius.
    fixture.dc.DrawText(wxString('W', 40), 0, 0);
    // One turn takes about 2π × 40 / (1.1 × glyph width) glyphs; the rest goes inwards.
    EXPECT_LT(dc.getCircleRadius(), 40.0);
    EXPECT_GT(dc.getCircleRadius(), 0.0);

    // Far more text than the remaining rings can hold, which brings the circle to its full state.
    // Even then the radius must stay positive.
    fixture.dc.DrawText(wxString('W', 400), 0, 0);
    const double angle = dc.getCircleAngle();
    const double radius = dc.getCircleRadius();
    EXPECT_GT(radius, 0.0);
    // Full: later text is dropped and leaves the circle where it is.
    fixture.dc.DrawText("WWWW", 0, 0);
    // Compared exactly, because dropped text must leave the stored values untouched rather than
    // compute them again.
    EXPECT_EQ(dc.getCircleAngle(), angle);
    EXPECT_EQ(dc.getCircleRadius(), radius);
}

// The order in which Python's unicodedata puts the characters: right-to-left runs (bidi
// class R or AL) reversed in place.
std::u32string pythonCircleOrder(const std::u32string& text) {
    std::string hex;
    for (const char32_t ch : text) {
        // Eight hex digits for each character keep the command line plain ASCII, whatever encoding
        // the shell uses, and let the script cut it into equal pieces.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(ch));
        hex += buffer;
    }
    const std::string command =
        "/usr/bin/python3 -c \"import sys, unicodedata\n"
        "s = ''.join(chr(int(sys.argv[1][i:i + 8], 16)) for i in range(0, len(sys.argv[1]), 8))\n"
        "out, run = [], []\n"
        "for c in s:\n"
        "    if unicodedata.bidirectional(c) in ('R', 'AL'):\n"
        "        run.append(c)\n"
        "    else:\n"
        "        out += reversed(run); run = []; out.append(c)\n"
        "out += reversed(run)\n"
        "print(''.join('%08x' % ord(c) for c in out))\" '" +
        hex + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    std::u32string result;
    // Reads whole groups of eight, so the line break that print adds is left over and ignored.
    // Empty text, or a script that did not run, gives an empty result.
    for (std::size_t i = 0; i + 8 <= output.size(); i += 8) {
        result.push_back(static_cast<char32_t>(std::stoul(output.substr(i, 8), nullptr, 16)));
    }
    return result;
}

TEST(EffectDC, RightToLeftRunsAreReversedAsUnicodeClassesThem) {
    // The second case has two right-to-left runs with " 123 " between them: each is reversed
    // separately and the digits keep their order.
    const std::u32string cases[] = {
        U"abc \u05E9\u05DC\u05D5\u05DD xyz",                 // Hebrew between Latin words
        U"\u0645\u0631\u062D\u0628\u0627 123 \u05D0\u05D1",  // Arabic (AL), digits, Hebrew
        U"plain text only",
        U"\u05D0\u05D1\u05D2",
        U"",
    };
    for (const std::u32string& text : cases) {
        // These characters fit into one wchar_t whether it has 16 or 32 bits, so copying them one
        // by one is enough.
        const std::wstring wide(text.begin(), text.end());
        const std::wstring ours = circleTextVisualOrder(wxString(wide)).ToStdWstring();
        const std::u32string expected = pythonCircleOrder(text);
        EXPECT_EQ(std::u32string(ours.begin(), ours.end()), expected)
            << wxString(wide).utf8_string();
        // Python's answer to a text with characters cannot be empty, so this tells a script that
        // did not run from a wrong order.
        if (!text.empty()) {
            EXPECT_FALSE(expected.empty());
        }
    }
    // A fixed expectation that needs no Python: the four Hebrew letters are reversed, and the
    // Latin words and spaces stay where they are.
    EXPECT_EQ(circleTextVisualOrder(L"abc \u05E9\u05DC\u05D5\u05DD xyz"),
              wxString(L"abc \u05DD\u05D5\u05DC\u05E9 xyz"));
}

// The kinds of target an effect DC draws into.
enum class ETargetKind { Memory, GraphicsContext, Paint };

const char* targetKindName(ETargetKind kind) {
    switch (kind) {
        case ETargetKind::Memory:
            return "memory DC";
        case ETargetKind::GraphicsContext:
            return "graphics-context DC over a memory DC";
        case ETargetKind::Paint:
            return "paint DC of a window";
    }
    // Reached only with a value that is none of the enumerators.
    return "";
}

// Runs draw on an effect DC of the kind over a black area of the size and answers what the
// area shows after.
wxImage drawOnEffectDC(ETargetKind kind, int width, int height,
                       const std::function<void(wxDC&, IEffectDC&)>& draw) {
    if (kind == ETargetKind::Paint) {
        wxFrame frame(nullptr, wxID_ANY, "effect", wxPoint(20, 20), wxDefaultSize,
                      wxFRAME_NO_TASKBAR | wxBORDER_NONE);
        frame.SetClientSize(width, height);
        // The frame owns the canvas and deletes it, which is why there is no delete here.
        wxWindow* const canvas =
            new wxWindow(&frame, wxID_ANY, wxPoint(0, 0), wxSize(width, height));
        // Tells wxWidgets that the paint handler fills the background itself. The handler
        // therefore clears to black first, which matches the black bitmap of the other kinds.
        canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
        canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
            TEffectDC<wxPaintDC> dc(canvas);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            draw(dc, dc);
        });
        frame.Show();
        // Captured while the frame still exists; the frame and the variables the handler refers to
        // end with this block.
        return vanto::gui::win32::testing::captureWindow(*canvas);
    }
    wxBitmap bitmap = blackBitmap(width, height);
    {
        wxMemoryDC memory(bitmap);
        if (kind == ETargetKind::Memory) {
            // Wraps the existing memory DC by reference, so that DC has to be declared first and
            // outlive the wrapper.
            TEffectDC<wxDC&> dc(memory);
            draw(dc, dc);
        } else {
            TEffectDC<wxGCDC> dc(memory);
            // Without anti-aliasing the edges are hard, which lets tests compare exact pixel
            // values. A callback that wants smooth edges can switch it on again.
            dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
            draw(dc, dc);
        }
    }
    return bitmap.ConvertToImage();
}

TEST(EffectDC, EveryKindOfTargetFollowsTheRules) {
    const testing::SEffectTestPictures pictures;
    const wxImage& masked = pictures.masked;
    const wxImage& alpha = pictures.alpha;
    const wxImage& opaque = pictures.opaque;
    const wxBitmap maskedBitmap(masked);
    const wxBitmap alphaBitmap(alpha, 32);
    const wxBitmap opaqueBitmap(opaque);

    for (const ETargetKind kind :
         {ETargetKind::Memory, ETargetKind::GraphicsContext, ETargetKind::Paint}) {
        SCOPED_TRACE(targetKindName(kind));
        bool selections = false;
        const wxImage drawn = drawOnEffectDC(kind, 60, 40, [&](wxDC& dc, IEffectDC& effect) {
            // Records that the callback ran. If a window got no paint event, the checks in here
            // would be skipped without a word.
            selections = true;
            // Red turns (76, 76, 76) in grey; a fixed pen and brush hold against both modes.
            effect.setGreyscale(true);
            dc.SetPen(wxPen(*wxRED, 3));
            dc.SetBrush(*wxRED_BRUSH);
            dc.SetTextForeground(*wxRED);
            EXPECT_EQ(dc.GetPen().GetColour(), wxColour(76, 76, 76));
            EXPECT_EQ(dc.GetPen().GetWidth(), 3);
            EXPECT_EQ(dc.GetBrush().GetColour(), wxColour(76, 76, 76));
            EXPECT_EQ(dc.GetTextForeground(), wxColour(76, 76, 76));
            // Grey goes off before the effect comes on, so each part below meets one mode at a
            // time.
            effect.setGreyscale(false);
            const wxPen blue(wxColour(0, 0, 255), 2);
            const wxBrush green(wxColour(0, 255, 0));
            effect.setFixedPen(&blue);
            effect.setFixedBrush(&green);
            effect.setEffect(true);
            dc.SetPen(*wxRED_PEN);
            dc.SetBrush(*wxRED_BRUSH);
            EXPECT_EQ(dc.GetPen().GetColour(), wxColour(0, 0, 255));
            EXPECT_EQ(dc.GetBrush().GetColour(), wxColour(0, 255, 0));
            EXPECT_EQ(dc.GetTextForeground(), wxColour(255, 255, 255));
            // Both are released before blue and green go out of scope at the end of the callback,
            // because the DC lives on after it.
            effect.setFixedPen(nullptr);
            effect.setFixedBrush(nullptr);
            // The font filter passes changed fonts only.
            dc.SetFont(testFont(12));
            effect.setFontCaching(true);
            dc.SetFont(testFont(12));
            EXPECT_EQ(dc.GetFont().GetPointSize(), 12);
            dc.SetFont(testFont(20));
            EXPECT_EQ(dc.GetFont().GetPointSize(), 20);
            // White silhouettes at (0, 0), (20, 0) and (40, 0).
            dc.DrawBitmap(maskedBitmap, 0, 0, true);
            dc.DrawBitmap(alphaBitmap, 20, 0, true);
            dc.DrawBitmap(opaqueBitmap, 40, 0, true);
        });
        EXPECT_TRUE(selections);
        // Joins the three channels into one text, so a single comparison covers them and a failure
        // prints the whole colour.
        const auto grey = [&drawn](int x, int y) {
            return std::to_string(drawn.GetRed(x, y)) + "," + std::to_string(drawn.GetGreen(x, y)) +
                   "," + std::to_string(drawn.GetBlue(x, y));
        };
        EXPECT_EQ(grey(2, 5), "255,255,255") << "masked, shown";
        EXPECT_EQ(grey(7, 5), "0,0,0") << "masked, hidden";
        EXPECT_EQ(grey(22, 5), "255,255,255") << "alpha 255";
        // Point (27, 5) is pixel (7, 5) of the picture drawn at x = 20, in its half-transparent
        // half. White at alpha 128 over black gives about 128.
        EXPECT_NEAR(drawn.GetRed(27, 5), 128, 3) << "alpha 128";
        EXPECT_EQ(drawn.GetRed(27, 5), drawn.GetBlue(27, 5)) << "alpha 128 is grey";
        EXPECT_EQ(grey(45, 5), "255,255,255") << "opaque";
        EXPECT_EQ(grey(45, 25), "0,0,0") << "below the pictures";
    }
}

TEST(EffectDC, ModesAndCircleTextOnAGraphicsContextDC) {
    // A scene in the plain, grey and effect modes side by side, and text along circles of
    // both directions, anti-aliased, for the eye.
    const auto scene = [](wxDC& dc, IEffectDC& effect, int mode, int left) {
        // Both switches are set for each third, which clears what the last one left. They come
        // before the pens and brushes because switching the effect on selects a pen and brush of
        // its own.
        effect.setGreyscale(mode == 1);
        effect.setEffect(mode == 2);
        dc.SetPen(wxPen(wxColour(30, 60, 160), 3));
        dc.SetBrush(wxBrush(wxColour(230, 120, 40)));
        dc.DrawRoundedRectangle(left + 10, 10, 100, 60, 10);
        dc.SetBrush(wxBrush(wxColour(40, 170, 90)));
        dc.DrawEllipse(left + 60, 40, 80, 60);
        dc.SetFont(testFont(14));
        dc.SetTextForeground(wxColour(200, 30, 40));
        dc.DrawText("Tarnwell", left + 20, 110);
    };
    wxImage modes =
        drawOnEffectDC(ETargetKind::GraphicsContext, 450, 150, [&](wxDC& dc, IEffectDC& effect) {
            // Undoes the hard edges that drawOnEffectDC sets; these pictures are meant to be
            // looked at.
            dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            dc.SetBackground(wxBrush(wxColour(90, 90, 96)));
            dc.Clear();
            for (int mode = 0; mode < 3; ++mode) {
                scene(dc, effect, mode, mode * 150);
            }
        });
    // The point lies in the rounded rectangle but left of the ellipse. Its orange has red 230 and
    // blue 40, so 255 shows the silhouette and equal red and blue show the grey.
    EXPECT_EQ(modes.GetRed(300 + 50, 30), 255);  // the effect third is white
    EXPECT_EQ(modes.GetRed(150 + 50, 30), modes.GetBlue(150 + 50, 30));  // the grey third
    vanto::gui::win32::testing::saveScreenshot(modes, "effect-modes");

    wxImage circles =
        drawOnEffectDC(ETargetKind::GraphicsContext, 400, 200, [&](wxDC& dc, IEffectDC& effect) {
            dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            dc.SetBackground(wxBrush(wxColour(28, 32, 44)));
            dc.Clear();
            dc.SetFont(testFont(13));
            dc.SetTextForeground(wxColour(240, 200, 90));
            // One circle for each direction, centred at (100, 100) and (300, 100), so that each
            // half of the picture can be checked for its own text.
            for (int type = 0; type < 2; ++type) {
                effect.setCircleText(true, type);
                effect.setCircleCentre({100.0 + type * 200, 100.0});
                effect.setCircleRadius(80);
                // Both angles are the leftmost point. Clockwise the angle grows from -π over the
                // top; counter-clockwise it falls from π past the bottom.
                effect.setCircleAngle(type == 0 ? -kPi : kPi);
                dc.DrawText("Along the ring ", 0, 0);
                dc.DrawText("and on it", 0, 0);
            }
        });
    EXPECT_GT(brightPixels(wxBitmap(circles), wxRect(0, 0, 200, 200)), 0);
    EXPECT_GT(brightPixels(wxBitmap(circles), wxRect(200, 0, 200, 200)), 0);
    vanto::gui::win32::testing::saveScreenshot(circles, "circle-text");
}

TEST(EffectDC, CircleTextOnAGraphicsContextDCContinuesAndStopsAsOnAMemoryDC) {
    // "AB" then "CD" land where "ABCD" does; under 15 pixels nothing is drawn.
    const auto ring = [](const std::vector<wxString>& pieces, double radius, int type,
                         double& angle) {
        // Centre, radius and angle are set once before the pieces; from then on each DrawText
        // continues from the state the one before it left.
        return drawOnEffectDC(ETargetKind::GraphicsContext, 200, 200,
                              [&](wxDC& dc, IEffectDC& effect) {
                                  dc.SetFont(testFont(12));
                                  dc.SetTextForeground(*wxWHITE);
                                  effect.setCircleText(true, type);
                                  effect.setCircleCentre({100, 100});
                                  effect.setCircleRadius(radius);
                                  effect.setCircleAngle(0.0);
                                  for (const wxString& piece : pieces) {
                                      dc.DrawText(piece, 0, 0);
                                  }
                                  // Read inside the callback, since the DC no longer exists when
                                  // drawOnEffectDC returns.
                                  angle = effect.getCircleAngle();
                              });
    };
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        double once = 0;
        double twice = 0;
        const wxImage whole = ring({"ABCD"}, 80, type, once);
        const wxImage parts = ring({"AB", "CD"}, 80, type, twice);
        EXPECT_NEAR(once, twice, 1e-9);
        // Not a test for greater than zero, because counter-clockwise text makes the angle
        // negative. Without it, two texts that were both not drawn would pass as equal.
        EXPECT_NE(once, 0.0);
        EXPECT_EQ(0, std::memcmp(whole.GetData(), parts.GetData(), 200 * 200 * 3));
        // The glyphs stand near the ring: nothing lit in the middle of the circle.
        EXPECT_EQ(brightPixels(wxBitmap(whole), wxRect(60, 60, 80, 80)), 0);
        EXPECT_GT(brightPixels(wxBitmap(whole), wxRect(0, 0, 200, 200)), 0);
        double none = 0;
        const wxImage small = ring({"ABCD"}, 14.9, type, none);
        EXPECT_EQ(brightPixels(wxBitmap(small), wxRect(0, 0, 200, 200)), 0);
        // Text that does not fit must leave the angle at exactly its starting value.
        EXPECT_EQ(none, 0.0);
    }
}

TEST(EffectColours, GreyAndScaledColours) {
    EXPECT_EQ(makeGreyColour(wxColour(255, 0, 0), 0.299, 0.587, 0.114, 255),
              wxColour(76, 76, 76, 255));
    // Blue gives 0.114 × 255 = 29.07, so 29. The last argument becomes the alpha, whatever alpha
    // the colour had.
    EXPECT_EQ(makeGreyColour(wxColour(0, 0, 255), 0.299, 0.587, 0.114, 7), wxColour(29, 29, 29, 7));
    // Weights above one wrap into the low byte.
    EXPECT_EQ(makeGreyColour(wxColour(255, 255, 255), 1.0, 1.0, 0.0, 255).Red(), 254);
    // Each channel is multiplied and held between 0 and 255: 200 × 1.5 = 300 becomes 255, and a
    // negative factor gives 0. The alpha of 3 is not kept; the result is opaque.
    EXPECT_EQ(scaleColour(wxColour(100, 200, 10, 3), 1.5), wxColour(150, 255, 15, 255));
    EXPECT_EQ(scaleColour(wxColour(100, 200, 10), -1.0), wxColour(0, 0, 0, 255));
}

TEST(EffectColours, AlphaFromTheMaskAndCopiedAlpha) {
    wxImage colour(4, 1);
    colour.SetRGB(wxRect(0, 0, 4, 1), 10, 20, 30);
    wxImage mask(3, 1);  // narrower than the colour picture
    // The 9s in green and blue must have no influence: the mask's red level alone becomes the
    // alpha.
    mask.SetRGB(0, 0, 0, 9, 9);
    mask.SetRGB(1, 0, 128, 0, 0);
    mask.SetRGB(2, 0, 255, 0, 0);
    // The 200 is an upper limit, not a factor: 128 stays 128 while 255 comes down to 200. The
    // fourth column has no mask pixel and turns transparent, and the colours are kept.
    const wxImage result = alphaFromMask(wxBitmap(colour), wxBitmap(mask), 200).ConvertToImage();
    ASSERT_TRUE(result.HasAlpha());
    EXPECT_EQ(result.GetAlpha(0, 0), 0);
    EXPECT_EQ(result.GetAlpha(1, 0), 128);
    EXPECT_EQ(result.GetAlpha(2, 0), 200);
    EXPECT_EQ(result.GetAlpha(3, 0), 0);
    EXPECT_EQ(result.GetRed(2, 0), 10);

    wxImage source(4, 1);
    source.SetAlpha();
    // SetAlpha without arguments adds the channel but leaves its values undefined, so they are
    // cleared before one pixel is set.
    std::memset(source.GetAlpha(), 0, 4);
    source.SetAlpha(1, 0, 77);
    const wxImage copied = copyAlpha(wxBitmap(colour), wxBitmap(source, 32)).ConvertToImage();
    EXPECT_EQ(copied.GetAlpha(1, 0), 77);
    EXPECT_EQ(copied.GetAlpha(0, 0), 0);
    // A source without an alpha channel makes the result opaque.
    const wxImage opaque = copyAlpha(wxBitmap(colour), wxBitmap(colour)).ConvertToImage();
    EXPECT_EQ(opaque.GetAlpha(2, 0), 255);
}

TEST(EffectColours, OutlinedAndMultiLineText) {
    wxBitmap target = blackBitmap(120, 60);
    wxSize extent;
    wxSize single;
    {
        TEffectDC<wxMemoryDC> dc(target);
        dc.SetFont(testFont(14));
        // The text splits into "I", an empty line, "IIII" and an empty end. The width is that of
        // the widest line, and two lines count for the height.
        extent = getMultiLineTextExtent(dc, "I\n\nIIII\n");
        single = dc.GetTextExtent("IIII");
        // The first colour is the body, the second the outline. The body colour stays selected as
        // text colour afterwards, so callers that need the old one must set it again.
        dc.drawTextWithOutline("H", 10, 10, wxColour(0, 0, 255), wxColour(255, 0, 0));
        EXPECT_EQ(dc.GetTextForeground(), wxColour(0, 0, 255));
    }
    // Empty lines take no space.
    EXPECT_EQ(extent.x, single.x);
    EXPECT_EQ(extent.y, 2 * single.y);
    const wxImage image = target.ConvertToImage();
    int outline = 0;
    int body = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Red pixels come from the outline and blue ones from the body, so each count proves
            // that its part was drawn and the body did not cover the whole outline.
            outline += image.GetRed(x, y) > 128 ? 1 : 0;
            body += image.GetBlue(x, y) > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(outline, 0);
    EXPECT_GT(body, 0);
}

}  // namespace
}  // namespace graphics

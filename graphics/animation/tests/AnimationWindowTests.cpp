/*
 * Paints every frame of two animations into a real window, captures it and checks a few colours in
 * the picture. The test builds the strips and hands them to a panel, which sizes itself from the
 * frame counts and, on each paint, steps through the animations and records where each frame went.
 * The test reads those rectangles back to know where to sample, so a paint must have happened
 * before the capture. Constructor and paint handler compute the same layout separately and have to
 * be changed together.
 */
#include <gtest/gtest.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <functional>
#include <vector>

#include "graphics/EffectGraphicsContext.h"
#include "graphics/animation/Animation.h"
#include "graphics/animation/GIFAnimation.h"
#include "graphics/animation/LayeredAnimation.h"
#include "graphics/animation/tests/TestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace gt = vanto::gui::win32::testing;
using namespace graphics::animation;
using namespace graphics::animation::testing;

// Layout measures in pixels. The constructor and onPaint both use them, along with the literal 34,
// 24, 16 and 6, which must agree in the two places.
constexpr int kMargin = 20;
constexpr int kGap = 12;
constexpr int kCaption = 22;
const wxColour kPanel(244, 245, 247);
const wxColour kCard(255, 255, 255);
const wxColour kBorder(214, 218, 224);
const wxColour kText(36, 41, 47);
const wxColour kMuted(101, 109, 118);

// One strip of an animation's frames on cards, each painted through the animation itself
// (played and stepped to the frame) at the given size, captioned with its number and delay.
struct SStrip {
    wxString title;
    vanto::P<IAnimation> animation;
    // The size the frames are painted at, not the animation's own; a card is 16 wider, and 16 plus
    // the caption higher.
    wxSize frameSize;
    // In panel coordinates and without the card's padding; filled anew by each paint.
    std::vector<wxRect> frameRects;
};

// Keeps a reference to the caller's strips and writes the frame rectangles back into them, so the
// vector must outlive the panel. The test declares it before the window for that reason.
class CFramesPanel : public wxPanel {
public:
    CFramesPanel(wxWindow* parent, std::vector<SStrip>& strips)
        : wxPanel(parent, wxID_ANY), m_strips(strips) {
        // wxAutoBufferedPaintDC requires this style; the handler then paints the whole background
        // itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CFramesPanel::onPaint, this);
        int width = 0;
        int y = kMargin + 34;
        for (SStrip& strip : m_strips) {
            y += 24;
            const int count = stripCount(strip);
            // The last card has no gap after it. Five frames of 128 give 40 + 5 * 156 - 12 = 808,
            // eight of 96 give 40 + 8 * 124 - 12 = 1020, so the panel becomes 1020 wide.
            width = std::max(width, kMargin * 2 + count * (strip.frameSize.x + 16 + kGap) - kGap);
            y += strip.frameSize.y + 16 + kCaption + kGap + 6;
        }
        // With the test's two strips y goes from 54 to 230 to 406, and the height is 406 + 20 - 12
        // = 414.
        SetMinSize(wxSize(width, y + kMargin - kGap));
    }

private:
    // Counts by stepping to the end, since the first frame needs no step; the result is therefore
    // at least 1. The animation is left rewound.
    static int stripCount(SStrip& strip) {
        int count = 1;
        strip.animation->reset();
        while (strip.animation->next()) {
            ++count;
        }
        strip.animation->reset();
        return count;
    }

    void onPaint(wxPaintEvent&) {
        // The three contexts are stacked: context draws on dc and dc on paint. Declared in this
        // order, they are destroyed in reverse, and the buffered picture reaches the window last.
        wxAutoBufferedPaintDC paint(this);
        wxGCDC dc(paint);
        dc.SetBackground(wxBrush(kPanel));
        dc.Clear();
        vanto::P<graphics::TEffectGraphicsContext> context =
            graphics::createEffectGraphicsContext(dc);
        const wxString family = gt::kTestFontFamily;
        wxFont title(wxFontInfo(13).FaceName(family).Bold());
        wxFont heading(wxFontInfo(10).FaceName(family).Bold());
        wxFont caption(wxFontInfo(9).FaceName(family));
        dc.SetFont(title);
        dc.SetTextForeground(kText);
        dc.DrawText("Animation frames", kMargin, kMargin);
        int y = kMargin + 34;
        for (SStrip& strip : m_strips) {
            dc.SetFont(heading);
            dc.SetTextForeground(kMuted);
            dc.DrawText(strip.title, kMargin, y);
            y += 24;
            // The window may be painted more than once; without this the rectangles would pile up
            // and the test's counts of 5 and 8 would fail.
            strip.frameRects.clear();
            IAnimation& animation = *strip.animation;
            animation.reset();
            // An animation that is not playing paints its first frame wherever it has been stepped
            // to, so all cards would look alike.
            animation.play();
            int x = kMargin;
            int number = 1;
            do {
                const wxRect card(x, y, strip.frameSize.x + 16, strip.frameSize.y + 16 + kCaption);
                dc.SetPen(wxPen(kBorder));
                dc.SetBrush(wxBrush(kCard));
                dc.DrawRoundedRectangle(card, 6);
                const wxRect frame(x + 8, y + 8, strip.frameSize.x, strip.frameSize.y);
                animation.paint(*context, graphics::CRealRect::fromIntegers(
                                              frame.x, frame.y, frame.width, frame.height));
                strip.frameRects.push_back(frame);
                dc.SetFont(caption);
                dc.SetTextForeground(kMuted);
                const wxString text =
                    wxString::Format(L"Frame %d \u00b7 %d ms", number, animation.getDelay());
                const wxSize extent = dc.GetTextExtent(text);
                // GetBottom is the last row inside the frame, hence the 1. Below the frame the
                // card has 8 pixels of padding plus the caption's 22, so a text 14 high starts 8
                // below it.
                dc.DrawText(text, x + (card.width - extent.x) / 2,
                            frame.GetBottom() + 1 + (kCaption + 8 - extent.y) / 2);
                x += card.width + kGap;
                ++number;
            } while (animation.next());
            animation.stop();
            animation.reset();
            y += strip.frameSize.y + 16 + kCaption + kGap + 6;
        }
    }

    std::vector<SStrip>& m_strips;
};

// A soft vertical gradient behind the busy indicator.
wxBitmap gradient(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        // Runs from 0 in the top row to 1 in the bottom row, so the height must be above 1.
        // Colours go from 32, 44, 66 to 52, 70, 106.
        const double t = double(y) / (height - 1);
        image.SetRGB(wxRect(0, y, width, 1), static_cast<unsigned char>(32 + 20 * t),
                     static_cast<unsigned char>(44 + 26 * t),
                     static_cast<unsigned char>(66 + 40 * t));
    }
    return wxBitmap(image);
}

// The frames of a GIF and of an animation archive (over a background) shown in a window:
// each frame drawn by its animation at the size of its card.
TEST(AnimationWindow, ShowsTheFramesOfBothKinds) {
    vanto::P<CGIFAnimation> gif = CGIFAnimation::create();
    ASSERT_TRUE(gif->load(fixture("anim.gif")));
    vanto::P<CLayeredAnimation> spinner =
        vanto::newObject<CLayeredAnimation>(gradient(96, 96), graphics::CRealMargins(), -1);
    ASSERT_TRUE(spinner->load(fixture("spinner.zip"), wxSize(-1, -1)));
    ASSERT_EQ(spinner->getFrameCount(), 8);
    std::vector<SStrip> strips = {
        {L"anim.gif \u2014 GIF animation, 64 \u00d7 48, shown at twice its size",
         gif,
         wxSize(128, 96),
         {}},
        {L"spinner.zip \u2014 frame animation over a background, 48 \u00d7 48, shown at twice "
         L"its size",
         spinner,
         wxSize(96, 96),
         {}},
    };

    wxFrame frame(nullptr, wxID_ANY, "Animation frames");
    auto* panel = new CFramesPanel(&frame, strips);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    frame.SetSizerAndFit(sizer);
    frame.Show();
    gt::yieldToEvents();
    panel->Refresh();
    // Update handles the pending paint at once instead of leaving it to the event loop, so
    // frameRects is filled when the window is captured.
    panel->Update();
    gt::yieldToEvents();
    const wxImage shot = gt::captureWindow(frame);
    gt::saveScreenshot(shot, "animation-frames");

    // Both counts are asserted before the rectangles are indexed below.
    ASSERT_EQ(strips[0].frameRects.size(), 5u);
    ASSERT_EQ(strips[1].frameRects.size(), 8u);
    // The rectangles are relative to the panel; its position shifts them to the coordinates of the
    // window.
    const wxPoint offset = panel->GetPosition();
    auto colourOnScreen = [&](const wxRect& rect, double fx, double fy) {
        // The fractions are places in the unscaled frame: 20 of 64 across a card frame of 128 is
        // pixel 40, 34 of 48 down 96 is pixel 68.
        const int x = offset.x + rect.x + int(rect.width * fx);
        const int y = offset.y + rect.y + int(rect.height * fy);
        return colourAt(shot, x, y);
    };
    // GIF frame 2 shows the green square over frame 1; frame 4 the background colour that
    // frame 2's disposal left, seen through the ring's transparent hole.
    EXPECT_EQ(colourOnScreen(strips[0].frameRects[1], 20.0 / 64, 34.0 / 48), wxColour(40, 180, 70));
    EXPECT_EQ(colourOnScreen(strips[0].frameRects[3], 46.0 / 64, 32.0 / 48), wxColour(40, 60, 150));
    EXPECT_EQ(colourOnScreen(strips[0].frameRects[0], 16.0 / 64, 12.0 / 48), wxColour(220, 40, 40));
    // The spinner's corners show the background through the frame.
    const wxColour corner = colourOnScreen(strips[1].frameRects[0], 0.02, 0.5);
    // The gradient's red stays between 32 and 52 and its blue between 66 and 106, so both checks
    // hold on any of its rows.
    EXPECT_LT(corner.Red(), 60);
    EXPECT_GT(corner.Blue(), corner.Red());
    frame.Hide();
}

}  // namespace

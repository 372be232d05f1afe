// The title strip, the scaled picture and the splitter: what they draw where, DPI scaling,
// grip scaling and hover repaints, with screenshots of the first two.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/components/wx/ScaledPictureControl.h"
#include "common/components/wx/SplitterWindow.h"
#include "common/components/wx/TitleWindow.h"
#include "common/skin/tests/TestDisplay.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::components::wx {
namespace {

namespace gt = vanto::gui::win32::testing;

// Every pixel has the same colour, so the tests can compare single pixels exactly, even after the
// bitmap has been shrunk or stretched.
wxBitmap plain(const wxColour& colour, int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

wxColour pixelOf(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The rows of the area that hold dark pixels: first and last, or (-1, -1).
std::pair<int, int> inkRows(const wxImage& image, const wxRect& area) {
    // Both stay -1 when no row qualifies, so a caller's lower bound on the first row fails for an
    // empty area instead of passing by chance.
    int first = -1;
    int last = -1;
    // GetBottom and GetRight name the last row and column inside the rectangle, hence the + 1: an
    // area of height 60 at y 0 is scanned from 0 to 59.
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            // Only the red channel is read, which is enough for black text on white. The threshold
            // of 128 ignores the pale edge pixels of smoothed glyphs, but a saturated blue would
            // count as ink too.
            if (image.GetRed(x, y) < 128) {
                // The first row is set once, while the last moves down with each row that has ink.
                // One dark pixel settles a row, so the inner loop ends there.
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// A soft landscape of our own: sky, sun, two hills; wider than tall.
wxImage landscape(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from 0 in the top row to just under 1 in the bottom one, so the sky goes from
            // (120, 170, 235) to almost (230, 230, 235).
            const double t = static_cast<double>(y) / height;
            int r = static_cast<int>(120 + 110 * t);
            int g = static_cast<int>(170 + 60 * t);
            int b = 235;
            const double sx = x - width * 0.72;
            const double sy = y - height * 0.3;
            // Compares squared distances, which saves a root: the sun is a disc with a radius of
            // 11 percent of the height.
            if (sx * sx + sy * sy < (height * 0.11) * (height * 0.11)) {
                r = 255, g = 214, b = 102;
            }
            const double hill1 = height * (0.68 + 0.08 * std::sin(x * 6.0 / width));
            const double hill2 = height * (0.8 + 0.06 * std::cos(x * 9.0 / width + 1.0));
            // The order of the tests is the painting order: each later one overwrites the colour,
            // so the hills cover the sun and the second hill covers the first.
            if (y > hill1) {
                r = 88, g = 150, b = 92;
            }
            if (y > hill2) {
                r = 52, g = 110, b = 70;
            }
            image.SetRGB(x, y, r, g, b);
        }
    }
    return image;
}

// A shown frame with one panel for the controls under test. Destroying the frame destroys its
// child windows too, which is why the tests create controls with new and don't delete them. The
// frame member must stay declared before the panel, whose initializer uses it.
struct CFrame {
    explicit CFrame(const wxString& title = "Pictures")
        : frame(new wxFrame(nullptr, wxID_ANY, title)), panel(new wxPanel(frame)) {
        frame->SetClientSize(640, 400);
        frame->Show();
    }
    // Destroy instead of delete, because wxWidgets may still have events queued for a top-level
    // window and removes it once they are handled.
    ~CFrame() { frame->Destroy(); }
    wxFrame* frame;
    wxPanel* panel;
};

// The expected size is the picture times the smallest of 1, control width / picture width and
// control height / picture height; the offset is half of what remains. For 400x100 in 300x50 the
// factors are 0.75 and 0.5, giving 200x50 at ((300 - 200) / 2, 0) = (50, 0). The 50x50 case shows
// that small pictures aren't enlarged.
TEST(ScaledPictureControl, FitsBothWaysAndCentres) {
    struct Case {
        wxSize picture;
        wxSize control;
        wxSize fitted;
        wxPoint at;
    } const cases[] = {
        {{400, 200}, {200, 300}, {200, 100}, {0, 100}},
        {{100, 400}, {300, 200}, {50, 200}, {125, 0}},
        {{50, 50}, {300, 200}, {50, 50}, {125, 75}},
        // Wider than tall, but the height limits: shrunk until it fits both ways.
        {{400, 100}, {300, 50}, {200, 50}, {50, 0}},
        {{100, 400}, {20, 300}, {20, 80}, {0, 110}},
        {{300, 300}, {200, 100}, {100, 100}, {50, 0}},
        {{300, 300}, {100, 200}, {100, 100}, {0, 50}},
    };
    CFrame frame;
    auto* control = new CScaledPictureControl(frame.panel, wxID_ANY);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.picture.x << "x" << c.picture.y << " in "
                                          << c.control.x << "x" << c.control.y);
        EXPECT_EQ(fittedPictureSize(c.picture.x, c.picture.y, c.control.x, c.control.y), c.fitted);
        control->setBitmap(plain(*wxRED, c.picture.x, c.picture.y));
        wxBitmap target(c.control.x, c.control.y, 24);
        {
            // The inner scope ends the DC before the bitmap is converted: a bitmap should not be
            // read while it is still selected into a DC.
            wxMemoryDC dc(target);
            control->drawPicture(dc, c.control.x, c.control.y);
        }
        const wxImage drawn = target.ConvertToImage();
        // The two opposite corners of the picture are red and the pixels just outside are white,
        // which together pin both its size and its position.
        EXPECT_EQ(pixelOf(drawn, c.at.x, c.at.y), *wxRED);
        EXPECT_EQ(pixelOf(drawn, c.at.x + c.fitted.x - 1, c.at.y + c.fitted.y - 1), *wxRED);
        // Where the picture touches the edge there is no pixel beside it to read, so the check
        // applies only to a positive offset.
        if (c.at.x > 0) {
            EXPECT_EQ(pixelOf(drawn, c.at.x - 1, c.at.y), *wxWHITE);
        }
        if (c.at.y > 0) {
            EXPECT_EQ(pixelOf(drawn, c.at.x, c.at.y - 1), *wxWHITE);
        }
    }
    // Cleared, the control is white.
    control->clearBitmap();
    EXPECT_EQ(control->getBitmap(), nullptr);
    wxBitmap target(60, 40, 24);
    {
        wxMemoryDC dc(target);
        // Starting from black means that the white found below can only have come from
        // drawPicture.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        control->drawPicture(dc, 60, 40);
    }
    EXPECT_EQ(pixelOf(target.ConvertToImage(), 30, 20), *wxWHITE);
    EXPECT_EQ(control->GetWindowStyleFlag() & wxBORDER_MASK, wxBORDER_STATIC);
}

// Shows the three fitting cases side by side: limited by the width, limited by the height, and
// smaller than the control.
TEST(ScaledPictureControl, Screenshot) {
    CFrame frame("Cover picture");
    frame.panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* wide =
        new CScaledPictureControl(frame.panel, wxID_ANY, wxDefaultPosition, wxSize(300, 220));
    wide->setBitmap(wxBitmap(landscape(800, 450)));
    auto* tall =
        new CScaledPictureControl(frame.panel, wxID_ANY, wxDefaultPosition, wxSize(220, 220));
    tall->setBitmap(wxBitmap(landscape(300, 600)));
    auto* small =
        new CScaledPictureControl(frame.panel, wxID_ANY, wxDefaultPosition, wxSize(160, 220));
    small->setBitmap(wxBitmap(landscape(96, 64)));
    sizer->Add(wide, 0, wxALL, 16);
    sizer->Add(tall, 0, wxTOP | wxBOTTOM | wxRIGHT, 16);
    sizer->Add(small, 0, wxTOP | wxBOTTOM | wxRIGHT, 16);
    frame.panel->SetSizer(sizer);
    // Shrinks the frame to what the sizer needs, so the screenshot has no empty margin beyond the
    // borders of 16.
    frame.frame->SetClientSize(sizer->GetMinSize());
    frame.panel->Layout();
    const wxImage shot = gt::captureWindow(*frame.panel);
    gt::saveScreenshot(shot, "scaled-picture");
    // The wide picture fills the width of its control, with white above and below.
    const wxPoint origin = wide->GetPosition() + wide->GetClientAreaOrigin();
    const wxSize client = wide->GetClientSize();
    // At 300 wide, 800x450 becomes about 300x169, leaving some 25 white rows above it in a control
    // 220 high. Two rows below the client edge is therefore well inside the white band.
    EXPECT_EQ(pixelOf(shot, origin.x + client.x / 2, origin.y + 2), *wxWHITE);
    EXPECT_NE(pixelOf(shot, origin.x + client.x / 2, origin.y + client.y / 2), *wxWHITE);
}

TEST(TitleWindow, ComposesAfterTheFirstSizeWithTheTexts) {
    CFrame frame;
    auto* title = new CTitleWindow(frame.panel, wxID_ANY, wxPoint(0, 0), wxSize(400, 60));
    // Only 40 wide in a strip of 400, so the right end can be white in the result only if the
    // picture was stretched. White also keeps the background out of inkRows.
    const wxBitmap background = plain(*wxWHITE, 40, 60);
    title->setBackgroundBitmap(background, true);
    title->setTitleColour(*wxBLACK);
    title->setSubtitleColour(*wxBLACK);
    // Setting the background and the colours composes nothing yet; the picture exists only after
    // the sizing and painting in the loop below.
    EXPECT_EQ(title->getComposed(), nullptr);

    struct Case {
        const char* title;
        const char* subtitle;
    } const cases[] = {{"Data disc", ""}, {"", "Add files and folders"}, {"Data disc", "Add"}};
    wxMemoryDC measure;
    // The expected rows are derived from the bold default GUI font instead of fixed numbers, so
    // the test holds whatever font the system has.
    measure.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    const int titleHeight = measure.GetTextExtent("Data disc").y;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.title << "/" << c.subtitle);
        title->setTitle(c.title);
        title->setSubtitle(c.subtitle);
        title->SetSize(400, 60);
        title->Refresh();
        // Refresh only marks the window as dirty; Update has it painted at once, before the
        // composed picture is read.
        title->Update();
        gt::yieldToEvents();
        ASSERT_NE(title->getComposed(), nullptr);
        const wxImage composed = title->getComposed()->ConvertToImage();
        EXPECT_EQ(pixelOf(composed, 399, 0), *wxWHITE);  // stretched over the width
        const auto [first, last] = inkRows(composed, wxRect(0, 0, 400, 60));
        EXPECT_GE(first, 8);
        // The text starts at row 8, but its line height includes space above the glyphs. Up to
        // half a line is allowed before the first ink.
        EXPECT_LE(first, 8 + titleHeight / 2);
        const bool both = *c.title != 0 && *c.subtitle != 0;
        // With both texts the ink must reach more than 4 pixels below the title's line. A single
        // text, be it title or subtitle, has to stay within the first line, so a lone subtitle
        // moves up.
        if (both) {
            EXPECT_GT(last, 8 + titleHeight + 4);
        } else {
            EXPECT_LT(last, 8 + titleHeight);
        }
    }
    // Controls the owner adds sit at the right end.
    auto* button = new wxButton(title, wxID_ANY, "Help");
    title->getRowSizer()->Add(button, 0, wxALL, 4);
    title->Layout();
    // GetRight is the last column inside the button: 400 minus the border of 4 minus 1 gives 395.
    EXPECT_EQ(button->GetRect().GetRight(), 400 - 4 - 1);
}

TEST(TitleWindow, BackgroundScaledForTheScreen) {
    CFrame frame;
    auto* title = new CTitleWindow(frame.panel, wxID_ANY);
    const wxBitmap background = plain(*wxBLUE, 200, 40);
    title->setBackgroundBitmap(background, false);
    // Here the window refers to the bitmap passed in, which must therefore live as long as it
    // serves as background.
    EXPECT_EQ(title->getBackground(), &background);  // 96 DPI: the caller's own
    EXPECT_GE(title->GetMinSize().y, 40);

    skin::testing::setTestMonitorDpi(144);
    title->setBackgroundBitmap(background, false);
    // Scaling happens inside the setter, so the DPI can go back at once. Doing it before the
    // ASSERT keeps a failure from leaving 144 behind for later tests.
    skin::testing::setTestMonitorDpi(96);
    ASSERT_NE(title->getBackground(), &background);
    // 144 / 96 = 1.5, so 200x40 becomes 300x60.
    EXPECT_EQ(title->getBackground()->GetSize(), wxSize(300, 60));
    EXPECT_GE(title->GetMinSize().y, 60);
    // As given, a copy of the picture unscaled.
    title->setBackgroundBitmap(background, true);
    EXPECT_NE(title->getBackground(), &background);
    EXPECT_EQ(title->getBackground()->GetSize(), wxSize(200, 40));
    EXPECT_EQ(title->scaleBitmapForDpi(nullptr), nullptr);
    // An invalid bitmap takes the background away.
    title->setBackgroundBitmap(wxNullBitmap, false);
    EXPECT_EQ(title->getBackground(), nullptr);
}

TEST(TitleWindow, Screenshot) {
    CFrame frame("Title");
    frame.panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new CTitleWindow(frame.panel, wxID_ANY);
    // A header band of our own: the skin's accent blue fading to a lighter one.
    wxImage band(600, 64);
    for (int x = 0; x < 600; ++x) {
        // Dividing by 599 and not 600 makes the last column reach the end colour exactly.
        const double t = x / 599.0;
        band.SetRGB(wxRect(x, 0, 1, 64), static_cast<int>(0x1E + (0x5B - 0x1E) * t),
                    static_cast<int>(0x4F + (0x93 - 0x4F) * t),
                    static_cast<int>(0xA8 + (0xE6 - 0xA8) * t));
    }
    band.SetRGB(wxRect(0, 62, 600, 2), 0x17, 0x3D, 0x82);
    // The bitmap is a temporary; passing true is what makes this work, as the window then keeps a
    // copy.
    title->setBackgroundBitmap(wxBitmap(band), true);
    title->setTitle("Data disc");
    title->setSubtitle("Add the files and folders you want to write to the disc.");
    title->setTitleColour(*wxWHITE);
    title->setSubtitleColour(wxColour(0xDC, 0xE8, 0xFA));
    auto* help = new wxButton(title, wxID_ANY, "Help");
    title->getRowSizer()->Add(help, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 12);
    sizer->Add(title, 0, wxEXPAND);
    auto* content =
        new wxStaticText(frame.panel, wxID_ANY, "The page's content starts below the title strip.");
    sizer->Add(content, 0, wxALL, 16);
    frame.panel->SetSizer(sizer);
    frame.frame->SetClientSize(560, 140);
    frame.panel->Layout();
    const wxImage shot = gt::captureWindow(*frame.panel);
    gt::saveScreenshot(shot, "title-window");
    // The colours are truncated to integers, so the first nine columns of the band all have the
    // start colour: at x = 8 green has grown by 68 * 8 / 599 = 0.9, which is cut off. Column 2
    // stays exact even if the band is resized a little.
    EXPECT_EQ(pixelOf(shot, 2, 40), wxColour(0x1E, 0x4F, 0xA8));
}

// Calls DrawSash directly on a white bitmap of the client size, so its coordinates are those of
// the splitter and white means that nothing was drawn there. The result doesn't depend on the
// window having been repainted.
wxImage drawnSash(CSplitterWindow& splitter) {
    const wxSize client = splitter.GetClientSize();
    wxBitmap target(client.x, client.y, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        splitter.DrawSash(dc);
    }
    return target.ConvertToImage();
}

// A vertical sash shrinks the grip to its width but doesn't enlarge it: 4x40 stays as it is at 6
// and becomes 2x20 at 2. For a horizontal sash the grip is turned to 40x4 and scaled to the sash
// height both ways, so 6 gives 40 * 6 / 4 = 60 by 6. A sash of 0 gives an invalid bitmap.
TEST(SplitterWindow, GripScaledToTheSash) {
    const wxBitmap grip = plain(*wxRED, 4, 40);
    struct Case {
        int sash;
        bool vertical;
        wxSize size;
    } const cases[] = {{6, true, {4, 40}},  {4, true, {4, 40}},  {2, true, {2, 20}},
                       {6, false, {60, 6}}, {4, false, {40, 4}}, {0, true, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sash << (c.vertical ? " vertical" : " horizontal"));
        const wxBitmap scaled = scaleSashGrip(grip, c.sash, c.vertical);
        // An invalid bitmap must not be asked for its size, so it is mapped to 0x0 here.
        EXPECT_EQ(scaled.IsOk() ? scaled.GetSize() : wxSize(0, 0), c.size);
    }
    EXPECT_FALSE(scaleSashGrip(wxNullBitmap, 6, true).IsOk());
}

TEST(SplitterWindow, SashColourGripAndHover) {
    CFrame frame;
    auto* splitter = new CSplitterWindow(frame.panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    auto* left = new wxPanel(splitter);
    auto* right = new wxPanel(splitter);
    // With no sash colour set, the sash is expected in the background colour.
    splitter->SetBackgroundColour(*wxBLUE);
    // Unsplit: no sash.
    left->Hide();
    right->Hide();
    EXPECT_EQ(pixelOf(drawnSash(*splitter), 150, 100), *wxWHITE);

    splitter->SplitVertically(left, right, 100);
    const int sash = splitter->GetSashSize();
    ASSERT_GT(sash, 0);
    wxImage drawn = drawnSash(*splitter);
    // The sash covers the columns 100 to 100 + sash - 1. Both edges are checked from the inside
    // and the outside.
    EXPECT_EQ(pixelOf(drawn, 100, 5), *wxBLUE);
    EXPECT_EQ(pixelOf(drawn, 100 + sash - 1, 195), *wxBLUE);
    EXPECT_EQ(pixelOf(drawn, 99, 5), *wxWHITE);
    EXPECT_EQ(pixelOf(drawn, 100 + sash, 5), *wxWHITE);

    // A grip no wider than the sash is drawn as it is, centred along it.
    const int gripWidth = std::min(sash, 4);
    splitter->setGripBitmap(false, new wxBitmap(plain(*wxRED, gripWidth, 40)), true);
    drawn = drawnSash(*splitter);
    // (200 - 40) / 2 = 80, so the grip takes the rows 80 to 119.
    const int top = (200 - 40) / 2;
    EXPECT_EQ(pixelOf(drawn, 100, top), *wxRED);
    EXPECT_EQ(pixelOf(drawn, 100 + gripWidth - 1, top + 39), *wxRED);
    EXPECT_EQ(pixelOf(drawn, 100, top - 1), *wxBLUE);
    EXPECT_EQ(pixelOf(drawn, 100, top + 40), *wxBLUE);

    // Horizontal: the grip turned across the sash, centred along the width.
    splitter->Unsplit();
    left->Show();
    right->Show();
    splitter->SplitHorizontally(left, right, 80);
    drawn = drawnSash(*splitter);
    // Turned, the grip is 40 wide and gripWidth high, then scaled to the sash height. With a sash
    // of 5 and a grip of 4 that is 50, starting at (300 - 50) / 2 = 125. The checks one pixel to
    // either side leave room for rounding.
    const int turnedWidth = sash * 40 / gripWidth;
    EXPECT_EQ(pixelOf(drawn, (300 - turnedWidth) / 2 + 1, 80), *wxRED);
    EXPECT_EQ(pixelOf(drawn, (300 - turnedWidth) / 2 - 1, 80), *wxBLUE);

    // Hover: only with a hover colour or grip does entering or leaving repaint.
    int paints = 0;
    const auto countPaints = [&paints](wxPaintEvent& event) {
        ++paints;
        // This handler is found before the splitter's own. Without Skip the splitter wouldn't
        // paint, and the area would stay marked as dirty.
        event.Skip();
    };
    splitter->Bind(wxEVT_PAINT, countPaints);
    // Handles the paints still pending from the splitting above, so the count starts from zero for
    // the hover alone.
    gt::yieldToEvents();
    paints = 0;
    splitter->OnEnterSash();
    gt::yieldToEvents();
    EXPECT_TRUE(splitter->isHovered());
    splitter->OnLeaveSash();
    gt::yieldToEvents();
    EXPECT_FALSE(splitter->isHovered());
    EXPECT_EQ(paints, 0);

    splitter->setSashColour(true, *wxGREEN);
    splitter->OnEnterSash();
    // Entering only queues the repaint, so the events have to be handled until it arrives.
    EXPECT_TRUE(gt::waitFor([&] { return paints > 0; }));
    // Row 80 is the first of the sash, and column 5 lies far to the left of the centred grip.
    EXPECT_EQ(pixelOf(drawnSash(*splitter), 5, 80), *wxGREEN);
    splitter->OnLeaveSash();
    EXPECT_EQ(pixelOf(drawnSash(*splitter), 5, 80), *wxBLUE);
    // The handler refers to the local counter, which goes out of scope before the frame does.
    // Unbind has to get the same named lambda as Bind, since wxWidgets finds it by its address.
    splitter->Unbind(wxEVT_PAINT, countPaints);
}

}  // namespace
}  // namespace common::components::wx

/*
 * Paints the disc gauge in a real window and compares single pixels of the capture with the
 * colours it was given. Scales are added first, then markers and ticks are attached by scale
 * index, and the range and value decide which scale is painted and how far it is filled. Colours
 * pass through the helpers as 0x00BBGGRR integers, so pixels and expected values compare directly.
 * One fixture adds a test host with a known background colour; the final test uses the shipped
 * skin's pictures instead and also saves a screenshot.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

namespace {

// Red takes the lowest byte and blue the third, so rgb(224, 216, 208) is 0x00D0D8E0. Shifts bind
// tighter than the bitwise or, and each argument must be at most 255 or it spills into the next
// channel.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | g << 8 | b << 16;
}

std::uint32_t pixelAt(const wxImage& image, int x, int y) {
    return rgb(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxBitmap solidBitmap(int width, int height, std::uint32_t colour) {
    wxImage image(width, height);
    // Takes the packed colour apart in the same order as rgb() builds it: red from the low byte,
    // then green, then blue.
    image.SetRGB(wxRect(0, 0, width, height), colour & 0xFF, (colour >> 8) & 0xFF,
                 (colour >> 16) & 0xFF);
    return wxBitmap(image);
}

// A gauge in a frame of its own, 301 pixels wide: its bar runs from x = 1 for 300 pixels.
class TimeOnCDGui : public ::testing::Test {
protected:
    TimeOnCDGui() {
        frame = new wxFrame(nullptr, wxID_ANY, "Time on disc", wxPoint(40, 40), wxSize(360, 120));
        panel = new wxPanel(frame);
        gauge = new CTimeOnCDCtrl(panel, wxID_ANY, wxPoint(20, 20), wxSize(301, 40));
        frame->Show();
    }
    ~TimeOnCDGui() override {
        // The frame owns the panel and the gauge as child windows, so destroying it removes all
        // three. The deletion is deferred until events are run.
        frame->Destroy();
        yieldToEvents();
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    CTimeOnCDCtrl* gauge = nullptr;
};

class TimeOnCDPaint : public TimeOnCDGui {
protected:
    TimeOnCDPaint() { host.controlColours[2] = kSkinBackground; }

    static constexpr std::uint32_t kSkinBackground = rgb(224, 216, 208);
    controlstest::CControlsTestHost host;
};

}  // namespace

TEST_F(TimeOnCDPaint, WithoutScalesOnlyTheSkinBackgroundIsPainted) {
    gauge->SetValue(10.0);
    const wxImage shot = captureWindow(*gauge);
    // Two opposite corners and a point in the middle of the 301 by 40 window. Even the outermost
    // pixels must show the background, so no outline or strip may appear without a scale.
    for (const wxPoint point : {wxPoint(0, 0), wxPoint(150, 20), wxPoint(300, 39)}) {
        EXPECT_EQ(pixelAt(shot, point.x, point.y), kSkinBackground) << point.x << "," << point.y;
    }
}

TEST_F(TimeOnCDPaint, TheFilledPartTakesItsOwnLookUpToTheValueAndTheBarZoomsOut) {
    const std::uint32_t empty = rgb(230, 236, 244);
    const std::uint32_t filled = rgb(0, 101, 215);
    const std::uint32_t emptyBeyond = rgb(128, 0, 0);
    const std::uint32_t filledBeyond = rgb(255, 0, 0);
    const std::uint32_t smallField = rgb(255, 255, 255);
    const std::uint32_t largeField = rgb(206, 220, 236);
    // The picture's green differs from both band colours, so a green pixel can only come from the
    // picture.
    const wxBitmap green = solidBitmap(6, 10, rgb(0, 160, 0));
    // Scale 0 up to 100, its capacity at 80; scale 1 up to 200 with a picture band from 150.
    gauge->AddScale(100.0);
    gauge->SetScaleLabelHeight(0, 13);
    gauge->AddMarker(0, 100.0, "small", smallField);
    // These two ticks share their colours, so the band from 0 to 50 is uniform. The band from 50
    // to 80 has different colours at its ends, and the samples below stay out of it.
    for (const double value : {0.0, 50.0}) {
        gauge->AddTick(0, value, 0.3, empty, filled, nullptr, nullptr, "", 0);
    }
    gauge->AddTick(0, 80.0, 0.0, emptyBeyond, filledBeyond, nullptr, nullptr, "", 0);
    gauge->AddScale(200.0);
    gauge->SetScaleLabelHeight(1, 13);
    gauge->AddMarker(1, 200.0, "large", largeField);
    gauge->AddTick(1, 0.0, 0.0, empty, filled, nullptr, nullptr, "", 0);
    // The same picture serves the empty and the filled look, so this band is green whichever side
    // of the value it lies on.
    gauge->AddTick(1, 150.0, 0.0, empty, filled, &green, &green, "", 0);
    // The value is clamped to this range before a scale is chosen. With an upper limit of 100 the
    // value 120 used below would never reach the second scale.
    gauge->SetRange(0.0, 200.0);

    // Bar rows lie below the 13-pixel strip; x = 1 + 3 x value on scale 0.
    const int barY = 30;
    // The fill ends at x = 1 + 3 x 30 = 91. The samples at 46, 121 and 271 therefore fall in the
    // filled part, the empty part and the empty part past the capacity.
    gauge->SetValue(30.0);
    wxImage shot = captureWindow(*gauge);
    EXPECT_EQ(pixelAt(shot, 1 + 3 * 15, barY), filled);
    EXPECT_EQ(pixelAt(shot, 1 + 3 * 40, barY), empty);
    EXPECT_EQ(pixelAt(shot, 1 + 3 * 90, barY), emptyBeyond);
    EXPECT_EQ(pixelAt(shot, 150, 7), smallField);

    // The fill now ends at x = 286, between the samples at 256 and 295, which both lie past the
    // capacity at 80.
    gauge->SetValue(95.0);
    shot = captureWindow(*gauge);
    EXPECT_EQ(pixelAt(shot, 1 + 3 * 85, barY), filledBeyond);
    EXPECT_EQ(pixelAt(shot, 1 + 3 * 98, barY), emptyBeyond);

    // Past 100 the second scale shows: 1.5 pixels a unit, its field and its picture band.
    gauge->SetValue(120.0);
    shot = captureWindow(*gauge);
    EXPECT_EQ(pixelAt(shot, 150, 7), largeField);
    // Multiplying before dividing keeps the integer arithmetic exact: 3 x 110 / 2 = 165, so x =
    // 166. The fill for 120 ends at 181, to the right of it.
    EXPECT_EQ(pixelAt(shot, 1 + 3 * 110 / 2, barY), filled);
    EXPECT_EQ(pixelAt(shot, 1 + 3 * 170 / 2, barY), rgb(0, 160, 0));
}

TEST_F(TimeOnCDGui, TheAudioCDLookInTheShippedSkin) {
    controlstest::CShippedSkin shipped;
    const auto picture = [&](const char16_t* name) {
        return std::unique_ptr<wxBitmap>(loadSkinWxBitmap(vanto::String(name)));
    };
    const std::unique_ptr<wxBitmap> free = picture(u"bar_free");
    const std::unique_ptr<wxBitmap> used = picture(u"bar_used");
    const std::unique_ptr<wxBitmap> limit = picture(u"bar_limit");
    const std::unique_ptr<wxBitmap> tooMuch = picture(u"bar_toomuch");
    ASSERT_TRUE(free && used && limit && tooMuch) << "the shipped skin's bar pictures";

    // An audio CD in seconds: a 74-minute scale and an 80-minute one that reaches a tenth
    // beyond, a tick each minute, captions each ten, beyond the capacity the red look.
    frame->SetClientSize(wxSize(640, 76));
    panel->SetSize(frame->GetClientSize());
    gauge->SetSize(wxRect(20, 20, 600, 36));
    gauge->SetOutline(rgb(255, 255, 255), rgb(0, 0, 0));
    const int capacities[] = {74 * 60, 80 * 60};
    for (std::size_t scale = 0; scale < 2; ++scale) {
        const int capacity = capacities[scale];
        // The first scale stops at its capacity of 4440 seconds, so it never gets a red tick. The
        // second runs on from 4800 to 5280.
        const double maximum = scale == 0 ? capacity : capacity * 1.1;
        gauge->AddScale(maximum);
        gauge->SetScaleLabelHeight(scale, 13);
        gauge->AddMarker(scale, capacity, wxString::Format("CD %d min", capacity / 60),
                         rgb(255, 255, 255));
        for (int second = 0; second <= maximum; second += 60) {
            const bool beyond = second > capacity;
            const wxString caption =
                second % 600 == 0 ? wxString::Format("%d:00", second / 60) : wxString();
            // True just once, at the first tick past the capacity: on the 80-minute scale at 4860,
            // because 4860 - 60 is 4800. It adds a tick in the ordinary look at the capacity
            // itself, ahead of the first red one, which keeps the ticks in ascending order.
            if (beyond && second - 60 <= capacity) {
                gauge->AddTick(scale, capacity, 0.0, rgb(56, 77, 115), rgb(0, 101, 215), free.get(),
                               used.get(), "", 0);
            }
            gauge->AddTick(scale, second, caption.empty() ? 0.3 : 0.5,
                           beyond ? rgb(128, 0, 0) : rgb(56, 77, 115),
                           beyond ? rgb(255, 0, 0) : rgb(0, 101, 215),
                           beyond ? limit.get() : free.get(), beyond ? tooMuch.get() : used.get(),
                           caption, 0);
        }
    }
    // 80 x 66 is 5280 seconds, the second scale's maximum written in whole numbers.
    gauge->SetRange(0.0, 80 * 66);
    gauge->SetValue(77 * 60);
    const wxImage shot = captureWindow(*panel);
    EXPECT_FALSE(saveScreenshot(shot, "timeoncd-audiocd").empty());
    // 77 minutes are beyond 74: the 80-minute scale shows them, still within its capacity.
    const wxImage bar = captureWindow(*gauge);
    // 3870 seconds is 64.5 minutes, halfway between two minute ticks, so no tick line is hit. It
    // gives x = 439, well inside the part filled up to 4620 seconds. Row 17 is just below the
    // 13-pixel strip.
    const double x = 1 + 598.0 * 3870 / (80 * 66);
    const std::uint32_t within = pixelAt(bar, static_cast<int>(x), 17);
    EXPECT_GT(within >> 16 & 0xFF, within & 0xFF) << "the used blue, not red";
}

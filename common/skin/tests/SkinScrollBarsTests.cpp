/*
 * Tests skinned scroll bars on a real list box in a visible frame, using screenshots and a
 * simulated mouse. The fixture attaches the skin and waits for the new bar width before a test
 * starts. Layout rectangles are relative to the bar, so they are moved into the frame's client
 * area to read pixels and on to screen coordinates to aim the mouse. GTK lays out and repaints
 * from its event loop, which is why results are polled for instead of read at once.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <memory>

#include "common/skin/SkinScrollBars.h"
#include "common/skin/tests/SkinTestPictures.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

using namespace testing;
namespace gui = vanto::gui::win32::testing;

// The four colours differ, so a single screenshot pixel tells track, button, thumb and hot thumb
// apart.
const wxColour kTrack(236, 238, 241);
const wxColour kButton(224, 227, 231);
const wxColour kThumb(150, 156, 164);
const wxColour kThumbHot(52, 120, 198);

SScrollBarLook look() {
    SScrollBarLook look;
    look.background = kTrack;
    look.buttonBackground = kButton;
    look.thumb = solidPatch(8, 8, kThumb, 3);
    look.thumbHot = solidPatch(8, 8, kThumbHot, 3);
    look.thumbDisabled = solidPatch(8, 8, wxColour(200, 200, 200), 3);
    look.arrowNormal = solid(6, 6, wxColour(70, 70, 70));
    look.arrowPressed = solid(6, 6, wxColour(20, 20, 20));
    look.arrowDisabled = solid(6, 6, wxColour(170, 170, 170));
    return look;
}

// A bar part's rectangle moved from the bar's coordinates to the frame's.
wxRect inFrame(const wxRect& part, const wxRect& bar) {
    return {part.x + bar.x, part.y + bar.y, part.width, part.height};
}

// A list box of 200 lines whose bars are skinned, in a frame of its own.
class SkinScrollBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Scroll bars", wxPoint(40, 40), wxSize(260, 240));
        m_list = new wxListBox(m_frame, wxID_ANY);
        // Far more lines than the 240-pixel frame can show, so the vertical bar has something to
        // scroll.
        for (int i = 0; i < 200; ++i) {
            m_list->Append(wxString::Format("Track %03d", i));
        }
        m_frame->Show();
        gui::waitFor([this] { return m_frame->IsShownOnScreen(); });
        m_scrolled = m_list->GetHandle();
        CSkinScrollBars::attachWithMargin(m_scrolled, look(), 14, 3);
        // The new width takes effect when GTK next allocates sizes; measuring the bar earlier
        // could give its old rectangle.
        gui::waitFor([this] {
            return gtk_widget_get_allocated_width(CSkinScrollBars::bar(m_scrolled, true)) == 14;
        });
    }
    void TearDown() override {
        // Deletion of a frame is deferred, so events are run here to complete it before the next
        // test.
        m_frame->Destroy();
        gui::yieldToEvents();
    }

    // The bar's rectangle in the frame's client area.
    wxRect barRect(bool vertical) {
        GtkWidget* bar = CSkinScrollBars::bar(m_scrolled, vertical);
        GtkAllocation allocation;
        gtk_widget_get_allocation(bar, &allocation);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_widget_get_window(bar), &x, &y);
        // A widget without its own GDK window reports its parent's, whose origin is not the bar's,
        // so the allocation offset is added. With a window origin of 50, an offset of 240 and a
        // client origin of 50, x becomes 50 + 240 - 50 = 240.
        if (!gtk_widget_get_has_window(bar)) {
            x += allocation.x;
            y += allocation.y;
        }
        const wxPoint client = m_frame->ClientToScreen(wxPoint(0, 0));
        return {x - client.x, y - client.y, allocation.width, allocation.height};
    }

    wxFrame* m_frame = nullptr;
    wxListBox* m_list = nullptr;
    // Borrowed from the list box, so it is valid only while the frame lives.
    GtkWidget* m_scrolled = nullptr;
};

TEST_F(SkinScrollBarsTest, BarsAreDrawnFromTheSkinAndScrollByTheirParts) {
    ASSERT_TRUE(CSkinScrollBars::isAttached(m_scrolled));
    const wxRect bar = barRect(true);
    EXPECT_EQ(bar.width, 14);
    const SScrollInfo start = CSkinScrollBars::info(m_scrolled, true);
    ASSERT_TRUE(start.isScrollable());
    EXPECT_EQ(start.position, 0);

    wxImage shot = gui::captureWindow(*m_frame);
    const CScrollBarLayout layout(wxRect(0, 0, bar.width, bar.height), true, start);
    const wxRect thumb = inFrame(layout.getPart(EScrollPart::Thumb), bar);
    const wxRect down = inFrame(layout.getPart(EScrollPart::SecondArrow), bar);
    EXPECT_EQ(pixel(shot, thumb.x + thumb.width / 2, thumb.y + thumb.height / 2), kThumb);
    // With the list at its top the short thumb is near the upper arrow, so a point 20 pixels below
    // the middle of the bar lies on bare track.
    EXPECT_EQ(pixel(shot, bar.x + 7, bar.y + bar.height / 2 + 20), kTrack);
    // Sampled at the button's edge, because the arrow picture covers its middle.
    EXPECT_EQ(pixel(shot, down.x, down.y + 1), kButton);
    gui::saveScreenshot(shot, "skin-scroll-bars");

    // The pointer belongs to the whole display, so the lock is held until the test ends.
    gui::CInputLock input;
    wxUIActionSimulator mouse;
    // Hovering the thumb shows the hot thumb.
    mouse.MouseMove(m_frame->ClientToScreen(thumb.GetPosition() + wxSize(7, thumb.height / 2)));
    gui::waitFor([&] {
        const wxImage now = gui::captureWindow(*m_frame);
        return pixel(now, thumb.x + thumb.width / 2, thumb.y + thumb.height / 2) == kThumbHot;
    });
    shot = gui::captureWindow(*m_frame);
    EXPECT_EQ(pixel(shot, thumb.x + thumb.width / 2, thumb.y + thumb.height / 2), kThumbHot);

    // A click on the down arrow scrolls one step, a click below the thumb one page.
    mouse.MouseMove(m_frame->ClientToScreen(down.GetPosition() + wxSize(7, down.height / 2)));
    mouse.MouseClick();
    EXPECT_TRUE(gui::waitFor(
        [&] { return CSkinScrollBars::info(m_scrolled, true).position > start.position; }));
    const SScrollInfo afterLine = CSkinScrollBars::info(m_scrolled, true);
    // Ten pixels above the down arrow is still track and well below the thumb, so the click asks
    // for a page.
    mouse.MouseMove(m_frame->ClientToScreen(wxPoint(bar.x + 7, down.y - 10)));
    mouse.MouseClick();
    EXPECT_TRUE(gui::waitFor([&] {
        return CSkinScrollBars::info(m_scrolled, true).position >= afterLine.position + start.page;
    }));

    // Dragging the thumb to the end of the track reaches the last page.
    const SScrollInfo now = CSkinScrollBars::info(m_scrolled, true);
    const wxRect moved = inFrame(CScrollBarLayout(wxRect(0, 0, bar.width, bar.height), true, now)
                                     .getPart(EScrollPart::Thumb),
                                 bar);
    mouse.MouseMove(m_frame->ClientToScreen(moved.GetPosition() + wxSize(7, 3)));
    mouse.MouseDown();
    // The press has to be processed before the pointer moves, or the move would not be seen as a
    // drag.
    gui::yieldToEvents();
    // Aiming 40 pixels past the end of the bar overshoots on purpose: the position must stop at
    // maximum - page + 1.
    mouse.MouseMove(m_frame->ClientToScreen(wxPoint(bar.x + 7, bar.GetBottom() + 40)));
    gui::yieldToEvents();
    mouse.MouseUp();
    EXPECT_TRUE(gui::waitFor([&] {
        const SScrollInfo end = CSkinScrollBars::info(m_scrolled, true);
        return end.position == end.maximum - end.page + 1;
    }));
}

TEST_F(SkinScrollBarsTest, DetachingGivesTheBarsBackToGtk) {
    const wxRect bar = barRect(true);
    const SScrollInfo info = CSkinScrollBars::info(m_scrolled, true);
    // The thumb's place is worked out while the skin is attached, so the same spot can be sampled
    // after detaching.
    const wxRect thumb = inFrame(CScrollBarLayout(wxRect(0, 0, bar.width, bar.height), true, info)
                                     .getPart(EScrollPart::Thumb),
                                 bar);
    CSkinScrollBars::detach(m_scrolled);
    EXPECT_FALSE(CSkinScrollBars::isAttached(m_scrolled));
    const wxImage shot = gui::captureWindow(*m_frame);
    // The GTK theme decides what appears here now, so the check asks only that it is not the
    // skin's thumb colour.
    EXPECT_NE(pixel(shot, thumb.x + thumb.width / 2, thumb.y + thumb.height / 2), kThumb);
    // Attaching again works on the same bars.
    CSkinScrollBars::attach(m_scrolled, look(), 14);
    EXPECT_TRUE(CSkinScrollBars::isAttached(m_scrolled));
}

}  // namespace
}  // namespace common::skin

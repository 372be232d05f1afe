#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "vanto/gui/ProgressBar.h"
#include "vanto/gui/win32/BarScale.h"
#include "vanto/gui/win32/CoreProgressBar.h"
#include "vanto/gui/win32/CoreSliderBar.h"
#include "vanto/gui/win32/tests/TestValueControls.h"
#include "vanto/gui/win32/tests/ValueScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

P<CProgressBar> newProgressBar(double position, double maximum) {
    const auto bar = newObject<CProgressBar>(nullptr, true, 0, nullptr);
    bar->setMaxPos(maximum);
    bar->setPos(position);
    return bar;
}

CCoreProgressBar& peerOf(CProgressBar& bar) {
    return dynamic_cast<CCoreProgressBar&>(*bar.getCoreWindow());
}

CCoreSliderBar& peerOf(CTestSliderBar& bar) {
    return dynamic_cast<CCoreSliderBar&>(*bar.getCoreWindow());
}

GtkWidget* scaleIn(GtkWidget* widget) {
    if (widget == nullptr || GTK_IS_SCALE(widget)) {
        return widget;
    }
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* const children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && !found; child = child->next) {
            found = scaleIn(GTK_WIDGET(child->data));
        }
        g_list_free(children);
    }
    return found;
}

// The middle of the slider's thumb on the screen.
wxPoint thumbOf(IWindow& slider) {
    GtkWidget* const scale = scaleIn(nativeOf(slider)->GetHandle());
    if (scale == nullptr) {
        return wxPoint();
    }
    GdkRectangle trough{};
    gtk_range_get_range_rect(GTK_RANGE(scale), &trough);
    int start = 0;
    int end = 0;
    gtk_range_get_slider_range(GTK_RANGE(scale), &start, &end);
    GtkAllocation allocation{};
    gtk_widget_get_allocation(scale, &allocation);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(scale), &originX, &originY);
    return wxPoint(originX + allocation.x + (start + end) / 2,
                   originY + allocation.y + trough.y + trough.height / 2);
}

TEST(BarPeersTest, ProgressBarShowsTheShareOfItsOwnersValues) {
    CValueScene scene("Writing the disc");
    scene.label("Track 5 of 12: Harbour Lights");
    const auto track = scene.place(newProgressBar(62, 100));
    scene.label("");
    scene.label("Whole disc: 41%");
    const auto disc = scene.place(newProgressBar(41, 100));
    disc->setBarHeightFactor(1.5);
    ASSERT_TRUE(scene.show(380));

    // The owner's value shows from the start.
    EXPECT_EQ(peerOf(*track).getNativePosition(), progressPosition(62, 100));
    EXPECT_EQ(peerOf(*disc).getNativePosition(), progressPosition(41, 100));
    scene.screenshot("peer-progress-bar");

    CCoreProgressBar& bar = peerOf(*track);
    track->setPos(50);
    EXPECT_EQ(bar.getNativePosition(), 32768);
    track->setPos(150);
    EXPECT_EQ(bar.getNativePosition(), 65535);
    track->setMaxPos(0);
    EXPECT_EQ(bar.getNativePosition(), 0);
    track->setMaxPos(3);
    track->setPos(1);
    EXPECT_EQ(bar.getNativePosition(), 21845);
    track->setPos(-4);
    EXPECT_EQ(bar.getNativePosition(), 0);
    EXPECT_DOUBLE_EQ(track->getPos(), -4);

    // Heights in lines of the window's font; no width of their own; unbounded at most.
    const std::int32_t line = bar.measureText(String(), nullptr).height;
    const SLayoutSize single = bar.getSizeOfType(kPreferredSize);
    const SLayoutSize tall = peerOf(*disc).getSizeOfType(kPreferredSize);
    EXPECT_EQ(single.width, 0);
    EXPECT_GE(single.height, line);
    EXPECT_EQ(tall.height, std::max(barHeight(line, 1.5), single.height));
    EXPECT_EQ(peerOf(*disc).getSizeOfType(kMinimumSize).height, tall.height);
    track->setBarHeightFactor(3);
    EXPECT_EQ(bar.getSizeOfType(kPreferredSize).height, 3 * line);
    const SLayoutSize most = bar.getSizeOfType(kMaximumSize);
    EXPECT_EQ(most.width, -1);
    EXPECT_EQ(most.height, -1);
}

TEST(BarPeersTest, SliderDragReportsEveryStepAsItsValueAndProgramChangesReportNothing) {
    const CInputLock input;
    CValueScene scene("Preview volume");
    scene.label("Volume of the preview player");
    const auto volume = scene.place(newObject<CTestSliderBar>(100, 1, 10));
    volume->setPos(25);
    ASSERT_TRUE(scene.show(380));

    CCoreSliderBar& peer = peerOf(*volume);
    EXPECT_EQ(peer.getPositionCount(), 100);
    EXPECT_EQ(peer.getNativePosition(), 25);
    EXPECT_EQ(peer.getTickFrequency(), 10);
    EXPECT_FALSE(peer.isVerticalTrack());

    // Each callback sees the value that the owner was given just before.
    std::vector<double> told;
    volume->getCallbacks().add([&told](ISliderBar& slider) { told.push_back(slider.getPos()); });
    volume->setPosCalls = 0;
    wxUIActionSimulator sim;
    const wxPoint thumb = thumbOf(*volume);
    sim.MouseMove(thumb);
    yieldToEvents();
    sim.MouseDown();
    yieldToEvents();
    for (int step = 1; step <= 6; ++step) {
        sim.MouseMove(thumb.x + step * 15, thumb.y);
        yieldToEvents();
    }
    sim.MouseUp();
    ASSERT_TRUE(waitFor([&peer] { return peer.getNativePosition() > 40; }));
    yieldToEvents();

    // Every report is a whole step of the maximum, rising with the drag, and the last one is
    // where the thumb stands.
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(volume->setPosCalls, static_cast<std::int32_t>(told.size()));
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    for (const double value : told) {
        EXPECT_EQ(value, std::floor(value));
    }
    std::vector<double> distinct = told;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 3u);
    EXPECT_DOUBLE_EQ(told.back(), peer.getNativePosition());
    EXPECT_DOUBLE_EQ(volume->getPos(), told.back());

    // A key press moves one step.
    told.clear();
    const double before = volume->getPos();
    nativeOf(*volume)->SetFocus();
    yieldToEvents();
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(waitFor([&] { return !told.empty(); }));
    yieldToEvents();
    EXPECT_DOUBLE_EQ(told.back(), before + 1);

    // The program's value moves the thumb and tells nobody.
    told.clear();
    volume->setPosCalls = 0;
    volume->setPos(60);
    yieldToEvents();
    EXPECT_EQ(peer.getNativePosition(), 60);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(volume->setPosCalls, 1);
    // Past the maximum: the thumb at the end, the value kept.
    volume->setPos(150);
    EXPECT_EQ(peer.getNativePosition(), 100);
    EXPECT_DOUBLE_EQ(volume->getPos(), 150);
    // A new step size derives the whole state again.
    volume->setPos(40);
    volume->setStepSize(10);
    EXPECT_EQ(peer.getPositionCount(), 10);
    EXPECT_EQ(peer.getNativePosition(), 4);
    EXPECT_EQ(peer.getTickFrequency(), 1);
    volume->setStepSize(1);
    volume->setPos(35);

    scene.movePointerAway(sim);
    scene.screenshot("peer-slider-bar");
    yieldToEvents();
    EXPECT_TRUE(told.empty());
}

TEST(BarPeersTest, SliderWithoutStepsKeepsItsThumbAndTurnsInPlace) {
    const CInputLock input;
    CValueScene scene("Crossfade");
    const auto fade = scene.place(newObject<CTestSliderBar>(0.4, 1, 0.1));
    fade->setPos(0.2);
    ASSERT_TRUE(scene.show(300));
    CCoreSliderBar& peer = peerOf(*fade);
    EXPECT_EQ(peer.getPositionCount(), 0);
    std::int32_t calls = 0;
    fade->getCallbacks().add([&calls](ISliderBar&) { ++calls; });

    wxUIActionSimulator sim;
    nativeOf(*fade)->SetFocus();
    yieldToEvents();
    sim.Char(WXK_RIGHT);
    sim.Char(WXK_END);
    yieldToEvents();
    EXPECT_EQ(peer.getNativePosition(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(fade->getPos(), 0.2);

    // Vertical for 1, horizontal for anything else; the same orientation again changes nothing.
    fade->setOrientation(kSliderVertical);
    EXPECT_TRUE(peer.isVerticalTrack());
    fade->setOrientation(kSliderVertical);
    EXPECT_TRUE(peer.isVerticalTrack());
    fade->setOrientation(2);
    EXPECT_FALSE(peer.isVerticalTrack());
    EXPECT_EQ(fade->getOrientation(), 2);
}

}  // namespace
}  // namespace vanto::gui::win32

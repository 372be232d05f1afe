#pragma once
// Screen arithmetic of the main program: monitors by point, monitor sizes at 96 DPI, lengths
// scaled to the screen's DPI, boxes fitted to an aspect ratio; moving child windows and
// letting pending events run while the GUI thread is busy.

#include <cstdint>
#include <vector>

#include "vanto/data/Rect.h"

class wxWindow;

// A monitor's place on the virtual screen.
struct SMonitorRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The system's monitors; none when the system cannot list them.
std::vector<SMonitorRect> systemMonitorRects();
// The index of the first monitor that holds the pixel, 0 when none does (and when the system
// cannot list its monitors); the system's monitors, or the given list.
std::int32_t monitorIndexAtPoint(std::int32_t x, std::int32_t y);
std::int32_t monitorIndexAtPoint(const std::vector<SMonitorRect>& monitors, std::int32_t x,
                                 std::int32_t y);
// The monitor's size counted in pixels at 96 DPI (truncated), and its DPI.
void monitorSizeAt96Dpi(std::int32_t index, std::int32_t& width, std::int32_t& height,
                        std::int32_t& dpi);
// Every value v becomes v x DPI / 96 (64-bit, truncated toward zero), DPI the screen's.
vanto::CRect scaleRectForDpi(const vanto::CRect& rect);
vanto::CPoint scalePointForDpi(const vanto::CPoint& point);
vanto::CSize scalePointForDpi(const vanto::CSize& size);
// The largest box of the aspect (width / height) inside the box w x h, at its full width or
// full height.
void fitToAspect(std::int32_t boxWidth, std::int32_t boxHeight, double aspect, std::int32_t& width,
                 std::int32_t& height);
// Moves the window by (dx, dy) without resizing it (a child within its parent).
void moveWindowBy(wxWindow& window, std::int32_t dx, std::int32_t dy);
// Runs the pending events of the GUI thread's loop; on other threads there is nothing to run
// here (their queues run in their alertable waits). Answers 0.
int pumpPendingMessages();

/*
 * Scrolls a content panel below a header that stays in place. The outer native window carries the
 * scroll bars, and a clip window inside it hosts the content and cuts it to the viewport.
 * updateScrollBars derives the steps and limits in m_steps from the panels' sizes; bar events and
 * the mouse wheel use them to work out a position, which goes to the portable owner.
 * setScrollPosition is the way back, moving the native thumbs to a given position.
 */
#include "vanto/gui/win32/CoreScrollPanel.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/win32/CoreButton.h"

namespace vanto::gui::win32 {

namespace {

// Used when the toolkit does not say how thick its bars are.
constexpr std::int32_t kDefaultBar = 16;

std::int32_t metric(wxSystemMetric which, wxWindow* window) {
    // wx answers -1 for a metric the platform does not know; 0 is treated alike, so a thickness is
    // above 0.
    const int value = wxSystemSettings::GetMetric(which, window);
    return value > 0 ? value : kDefaultBar;
}

CSize sizeOf(const P<IWindow>& window) {
    // A missing panel counts as empty, so it takes no room in the calculations.
    return window ? window->getSize() : CSize{0, 0};
}

}  // namespace

P<CCoreScrollPanel> CCoreScrollPanel::create(IScrollPanel* owner, IWindow* portable,
                                             IWin32WindowSystem* windowSystem) {
    auto* const window =
        new wxWindow(parentWindowOf(*portable), allocateControlIdOf(*portable), wxPoint(0, 0),
                     wxSize(0, 0), wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxHSCROLL | wxVSCROLL);
    window->Show(portable->isVisible());
    return newObject<CCoreScrollPanel>(owner, portable, windowSystem, window);
}

CCoreScrollPanel::CCoreScrollPanel(IScrollPanel* owner, IWindow* portable,
                                   IWin32WindowSystem* windowSystem, wxWindow* window)
    : CCoreWindow(portable, windowSystem, window, true),
      m_owner(owner),
      m_mode(owner->getScrollPolicy()),
      m_wheelScrolling(owner->getWheelScrolling()) {
    // Has to exist before updateScrollBars, which places it. As a wx child it is deleted with the
    // outer window.
    m_clip = new wxWindow(window, wxID_ANY, wxPoint(0, 0), wxSize(0, 0),
                          wxCLIP_SIBLINGS | wxCLIP_CHILDREN);
    updateScrollBars();
}

SScrollBarMetrics CCoreScrollPanel::barMetrics() const {
    // Asked afresh for each calculation, so a changed system setting counts from the next one on.
    return SScrollBarMetrics{metric(wxSYS_HSCROLL_Y, m_window), metric(wxSYS_VSCROLL_X, m_window)};
}

void CCoreScrollPanel::setScrollPolicy(std::int32_t mode) {
    m_mode = mode;
    updateScrollBars();
}

wxWindow* CCoreScrollPanel::childHostFor(IWindow& child) {
    // Only the content goes into the clip; another child, such as the header, must stay outside it
    // or it would be cut to the viewport.
    if (m_clip && &child == m_owner->getContentPanel().get()) {
        return m_clip;
    }
    return CCoreWindow::childHostFor(child);
}

void CCoreScrollPanel::placeClip() {
    if (!m_clip) {
        return;
    }
    // With a header 30 high and a viewport of 200 by 170, the clip starts at (0, 30) and ends at
    // (200, 200).
    const std::int32_t top = sizeOf(m_owner->getTopPanel()).height;
    const CSize viewport = getViewportSize();
    // wx reads -1 in SetSize as a default and not as a length, so a negative viewport is cut to 0.
    m_clip->SetSize(0, top, std::max(0, viewport.width), std::max(0, viewport.height));
    const P<IWindow> content = m_owner->getContentPanel();
    const P<ICoreWindow> core = content ? content->getCoreWindow() : nullptr;
    if (auto* const peer = dynamic_cast<CCoreWindow*>(core.get())) {
        // The content's native parent is the clip, which starts below the header; its peer is told
        // that start, (0, 30) for a header 30 high.
        peer->setNativeOrigin(CPoint{0, top});
    }
}

void CCoreScrollPanel::setScrollPosition(CPoint position) {
    placeClip();
    // A hidden bar is left alone. Setting a thumb from code sends no scroll event, so this does
    // not come back through dispatchMessage. The position is taken as given; scrollTo and
    // updateScrollBars apply the limits.
    if (m_steps.horizontalBar) {
        m_window->SetScrollPos(wxHORIZONTAL, position.x, true);
    }
    if (m_steps.verticalBar) {
        m_window->SetScrollPos(wxVERTICAL, position.y, true);
    }
}

void CCoreScrollPanel::updateVertLineStep() {
    // Renews this one step; limits and page steps stay as the last updateScrollBars left them.
    m_steps.verticalLine = lineStep(m_owner->getVertLineFactor(), getViewportSize().height);
}

void CCoreScrollPanel::updateHorzLineStep() {
    m_steps.horizontalLine = lineStep(m_owner->getHorzLineFactor(), getViewportSize().width);
}

CSize CCoreScrollPanel::getViewportSize() {
    return computeViewport(getSize(), sizeOf(m_owner->getContentPanel()),
                           sizeOf(m_owner->getTopPanel()), m_mode, barMetrics());
}

CSize CCoreScrollPanel::getViewportSizeFor(CSize size) {
    // The panels are not laid out for the size asked about, so their minimum sizes stand in for
    // the current ones.
    const auto least = [](const P<IWindow>& window) {
        if (!window) {
            return CSize{0, 0};
        }
        const SLayoutSize hint = window->getSizeOfType(kMinimumSize);
        return CSize{hint.width, hint.height};
    };
    return computeViewport(size, least(m_owner->getContentPanel()), least(m_owner->getTopPanel()),
                           m_mode, barMetrics());
}

void CCoreScrollPanel::updateScrollBars() {
    const CSize viewport = getViewportSize();
    const CSize content = sizeOf(m_owner->getContentPanel());
    m_steps = computeScrollSteps(viewport, content, m_owner->getHorzLineFactor(),
                                 m_owner->getVertLineFactor());
    placeClip();
    const CPoint position = m_owner->getScrollPosition();
    // A range of 0 hides a bar.
    m_window->SetScrollbar(wxHORIZONTAL, std::min(position.x, m_steps.horizontalMaximum),
                           m_steps.horizontalBar ? viewport.width : 0,
                           m_steps.horizontalBar ? content.width : 0, true);
    m_window->SetScrollbar(wxVERTICAL, std::min(position.y, m_steps.verticalMaximum),
                           m_steps.verticalBar ? viewport.height : 0,
                           m_steps.verticalBar ? content.height : 0, true);
    // Happens when the content shrinks or the viewport grows: at a limit of 300, a position of 350
    // is corrected to 300. It comes last, so that a call back from the owner finds the new steps,
    // and is skipped within the limits, so that a corrected position starts no further round.
    if (position.x > m_steps.horizontalMaximum || position.y > m_steps.verticalMaximum) {
        m_owner->setScrollPosition(CPoint{std::min(position.x, m_steps.horizontalMaximum),
                                          std::min(position.y, m_steps.verticalMaximum)});
    }
}

void CCoreScrollPanel::scrollTo(std::int32_t x, std::int32_t y) {
    // std::clamp needs an upper bound not below the lower one, so the maxima in m_steps must be at
    // least 0.
    m_owner->setScrollPosition(CPoint{std::clamp(x, 0, m_steps.horizontalMaximum),
                                      std::clamp(y, 0, m_steps.verticalMaximum)});
}

bool CCoreScrollPanel::dispatchMessage(wxEvent& event) {
    auto* const scroll = dynamic_cast<wxScrollWinEvent*>(&event);
    // Scroll events from other windows, and events of other kinds, take the base class's way.
    if (!scroll || event.GetEventObject() != m_window) {
        return CCoreWindow::dispatchMessage(event);
    }
    const bool horizontal = scroll->GetOrientation() == wxHORIZONTAL;
    const CPoint position = m_owner->getScrollPosition();
    std::int32_t value = horizontal ? position.x : position.y;
    const std::int32_t line = horizontal ? m_steps.horizontalLine : m_steps.verticalLine;
    const std::int32_t page = horizontal ? m_steps.horizontalPage : m_steps.verticalPage;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP) {
        value -= line;
    } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
        value += line;
    } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
        value -= page;
    } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
        value += page;
    } else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) {
        // While the thumb is dragged the event carries the absolute position, in the units of the
        // range set in updateScrollBars, so no step is added.
        value = scroll->GetPosition();
    } else if (type == wxEVT_SCROLLWIN_TOP) {
        value = 0;
    } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
        value = horizontal ? m_steps.horizontalMaximum : m_steps.verticalMaximum;
    }
    // The other axis keeps its position. Overshooting is left to scrollTo: 100 plus a page of 250
    // ends at 300 when that is the limit.
    scrollTo(horizontal ? value : position.x, horizontal ? position.y : value);
    return true;
}

bool CCoreScrollPanel::onMouseWheel(double delta, CPoint screenPoint) {
    // Called before the test of m_wheelScrolling, so the base class sees the wheel even when the
    // panel scrolls; its answer counts only when the panel does not.
    const bool handled = CCoreWindow::onMouseWheel(delta, screenPoint);
    if (!m_wheelScrolling) {
        return handled;
    }
    const CPoint position = m_owner->getScrollPosition();
    // A positive delta scrolls up: from 100 with a line of 20, a delta of 1 leads to 80 and -1 to
    // 120. The cast drops fractions, so 0.5 times 15 moves by 7.
    scrollTo(position.x, position.y - static_cast<std::int32_t>(delta * m_steps.verticalLine));
    return true;
}

CSize CCoreScrollPanel::contentToWindowSize(CSize size) {
    const SScrollBarMetrics bars = barMetrics();
    // Adds the bar's thickness across and keeps its length at twice the thickness or more. With
    // bars of 16 and a header of 30, content of 100 by 20 gives 116 by 62. For both bars or none
    // the size is returned unchanged.
    if (m_mode == kScrollVertical) {
        size.width += bars.verticalWidth;
        size.height =
            std::max(size.height, sizeOf(m_owner->getTopPanel()).height + 2 * bars.verticalWidth);
    } else if (m_mode == kScrollHorizontal) {
        size.height += bars.horizontalHeight;
        size.width = std::max(size.width, 2 * bars.horizontalHeight);
    }
    return size;
}

SLayoutSize CCoreScrollPanel::getSizeOfType(ESizeType type) {
    const auto hint = [type](const P<IWindow>& window) {
        return window ? window->getSizeOfType(type) : SLayoutSize{0, 0, true, true};
    };
    const SLayoutSize content = hint(m_owner->getContentPanel());
    const SLayoutSize top = hint(m_owner->getTopPanel());
    const SScrollBarMetrics bars = barMetrics();
    if (type == kMaximumSize) {
        SLayoutSize most = content;
        // A negative width means unbounded, so the narrower real bound wins: content -1 or 500
        // with a header of 300 gives 300.
        if (top.width >= 0 && (content.width < 0 || top.width < content.width)) {
            most.width = top.width;
            most.widthFixed = top.widthFixed;
        }
        if (content.height < 0 && top.height >= 0) {
            // Bounded by the header's height.
            most.height = top.height;
        }
        return most;
    }
    // The preferred size is the one at which nothing needs scrolling, so it is worked out as if
    // there were no bars.
    const std::int32_t mode = type == kPreferredSize ? kScrollNone : m_mode;
    // The content can scroll both ways and adds nothing: bars of 16 and a header of 30 give 48 by
    // 78.
    if (mode == kScrollBoth) {
        return SLayoutSize{2 * bars.horizontalHeight + bars.verticalWidth,
                           bars.horizontalHeight + top.height + 2 * bars.verticalWidth, true,
                           top.heightFixed};
    }
    // The header lies above the content, so heights add up and the greater width counts: content
    // of 100 by 200 under a header of 120 by 30 gives 120 by 230.
    SLayoutSize size{std::max(content.width, top.width), content.height + top.height,
                     content.widthFixed && top.widthFixed, content.heightFixed};
    // Along the scrolled axis the bar's least length replaces the content's: the 120 by 230 above
    // becomes 136 by 62 with a vertical bar of 16, or 32 by 246 with a horizontal one.
    if (mode == kScrollVertical) {
        size.width += bars.verticalWidth;
        size.height = top.height + 2 * bars.verticalWidth;
        size.heightFixed = top.heightFixed;
    } else if (mode == kScrollHorizontal) {
        size.width = 2 * bars.horizontalHeight;
        size.widthFixed = true;
        size.height += bars.horizontalHeight;
    }
    return size;
}

P<CCoreScrollSubPanel> CCoreScrollSubPanel::create(IWindow* owner,
                                                   IWin32WindowSystem* windowSystem) {
    // Made without scroll styles, since the bars belong to the panel around it, and with no size
    // until it is laid out.
    auto* const window =
        new wxWindow(parentWindowOf(*owner), allocateControlIdOf(*owner), wxPoint(0, 0),
                     wxSize(0, 0), wxCLIP_SIBLINGS | wxCLIP_CHILDREN);
    window->Show(owner->isVisible());
    return newObject<CCoreScrollSubPanel>(owner, windowSystem, window, true);
}

}  // namespace vanto::gui::win32

/*
 * Draws an image centred in a window and fills the rest with the background. Layout asks
 * getSizeOfType and adjustSize, painting asks paint, and adjustSize and paint share fitted, so the
 * size proposed to the layout and the size drawn follow the same rule. The setters merely store
 * their values; they neither lay out nor repaint.
 */
#include "vanto/gui/win32/CoreImageDisplay.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

namespace {

// The background without a colour of the window's own.
constexpr CColor kDefaultBackground = CColor::fromRGB(192, 192, 192);

// Rectangles without area are dropped, so paint can pass its margins unchecked. fillRect uses the
// text colour, which is therefore swapped in and restored.
void fill(IDraw& draw, const CRect& rect, CColor colour) {
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    const CColor previous = draw.getTextColor();
    draw.setTextColor(colour);
    draw.fillRect(rect);
    draw.setTextColor(previous);
}

}  // namespace

P<CCoreImageDisplay> CCoreImageDisplay::create(IImageDisplay* owner,
                                               IWin32WindowSystem* windowSystem) {
    auto* const window = new wxWindow(parentWindowOf(*owner), allocateControlIdOf(*owner),
                                      wxPoint(0, 0), wxSize(0, 0), wxCLIP_SIBLINGS);
    window->Show(owner->isVisible());
    return newObject<CCoreImageDisplay>(owner, windowSystem, window);
}

CCoreImageDisplay::CCoreImageDisplay(IImageDisplay* owner, IWin32WindowSystem* windowSystem,
                                     wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true),
      m_image(owner->getImage()),
      m_scale(owner->isScaleToFit()),
      m_resizable(owner->isResizable()) {
    // Every pixel is painted by the display itself.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// Without an image the result is 0 by 0.
CSize CCoreImageDisplay::fitted(CSize target) const {
    return m_image ? fittedImageSize(m_image->getSize(), target, m_scale) : CSize{0, 0};
}

SLayoutSize CCoreImageDisplay::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    // A scaled image asks for no room of its own, since it is drawn to fit the area it gets.
    const CSize size = m_image && !m_scale ? m_image->getSize() : CSize{0, 0};
    return SLayoutSize{size.width, size.height, true, true};
}

// Shrinks the proposal to the drawn image, which leaves no margins around it.
void CCoreImageDisplay::adjustSize(CSize& size) {
    if (!m_resizable) {
        size = fitted(size);
    }
}

void CCoreImageDisplay::paint(wxDC& dc) {
    const wxSize client = m_window->GetClientSize();
    const CSize area{client.GetWidth(), client.GetHeight()};
    const P<CDCDraw> screen = newObject<CDCDraw>(dc, false);
    // The default is set first and stands unless the window has a colour of its own.
    CColor background = kDefaultBackground;
    getBackgroundColor(background);
    if (!m_image) {
        fill(*screen, CRect{0, 0, area.width, area.height}, background);
        return;
    }
    // An image with transparency is composed over the background off screen.
    P<CDoubleBuffer> buffer;
    if (!m_image->isOpaque() && m_windowSystem) {
        buffer = m_windowSystem->acquireDoubleBuffer(m_window, *screen);
        fill(*buffer, buffer->getClipRect(), background);
    }
    IDraw& target = buffer ? static_cast<IDraw&>(*buffer) : *screen;
    const CSize size = fitted(area);
    // An area of 200 by 100 with an image drawn at 120 by 80 puts the image at (40, 10).
    const std::int32_t x = (area.width - size.width) / 2;
    const std::int32_t y = (area.height - size.height) / 2;
    const CSize own = m_image->getSize();
    // At its own size the image is drawn directly, without going through scaling.
    if (size.width == own.width && size.height == own.height) {
        target.drawImage(CPoint{x, y}, *m_image, nullptr, false);
    } else {
        target.drawImageScaled(CRect{x, y, size.width, size.height}, *m_image, nullptr, false);
    }
    if (buffer) {
        // The buffer must be copied to the screen before it returns to the window system. Its
        // background was filled in full, so the margins below are not needed.
        buffer->flushTo(*screen);
        m_windowSystem->releaseDoubleBuffer(buffer.get());
        return;
    }
    // Only the margins around an opaque image.
    fill(*screen, CRect{0, 0, x, area.height}, background);
    fill(*screen, CRect{0, 0, area.width, y}, background);
    // The right and bottom strips take what is left, including an odd pixel: a width of 201 with
    // an image of 120 has 40 on the left and 41 on the right. The strips overlap in the corners,
    // which is harmless as they share one colour.
    fill(*screen, CRect{x + size.width, 0, area.width - size.width - x, area.height}, background);
    fill(*screen, CRect{0, y + size.height, area.width, area.height - size.height - y}, background);
}

bool CCoreImageDisplay::dispatchMessage(wxEvent& event) {
    if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == m_window) {
        // Created even when nothing needs painting, because wx expects a wxPaintDC for each paint
        // event.
        wxPaintDC dc(m_window);
        if (!m_window->GetUpdateRegion().IsEmpty()) {
            paint(dc);
        }
        return true;
    }
    return CCoreWindow::dispatchMessage(event);
}

// Reports the erase as done, so no default background appears before the image and causes flicker.
bool CCoreImageDisplay::onEraseBackground(wxDC&) {
    return true;
}

}  // namespace vanto::gui::win32

/*
 * Paints a push button by hand and turns mouse input into presses. The mouse handlers and
 * setMouseInside change m_hot and m_pressed and repaint; faceState derives the face from these
 * flags and the enabled state, and paint draws it. The theme handle is opened in the constructor,
 * opened anew when the system colours change, and closed in onDestroy or at the latest in the
 * destructor. A null handle selects the classic look in both measuring and painting.
 */
#include "vanto/gui/win32/CoreImageButton.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

#include "vanto/gui/Image.h"
#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

// Width of the border on one side. Measuring without a theme adds it twice per direction, and
// painting insets the content by it plus one.
constexpr std::int32_t kEdge = 2;
// Space between the image and the text.
constexpr std::int32_t kImageGap = 2;
// Text formats: centred vertically, and also horizontally when there is no image.
constexpr std::uint32_t kTextVCenter = 4;
constexpr std::uint32_t kTextCenter = 1;

}  // namespace

P<CCoreImageButton> CCoreImageButton::create(IImageButton* portable,
                                             IWin32WindowSystem* windowSystem) {
    auto* const window = new wxWindow(parentWindowOf(*portable), allocateControlIdOf(*portable),
                                      wxPoint(0, 0), wxSize(0, 0), wxCLIP_SIBLINGS);
    window->Show(portable->isVisible());
    return newObject<CCoreImageButton>(portable, windowSystem, window);
}

CCoreImageButton::CCoreImageButton(IImageButton* portable, IWin32WindowSystem* windowSystem,
                                   wxWindow* window)
    : CCoreButton(portable, windowSystem, window), m_image(portable->getImage()) {
    // paint covers the whole client area, so wx must not erase the background before it, which
    // would flicker.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    openTheme();
}

CCoreImageButton::~CCoreImageButton() {
    closeTheme();
}

// Closing first keeps a reopened theme from leaking the old handle. Without a window system
// m_theme stays null.
void CCoreImageButton::openTheme() {
    closeTheme();
    if (m_windowSystem && m_window) {
        m_theme = m_windowSystem->openThemeData(m_window, "BUTTON");
    }
}

// Can be called repeatedly: the handle is cleared, so a second call, such as the destructor's
// after onDestroy, finds nothing to close.
void CCoreImageButton::closeTheme() {
    if (m_theme && m_windowSystem) {
        m_windowSystem->closeThemeData(m_theme);
    }
    m_theme = nullptr;
}

// Without a theme, fixed margins of 2 * 2 + 8 = 12 and 2 * 2 + 3 = 7 are added, so content of 60
// by 16 needs a window of 72 by 23. With one, the largest extent over the five states counts, so
// the button has room for each face and need not change size between them. A state whose query
// fails is ignored, and the result is not smaller than the content.
CSize CCoreImageButton::contentToWindowSize(CSize size) {
    if (!m_theme || !m_window) {
        return CSize{size.width + 2 * kEdge + 8, size.height + 2 * kEdge + 3};
    }
    CSize result = size;
    wxClientDC dc(m_window);
    for (const std::int32_t state : {kPushButtonDefaulted, kPushButtonDisabled, kPushButtonHot,
                                     kPushButtonNormal, kPushButtonPressed}) {
        CRect extent;
        if (m_windowSystem->getThemeBackgroundExtent(m_theme, dc, kPushButtonPart, state,
                                                     CRect{0, 0, size.width, size.height},
                                                     extent) == kThemeOk) {
            result.width = std::max(result.width, extent.width);
            result.height = std::max(result.height, extent.height);
        }
    }
    return result;
}

SLayoutSize CCoreImageButton::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    // Text and image stand side by side, so widths add up and the larger height wins. Text of 40
    // by 14 with a 16 by 16 image gives 40 + 16 + 2 = 58 by 16. Size types other than the maximum
    // share this result.
    CSize content = measureText(getText(), nullptr);
    if (m_image) {
        const CSize image = m_image->getSize();
        content.width += image.width + kImageGap;
        content.height = std::max(content.height, image.height);
    }
    const CSize size = contentToWindowSize(content);
    return SLayoutSize{size.width, size.height, true, true};
}

// Disabled outranks the mouse flags. A held button looks pressed only while the pointer is over
// it; dragging off clears m_hot and shows the normal face, although m_pressed stays set until the
// release.
std::int32_t CCoreImageButton::faceState() const {
    if (!m_window->IsEnabled()) {
        return kPushButtonDisabled;
    }
    if (m_pressed && m_hot) {
        return kPushButtonPressed;
    }
    return m_hot ? kPushButtonHot : kPushButtonNormal;
}

void CCoreImageButton::paint(wxDC& dc) {
    const wxSize size = m_window->GetClientSize();
    const CRect item{0, 0, size.GetWidth(), size.GetHeight()};
    const P<CDCDraw> draw = newObject<CDCDraw>(dc, false);
    CColor background;
    if (getBackgroundColor(background)) {
        // fillRect paints in the text colour, so that colour is borrowed for the fill and put back
        // afterwards.
        const CColor previous = draw->getTextColor();
        draw->setTextColor(background);
        draw->fillRect(item);
        draw->setTextColor(previous);
    } else {
        // Without a colour of its own the button shows its parent's background wherever the face
        // leaves pixels uncovered, such as at rounded corners.
        dc.SetBackground(wxBrush(m_window->GetParent()->GetBackgroundColour()));
        dc.Clear();
    }
    const std::int32_t state = faceState();
    // The inset is 3 on each side: an item of 100 by 30 leaves 94 by 24 at (3, 3). With a theme,
    // the call below supplies the theme's own content rectangle.
    CRect content{item.x + kEdge + 1, item.y + kEdge + 1, item.width - 2 * (kEdge + 1),
                  item.height - 2 * (kEdge + 1)};
    if (m_theme) {
        m_windowSystem->drawThemeBackground(m_theme, dc, kPushButtonPart, state, item, nullptr);
        m_windowSystem->getThemeBackgroundContentRect(m_theme, dc, kPushButtonPart, state, item,
                                                      content);
    } else {
        dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
        dc.SetBrush(wxBrush(m_window->GetBackgroundColour()));
        dc.DrawRectangle(toWxRect(item));
    }
    if (state == kPushButtonHot) {
        // The toolkit's hover face can be faint: a ring in the selection colour marks it.
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(toWxRect(item).Deflate(1), 3);
    }
    const String text = getText();
    if (!text.isEmpty()) {
        CRect textRect = content;
        std::uint32_t format = kTextVCenter | kTextCenter;
        // Beside an image the text starts after the image and the gap and is aligned left; a 16
        // pixel image moves it by 18 and narrows its rectangle by as much. Text alone is centred.
        if (m_image) {
            const std::int32_t shift = m_image->getSize().width + kImageGap;
            textRect.x += shift;
            textRect.width -= shift;
            format = kTextVCenter;
        }
        dc.SetFont(m_window->GetFont());
        CColor textColour;
        dc.SetTextForeground(getTextColor(textColour) ? toWxColour(textColour)
                                                      : m_window->GetForegroundColour());
        if (m_theme) {
            m_windowSystem->drawThemeText(m_theme, dc, kPushButtonPart, state, text, format,
                                          textRect);
        } else {
            dc.DrawLabel(toWxString(text), toWxRect(textRect),
                         (format & kTextCenter) != 0 ? wxALIGN_CENTER
                                                     : wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        }
    }
    if (m_image) {
        const CSize image = m_image->getSize();
        // Clipping keeps an image larger than the content off the border. The image is centred
        // vertically, and horizontally only when there is no text; otherwise it stands at the
        // left, where the text has made room. The clip must be popped again before the draw object
        // is used further.
        draw->pushClipRect(content);
        const std::int32_t x = content.x + (text.isEmpty() ? (content.width - image.width) / 2 : 0);
        const std::int32_t y = content.y + (content.height - image.height) / 2;
        draw->drawImage(CPoint{x, y}, *m_image, nullptr, false);
        draw->popClipRect();
    }
}

bool CCoreImageButton::dispatchMessage(wxEvent& event) {
    if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == m_window) {
        // wx requires a wxPaintDC in the handler of a paint event, as it is what marks the damaged
        // area as repainted.
        wxPaintDC dc(m_window);
        paint(dc);
        return true;
    }
    // The event is not consumed here: the base class gets it as well once the theme is fresh.
    if (event.GetEventType() == wxEVT_SYS_COLOUR_CHANGED) {
        openTheme();
    }
    return CCoreButton::dispatchMessage(event);
}

bool CCoreImageButton::onDestroy() {
    closeTheme();
    return CCoreButton::onDestroy();
}

bool CCoreImageButton::onMouseMove(CPoint point) {
    // The hover face is turned on only if leaving can be tracked, because otherwise nothing would
    // report the exit and the button could stay hot. The test of m_hot limits this to one repaint
    // per entry.
    if (m_theme && !m_hot && m_windowSystem && m_windowSystem->trackMouseLeave(m_window)) {
        m_hot = true;
        repaintNow(nullptr, false);
    }
    return CCoreButton::onMouseMove(point);
}

// Handles the leaving side only; entering is noticed by onMouseMove.
void CCoreImageButton::setMouseInside(bool inside) {
    if (!inside && m_hot) {
        m_hot = false;
        repaintNow(nullptr, false);
    }
    CCoreButton::setMouseInside(inside);
}

bool CCoreImageButton::onMouseButton(EButtonMessage message, std::int32_t button, CPoint point) {
    if (button == 0 && m_window) {
        // The second click of a fast pair arrives as a double click instead of a down message, so
        // it has to count as a press too. Setting m_hot makes faceState return the pressed face
        // even where no hover was tracked.
        if (message == EButtonMessage::down || message == EButtonMessage::doubleClick) {
            m_pressed = true;
            m_hot = true;
            repaintNow(nullptr, false);
        } else if (message == EButtonMessage::up && m_pressed) {
            // The flag is cleared wherever the button is released, but a press fires only inside
            // the client area. With a size of 80 by 24 the point (79, 23) still counts and (80,
            // 23) does not. A release without an earlier down is ignored.
            m_pressed = false;
            repaintNow(nullptr, false);
            const wxSize size = m_window->GetClientSize();
            if (point.x >= 0 && point.y >= 0 && point.x < size.GetWidth() &&
                point.y < size.GetHeight()) {
                firePress();
            }
        }
    }
    return CCoreButton::onMouseButton(message, button, point);
}

}  // namespace vanto::gui::win32

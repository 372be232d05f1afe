/*
 * Paints progress bars, sliders and up-down controls from pictures of the skin. The constructors
 * load the pictures that do not depend on the control's size, and paint() reads the current value
 * or state from the widget, has a picture composed for the given size and draws it. Values come
 * from the wx control when there is one, else from the GTK widget. The message overrides only keep
 * the hot and pressed parts and ask for repaints, then pass on to the base, except where a slider
 * is enabled or disabled. A painter serves several windows, so what it caches is tied to size or
 * value.
 */
#include "common/skin/ValuePainters.h"

#include <gtk/gtk.h>

#include <cmath>

#include <wx/dc.h>
#include <wx/gauge.h>
#include <wx/slider.h>

#include "common/skin/SkinBitmaps.h"
#include "common/skin/WidgetQueries.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

using vanto::gui::EColor;
using vanto::gui::EImage;
using vanto::gui::ESize;

namespace {

// GTK's progress fraction in steps of a thousandth, for bars that wx does not own.
constexpr int kFractionSteps = 1000;

// A picture that cannot be made becomes an invalid wxBitmap with its margins kept, so callers hold
// no null pointer but may need IsOk.
SMarginBitmap skinPicture(vanto::gui::IBaseSkinProvider& provider, EImage image) {
    auto [bitmap, margins] = makeSkinBitmap(provider, image);
    return {bitmap ? *bitmap : wxBitmap(), margins};
}

void fillWith(wxDC& dc, const wxSize& size, const wxColour& colour) {
    // The pen has the fill's colour, so the border pixels match the rest.
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void drawPicture(wxDC& dc, const wxBitmap& picture, bool enabled) {
    if (enabled) {
        dc.DrawBitmap(picture, 0, 0, true);
        return;
    }
    // A disabled control is its normal picture at half opacity, so the background filled before
    // shows through.
    dc.DrawBitmap(fadedBitmap(picture, 0.5), 0, 0, true);
}

}  // namespace

// The pictures are fetched once and kept for the painter's life. A look-up that throws leaves the
// constructor, and no painter exists.
CSkinnedProgressBarPainter::CSkinnedProgressBarPainter(vanto::P<vanto::gui::IBaseSkinProvider> skin)
    : CSkinnedPainterBase(std::move(skin)) {
    m_look.background = skinPicture(provider(), EImage::ProgressBar_Background);
    m_look.done = skinPicture(provider(), EImage::ProgressBar_Done);
    m_look.overlay = skinPicture(provider(), EImage::ProgressBar_ProgressOverlayRepeat).bitmap;
}

// Returns minimum, maximum and position. A bar without a wx gauge reports its fraction in
// thousandths, so 0.25 gives {0, 1000, 250}; a widget that is neither gives three zeros.
std::array<int, 3> CSkinnedProgressBarPainter::rangeAndPosition(WindowHandle window) {
    if (auto* gauge = dynamic_cast<wxGauge*>(findWxWindow(window))) {
        return {0, gauge->GetRange(), gauge->GetValue()};
    }
    if (window != nullptr && GTK_IS_PROGRESS_BAR(window)) {
        const double fraction = gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(window));
        return {0, kFractionSteps, static_cast<int>(std::lround(fraction * kFractionSteps))};
    }
    return {0, 0, 0};
}

void CSkinnedProgressBarPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    const std::array<int, 3> now = rangeAndPosition(window);
    // Composes again only when the size, range or position differs from the last paint. Two bars
    // served by this painter in turn may replace each other's picture, but neither is shown with
    // the other's value.
    if (!m_composed.IsOk() || m_composed.GetSize() != size || now != m_last) {
        m_composed = composeProgress(size, now[0], now[1], now[2], m_look);
        m_last = now;
    }
    // Background and enabled state are applied outside the cached picture, so a change of either
    // needs no new composition. On the direct path of the base this fill is the only background.
    fillWith(dc, size, getBackgroundColour(window, EColor::FormBackground));
    drawPicture(dc, m_composed, isEnabled(window));
}

CSkinnedTrackBarPainter::CSkinnedTrackBarPainter(vanto::P<vanto::gui::IBaseSkinProvider> skin)
    : CSkinnedPainterBase(std::move(skin)) {
    m_look.trackComplete = skinPicture(provider(), EImage::TrackBarTrackComplete);
    m_look.trackLeft = skinPicture(provider(), EImage::TrackBarTrackLeft);
    m_look.thumb = skinPicture(provider(), EImage::TrackBarThumb);
}

// Returns minimum, maximum and value. GTK keeps them as doubles, and they are rounded to the
// nearest whole number: 2.6 becomes 3.
std::array<int, 3> CSkinnedTrackBarPainter::rangeAndValue(WindowHandle window) {
    if (auto* slider = dynamic_cast<wxSlider*>(findWxWindow(window))) {
        return {slider->GetMin(), slider->GetMax(), slider->GetValue()};
    }
    if (window != nullptr && GTK_IS_RANGE(window)) {
        GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(window));
        return {static_cast<int>(std::lround(gtk_adjustment_get_lower(adjustment))),
                static_cast<int>(std::lround(gtk_adjustment_get_upper(adjustment))),
                static_cast<int>(std::lround(gtk_adjustment_get_value(adjustment)))};
    }
    return {0, 0, 0};
}

void CSkinnedTrackBarPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    fillWith(dc, size, getBackgroundColour(window, EColor::FormBackground));
    const std::array<int, 3> value = rangeAndValue(window);
    // The value is first turned into a pixel position for the thumb, and the track is composed
    // around it. Nothing is cached, so each paint shows the slider's current value.
    const int centre = trackBarThumbCentre(size, value[0], value[1], value[2]);
    drawPicture(dc, composeTrackBar(size, centre, m_look), isEnabled(window));
}

MessageResult CSkinnedTrackBarPainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                      bool& handled) {
    switch (message.kind) {
        // Leaves before the base class, which would mark the message handled and so keep it from
        // the slider.
        case EMessage::Enable:
            // The slider changes its own state; the next paint shows it.
            return 0;
        case EMessage::Scroll:
            // Only asks for a repaint; the message then stays unhandled in the base, so the slider
            // still does its own scrolling.
            invalidateWindow(window);
            break;
        default:
            break;
    }
    return CSkinnedPainterBase::processMessage(window, message, handled);
}

// Runs once the slider has dealt with the mouse, so the repaint finds the new value. Moves without
// the left button leave the value alone and cost no repaint.
void CSkinnedTrackBarPainter::afterMessage(WindowHandle window, SSkinMessage& message) {
    CSkinnedPainterBase::afterMessage(window, message);
    if ((message.kind == EMessage::MouseMove || message.kind == EMessage::ButtonDown) &&
        (message.keys & kButtonLeft) != 0) {
        invalidateWindow(window);
    }
}

CSkinnedUpDownControlPainter::CSkinnedUpDownControlPainter(
    vanto::P<vanto::gui::IBaseSkinProvider> skin)
    : CSkinnedPainterBase(std::move(skin)) {
    // The order normal, hover, pressed, disabled must match that of the arrows in paint(), since
    // both arrays go into the same look.
    const EImage backgrounds[4] = {
        EImage::UpDownButton_Background_Normal, EImage::UpDownButton_Background_Hover,
        EImage::UpDownButton_Background_Pressed, EImage::UpDownButton_Background_Disabled};
    for (std::size_t i = 0; i < 4; ++i) {
        m_backgrounds[i] = skinPicture(provider(), backgrounds[i]);
    }
    // The normal arrow sets the natural size for all four states, so the arrow does not change
    // size under the pointer.
    m_arrowSize = skinPicture(provider(), EImage::UpDownButton_Normal).bitmap.GetSize();
}

// A null window or one without an orientation counts as vertical.
bool CSkinnedUpDownControlPainter::isHorizontal(WindowHandle window) {
    return window != nullptr && GTK_IS_ORIENTABLE(window) &&
           gtk_orientable_get_orientation(GTK_ORIENTABLE(window)) == GTK_ORIENTATION_HORIZONTAL;
}

// Only the axis along which the two buttons lie matters. In a vertical control 20 wide and 40
// high, the point (5, 30) is looked up as 30 out of 40.
EUpDownPart CSkinnedUpDownControlPainter::partUnder(WindowHandle window,
                                                    const wxPoint& position) const {
    const std::optional<wxRect> rect = windowRect(window);
    if (!rect) {
        return EUpDownPart::None;
    }
    const bool horizontal = isHorizontal(window);
    return upDownPartAt(horizontal ? position.x : position.y,
                        horizontal ? rect->width : rect->height);
}

// Repaints only on a real change, so moving the pointer within one button draws nothing.
void CSkinnedUpDownControlPainter::setPart(WindowHandle window, EUpDownPart& part,
                                           EUpDownPart value) {
    if (part != value) {
        part = value;
        invalidateWindow(window);
    }
}

MessageResult CSkinnedUpDownControlPainter::processMessage(WindowHandle window,
                                                           SSkinMessage& message, bool& handled) {
    switch (message.kind) {
        case EMessage::MouseEnter:
            m_tracking = true;
            setPart(window, m_hot, partUnder(window, message.position));
            break;
        case EMessage::MouseMove:
            m_tracking = true;
            setPart(window, m_hot, partUnder(window, message.position));
            break;
        case EMessage::ButtonDown:
            setPart(window, m_pressed, partUnder(window, message.position));
            break;
        case EMessage::ButtonUp:
            // Cleared wherever the button is released, so a press that ends outside the control
            // does not leave a part drawn as pressed.
            m_pressed = EUpDownPart::None;
            invalidateWindow(window);
            break;
        case EMessage::MouseLeave:
            // Only the hot part goes; a pressed part stays until the button is released.
            m_hot = EUpDownPart::None;
            m_tracking = false;
            invalidateWindow(window);
            break;
        default:
            break;
    }
    return CSkinnedPainterBase::processMessage(window, message, handled);
}

void CSkinnedUpDownControlPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    SUpDownState state;
    state.horizontal = isHorizontal(window);
    state.enabled = isEnabled(window);
    state.hot = m_hot;
    state.pressed = m_pressed;
    const int margin = wxutil::dpiScale(provider().getSize(ESize::UpDownButtonMargin));
    // The arrow starts from its natural size and is fitted to the room the control leaves after
    // the margin, which has already been scaled for the screen's DPI.
    const wxSize arrow = fitArrow(m_arrowSize, upDownArrowSize(size, state.horizontal, margin));
    // Arrows are rendered at their final size, which is costly, so all four states are kept per
    // control size; a hover or press then only picks another bitmap.
    auto cached = m_arrows.find({size.x, size.y});
    if (cached == m_arrows.end()) {
        const EImage arrows[4] = {EImage::UpDownButton_Normal, EImage::UpDownButton_Hover,
                                  EImage::UpDownButton_Pressed, EImage::UpDownButton_Disabled};
        std::array<wxBitmap, 4> rendered;
        for (std::size_t i = 0; i < 4; ++i) {
            const vanto::gui::SSkinImage entry = provider().getImage(arrows[i]);
            const std::unique_ptr<wxBitmap> bitmap = renderSkinImage(*entry.uri, arrow.x, arrow.y);
            rendered[i] = bitmap ? *bitmap : wxBitmap();
        }
        // Stored only after all four are rendered, so an error in between leaves no half-filled
        // entry and the next paint tries again.
        cached = m_arrows.emplace(std::make_pair(size.x, size.y), rendered).first;
    }
    // Copying wx bitmaps shares their pixels, so filling the look at each paint is cheap.
    SUpDownLook look;
    look.backgrounds = m_backgrounds;
    look.arrows = cached->second;
    drawUpDown(dc, size, state, margin, look);
}

}  // namespace common::skin

/*
 * Maps a slider's real value onto the whole positions of a native slider and back. Changes by the
 * program are stored in a member and then go through updateTrackbar, which derives range, ticks
 * and thumb together. Moves by the user arrive in onReflectedCommand, which turns the native
 * position into a value for the owner and its callbacks. Both directions share m_positionCount, so
 * it has to match the range last given to the toolkit. Orientation takes its own path, straight to
 * the GTK scale.
 */
#include "vanto/gui/win32/CoreSliderBar.h"

#include <gtk/gtk.h>
#include <wx/slider.h>

#include <algorithm>

#include "vanto/gui/win32/BarScale.h"
#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/CoreProgressBar.h"

namespace vanto::gui::win32 {

namespace {

// Mask that clears both orientation bits before one is set, so that a turned slider never carries
// the two at once.
constexpr long kOrientationStyles = wxSL_HORIZONTAL | wxSL_VERTICAL;

long orientationStyle(std::int32_t orientation) {
    return orientation == kSliderVertical ? wxSL_VERTICAL : wxSL_HORIZONTAL;
}

// The scale widget inside the slider's widget (the widget itself when it is the scale).
GtkWidget* findScale(GtkWidget* widget) {
    if (widget == nullptr || GTK_IS_SCALE(widget)) {
        return widget;
    }
    if (!GTK_IS_CONTAINER(widget)) {
        return nullptr;
    }
    // GTK hands over a new list here but not the widgets in it: the list is freed below, the
    // children are left alone. The search goes depth first and stops at the first scale.
    GList* const children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = findScale(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    return found;
}

// One user action may send several of these types, for example a drag with its thumb tracks,
// release and final change. Each one that arrives is reported.
bool isScrollEvent(wxEventType type) {
    static const wxEventType kScrollEvents[] = {
        wxEVT_SCROLL_TOP,        wxEVT_SCROLL_BOTTOM,       wxEVT_SCROLL_LINEUP,
        wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,       wxEVT_SCROLL_PAGEDOWN,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED,
    };
    return std::find(std::begin(kScrollEvents), std::end(kScrollEvents), type) !=
           std::end(kScrollEvents);
}

}  // namespace

P<CCoreSliderBar> CCoreSliderBar::create(ISliderBar* owner, IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*owner);
    // The range of 0 to 1 only lasts until the constructor runs updateTrackbar, which sets the one
    // derived from the owner's values.
    auto* const slider = new wxSlider(
        parent, allocateControlIdOf(*owner), 0, 0, 1, wxPoint(0, 0), wxSize(0, 0),
        orientationStyle(owner->getOrientation()) | wxSL_AUTOTICKS | wxSL_BOTTOM | wxCLIP_SIBLINGS);
    slider->Show(owner->isVisible());
    return newObject<CCoreSliderBar>(owner, windowSystem, slider);
}

CCoreSliderBar::CCoreSliderBar(ISliderBar* owner, IWin32WindowSystem* windowSystem,
                               wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true),
      m_orientation(owner->getOrientation()),
      m_heightFactor(owner->getBarHeightFactor()),
      m_value(owner->getPos()),
      m_maximum(owner->getMaxPos()),
      m_stepSize(owner->getStepSize()),
      m_tickMarkDelta(owner->getTickMarkDelta()),
      m_owner(owner) {
    updateTrackbar();
}

void CCoreSliderBar::setOrientation(std::int32_t orientation) {
    if (orientation == m_orientation) {
        return;
    }
    m_orientation = orientation;
    applyOrientation();
}

void CCoreSliderBar::applyOrientation() {
    if (!m_window) {
        return;
    }
    const long style = orientationStyle(m_orientation);
    // The style bits are replaced so that what wx reports agrees with the GTK scale, which is
    // turned separately below and is what isVerticalTrack reads.
    m_window->SetWindowStyleFlag((m_window->GetWindowStyleFlag() & ~kOrientationStyles) | style);
    // The track is turned in place; the window keeps its place and size.
    if (GtkWidget* const scale = findScale(m_window->GetHandle())) {
        gtk_orientable_set_orientation(GTK_ORIENTABLE(scale), style == wxSL_VERTICAL
                                                                  ? GTK_ORIENTATION_VERTICAL
                                                                  : GTK_ORIENTATION_HORIZONTAL);
    }
    m_window->Refresh();
}

bool CCoreSliderBar::isVerticalTrack() const {
    GtkWidget* const scale = m_window ? findScale(m_window->GetHandle()) : nullptr;
    return scale != nullptr &&
           gtk_orientable_get_orientation(GTK_ORIENTABLE(scale)) == GTK_ORIENTATION_VERTICAL;
}

void CCoreSliderBar::setPos(double position) {
    // The exact comparison is intended: during a user's move the owner hands back the very double
    // stored just before, and stopping here keeps the ticks and thumb from being rebuilt in
    // mid-drag. An owner that passes a different value does move the thumb.
    if (position == m_value) {
        return;
    }
    m_value = position;
    updateTrackbar();
}

void CCoreSliderBar::setMaxPos(double maximum) {
    m_maximum = maximum;
    updateTrackbar();
}

void CCoreSliderBar::setStepSize(double step) {
    m_stepSize = step;
    updateTrackbar();
}

void CCoreSliderBar::setTickMarkDelta(double delta) {
    m_tickMarkDelta = delta;
    updateTrackbar();
}

// m_positionCount is stored before the window check, so it is right even without a native slider.
// The range has to come before SetValue, which is bound by it, and old ticks are cleared first
// because SetTick adds to those present.
void CCoreSliderBar::updateTrackbar() {
    const STrackbarScale scale = trackbarScale(m_value, m_maximum, m_stepSize, m_tickMarkDelta);
    m_positionCount = scale.positionCount;
    auto* const slider = wxDynamicCast(m_window, wxSlider);
    if (!slider) {
        return;
    }
    // The toolkit needs a range of at least one step; a slider without positions keeps its
    // thumb at 0 (moves are put back).
    slider->SetRange(0, std::max(scale.positionCount, 1));
    slider->ClearTicks();
    if (scale.positionCount > 0) {
        if (scale.tickFrequency > 0) {
            slider->SetTickFreq(scale.tickFrequency);
        }
        // The two ends always carry a mark.
        slider->SetTick(0);
        slider->SetTick(scale.positionCount);
    }
    slider->SetValue(scale.position);
}

std::int32_t CCoreSliderBar::getNativePosition() const {
    auto* const slider = wxDynamicCast(m_window, wxSlider);
    return slider ? slider->GetValue() : 0;
}

std::int32_t CCoreSliderBar::getTickFrequency() const {
    auto* const slider = wxDynamicCast(m_window, wxSlider);
    return slider ? slider->GetTickFreq() : 0;
}

SLayoutSize CCoreSliderBar::getSizeOfType(ESizeType type) {
    return barSizeHint(*this, type, m_heightFactor);
}

bool CCoreSliderBar::onReflectedCommand(wxCommandEvent& event) {
    auto* const slider = wxDynamicCast(m_window, wxSlider);
    if (slider && isScrollEvent(event.GetEventType())) {
        // With no positions the native range is still 0 to 1, so the user can push the thumb to 1.
        // It is set back to 0 and neither the owner nor its callbacks hear of it.
        if (m_positionCount == 0) {
            if (slider->GetValue() != 0) {
                slider->SetValue(0);
            }
        } else {
            m_value = sliderValueAt(slider->GetValue(), m_positionCount, m_maximum);
            // The owner's call back to setPos finds the value unchanged.
            const P<ISliderBar> owner(m_owner);
            // The owner gets the value before the callbacks run, so a callback that asks the owner
            // for its position can find the new one.
            owner->setPos(m_value);
            // The callback added last is called first.
            const auto entries = owner->getCallbacks().entries();
            for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
                it->callback(*owner);
            }
        }
    }
    return CCoreWindow::onReflectedCommand(event);
}

}  // namespace vanto::gui::win32

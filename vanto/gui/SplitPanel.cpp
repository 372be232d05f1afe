/*
 * Divides a panel into two panes with a draggable bar between them. The position is kept twice:
 * m_requestedPosition is what the layout starts from, m_splitPosition what remains once the panes'
 * minimums are applied. layout sets the sizes, place derives the positions from them, and
 * getSizeOfType works out the panel's own needs from the panes. A drag arrives in moveBarTo, which
 * turns a pixel into a value of the current mode, fires the callbacks and has the panel laid out
 * again.
 */
#include "vanto/gui/SplitPanel.h"

#include <algorithm>

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

namespace {

// A position mode's value as whole pixels (truncated toward zero).
std::int32_t pixels(double position) {
    return static_cast<std::int32_t>(position);
}

}  // namespace

CSplitPanel::CSplitPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                         IWindowSystem* windowSystem)
    : CCanvasWindow(properties, noProperties, flags, windowSystem) {
    makeChildren();
}

CSplitPanel::CSplitPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                         IWindowSystem* windowSystem, IWindow* parent, ILayoutGroup* group,
                         const P<ILayoutParams>& params)
    : CCanvasWindow(properties, noProperties, flags, windowSystem) {
    makeChildren();
    // The children must exist before the window is initialised, since layout, place and
    // setOrientation use them without a null test.
    initWindow(String(), parent, group, params);
}

CSplitPanel::~CSplitPanel() {
    // Comes first, while the panes and the bar are still there for any override that dispose
    // reaches.
    dispose();
    m_callbacks.clear();
    m_centerImage = nullptr;
    m_backImage = nullptr;
    m_bar = nullptr;
    m_secondPane = nullptr;
    m_firstPane = nullptr;
}

void CSplitPanel::makeChildren() {
    m_firstPane = newObject<CCanvasWindow>(nullptr, true, 0, nullptr, this, nullptr, nullptr);
    m_secondPane = newObject<CCanvasWindow>(nullptr, true, 0, nullptr, this, nullptr, nullptr);
    m_bar = newObject<CSplitBar>(this);
}

void CSplitPanel::setOrientation(std::int32_t orientation) {
    m_orientation = orientation;
    // The orientation must be stored before this call, because the bar reads it back from the
    // panel. No layout is started here.
    m_bar->updateCursor();
}

void CSplitPanel::setBackImageMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                                      std::int32_t bottom) {
    // The rectangle only carries four margins: width holds the right one and height the bottom
    // one, and getBackImageMargins unpacks them the same way.
    m_backImageMargins = CRect{left, top, right, bottom};
}

void CSplitPanel::getBackImageMargins(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                      std::int32_t& bottom) const {
    left = m_backImageMargins.x;
    top = m_backImageMargins.y;
    right = m_backImageMargins.width;
    bottom = m_backImageMargins.height;
}

// The length on the axis the panes share: the height for orientation 1, the width for any other
// value.
std::int32_t CSplitPanel::along(const SLayoutSize& size) const {
    return m_orientation == 1 ? size.height : size.width;
}

// The first call after resetLayout asks both panes, whatever reread says. Later calls keep the
// stored sizes, except that reread asks again for a minimum not yet fixed in both directions;
// layout wants that, getSizeOfType does not.
void CSplitPanel::readMinimums(bool reread) {
    if (!m_minimumsValid) {
        m_firstMinimum = m_firstPane->getSizeOfType(kMinimumSize);
        m_secondMinimum = m_secondPane->getSizeOfType(kMinimumSize);
        m_minimumsValid = true;
        return;
    }
    if (!reread) {
        return;
    }
    // A minimum that was not settled when it was read may have been settled since.
    if (!m_firstMinimum.widthFixed || !m_firstMinimum.heightFixed) {
        m_firstMinimum = m_firstPane->getSizeOfType(kMinimumSize);
    }
    if (!m_secondMinimum.widthFixed || !m_secondMinimum.heightFixed) {
        m_secondMinimum = m_secondPane->getSizeOfType(kMinimumSize);
    }
}

void CSplitPanel::resetLayout() {
    CCanvasWindow::resetLayout();
    m_minimumsValid = false;
}

bool CSplitPanel::layout(bool force) {
    readMinimums(true);
    const SLayoutSize own = getAssignedSize();
    // The room both panes share; it is negative when the panel is shorter than its bar, which the
    // clamping further down allows for.
    const std::int32_t available = along(own) - m_barSize;
    std::int32_t raw = 0;
    switch (m_positionMode) {
        case fixedFirst:
            raw = pixels(m_requestedPosition);
            break;
        case fixedSecond:
            raw = available - pixels(m_requestedPosition);
            break;
        default:
            // Adding 0.5 before the truncation rounds to the nearest pixel: a share of 0.5 of 101
            // pixels gives 51, leaving 50 for the second pane.
            raw = pixels(available * m_requestedPosition + 0.5);
            break;
    }
    std::int32_t first = std::max(raw, along(m_firstMinimum));
    std::int32_t second = available - first;
    // The second pane's minimum wins when both cannot be met.
    if (second < along(m_secondMinimum)) {
        // With 100 pixels available, 80 requested for the first pane and a second minimum of 30,
        // the second gets 30 and the first 70. Only m_splitPosition becomes 70; the request of 80
        // stays, so the first pane returns to 80 once there is room.
        second = along(m_secondMinimum);
        first = available - second;
    }
    // Minimums beyond the room can leave a length below zero: the panes get none, and the
    // value written back stays within the room.
    first = std::max(first, 0);
    second = std::max(second, 0);
    const std::int32_t used = std::min(first, std::max(available, 0));
    switch (m_positionMode) {
        case fixedFirst:
            m_splitPosition = used;
            break;
        case fixedSecond:
            // Measured from the far end, as this mode's value is the second pane's length: 100
            // available with 70 used stores 30.
            m_splitPosition = std::max(available, 0) - used;
            break;
        default:
            // Only a share the minimums changed is written back: the rounding to whole pixels
            // would otherwise move it a little at every size the panel passes through. Without
            // room beside the bar there is no share to measure: the stored one stays.
            m_splitPosition = available > 0 && used != raw ? static_cast<double>(used) / available
                                                           : m_requestedPosition;
            break;
    }
    // Both panes share one flag per direction, since either minimum can shift the split: while one
    // is unsettled, neither pane's size is final.
    const bool widthFixed =
        m_firstMinimum.widthFixed && m_secondMinimum.widthFixed && own.widthFixed;
    const bool heightFixed =
        m_firstMinimum.heightFixed && m_secondMinimum.heightFixed && own.heightFixed;
    if (m_orientation == 1) {
        m_firstPane->setAssignedSize(SLayoutSize{own.width, first, widthFixed, heightFixed});
        m_secondPane->setAssignedSize(SLayoutSize{own.width, second, widthFixed, heightFixed});
        m_bar->setAssignedSize(SLayoutSize{own.width, m_barSize, true, true});
    } else {
        m_firstPane->setAssignedSize(SLayoutSize{first, own.height, widthFixed, heightFixed});
        m_secondPane->setAssignedSize(SLayoutSize{second, own.height, widthFixed, heightFixed});
        m_bar->setAssignedSize(SLayoutSize{m_barSize, own.height, true, true});
    }
    // Each child is laid out in a statement of its own; joined in a single || expression, the
    // later ones would be skipped as soon as one reported a change.
    const bool firstChanged = m_firstPane->layout(force);
    const bool secondChanged = m_secondPane->layout(force);
    const bool barChanged = m_bar->layout(force);
    return firstChanged || secondChanged || barChanged;
}

void CSplitPanel::place(CPoint point) {
    m_firstPane->setPosition(CPoint{0, 0});
    // Taken from the size layout assigned, so layout has to run before place. A first pane of 70
    // and a bar of 5 put the bar at 70 and the second pane at 75.
    const std::int32_t length = along(m_firstPane->getAssignedSize());
    if (m_orientation == 1) {
        m_bar->setPosition(CPoint{0, length});
        m_secondPane->setPosition(CPoint{0, length + m_barSize});
    } else {
        m_bar->setPosition(CPoint{length, 0});
        m_secondPane->setPosition(CPoint{length + m_barSize, 0});
    }
    CCanvasWindow::place(point);
}

SLayoutSize CSplitPanel::getSizeOfType(ESizeType type) {
    SLayoutSize first;
    SLayoutSize second;
    if (type == kMinimumSize) {
        readMinimums(false);
        first = m_firstMinimum;
        second = m_secondMinimum;
    } else {
        first = m_firstPane->getSizeOfType(type);
        second = m_secondPane->getSizeOfType(type);
    }
    // A fixed length asks for at least that much room for its pane; -1 (no limit) stays.
    std::int32_t& firstLength = m_orientation == 1 ? first.height : first.width;
    std::int32_t& secondLength = m_orientation == 1 ? second.height : second.width;
    // The lengths are references into first and second, so raising one flows into the sum below: a
    // position of 70 over a first minimum of 40, with a bar of 5 and a second minimum of 30, asks
    // for 105.
    if (m_positionMode == fixedFirst && m_splitPosition > firstLength && firstLength != -1) {
        firstLength = pixels(m_splitPosition);
    } else if (m_positionMode == fixedSecond && m_splitPosition > secondLength &&
               secondLength != -1) {
        secondLength = pixels(m_splitPosition);
    }
    SLayoutSize result;
    if (m_orientation == 1) {
        result.width = std::max(first.width, second.width);
        result.height = first.height + m_barSize + second.height;
    } else {
        result.height = std::max(first.height, second.height);
        result.width = first.width + m_barSize + second.width;
    }
    result.widthFixed = first.widthFixed && second.widthFixed;
    result.heightFixed = first.heightFixed && second.heightFixed;
    return result;
}

// Takes the wished top left corner of the bar in the panel's coordinates and reads only the part
// along the split.
void CSplitPanel::moveBarTo(CPoint point) {
    const CSize size = getSize();
    const std::int32_t total = m_orientation == 1 ? size.height : size.width;
    const std::int32_t c = m_orientation == 1 ? point.y : point.x;
    const std::int32_t room = total - m_barSize;
    double value = 0;
    switch (m_positionMode) {
        case fixedFirst:
            value = std::min(c, room);
            break;
        case fixedSecond:
            // A panel of 105 with a bar of 5 has a room of 100, so a bar wished at 70 leaves 30
            // for the second pane. A wish of -10 would give 110 and is cut to 100; one past the
            // room turns negative and is raised to 0 below.
            value = std::min(room - c, room);
            break;
        default:
            // The share of the room beside the bar, as the layout reads it; without room the
            // stored share stays.
            value = room > 0 ? std::min(static_cast<double>(c) / room, 1.0) : m_splitPosition;
            break;
    }
    value = std::max(value, 0.0);
    // Both values must match. If the minimums had turned a request of 80 into 70, a drag to 70
    // still goes on, so that 70 replaces the old request.
    if (value == m_splitPosition && value == m_requestedPosition) {
        return;
    }
    setSplitPosition(value);
    // The callbacks run before the new layout, so the minimums have not yet been applied to the
    // value and may still change it.
    fireCallbacks(m_callbacks, static_cast<ISplitPanel&>(*this));
    relayout();
    repaintNow(nullptr, true);
}

}  // namespace vanto::gui

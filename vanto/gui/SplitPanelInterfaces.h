#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/Window.h"

namespace vanto::gui {

// Two panes with a bar between them that the user drags. The panes sit side by side
// (orientation 0) or one above the other (orientation 1). The split position is read in the
// position mode: the first pane's share of the room beside the bar (proportional), the first
// pane's length (fixedFirst) or the second pane's length (fixedSecond), in pixels. Every
// layout pass turns it into pane lengths, keeps both panes' minimum sizes and writes the
// value it used back. The setters store only: the caller lays the panel out again when the
// change is to show (setOrientation also sets the bar's mouse cursor at once). GUI thread
// only.
class ISplitPanel : public virtual IWindow {
public:
    using Callbacks = TCallbackList<ISplitPanel&>;

    static constexpr std::int32_t proportional = 0;
    static constexpr std::int32_t fixedFirst = 1;
    static constexpr std::int32_t fixedSecond = 2;

    virtual void setOrientation(std::int32_t orientation) = 0;
    virtual std::int32_t getOrientation() const = 0;
    virtual void setPositionMode(std::int32_t mode) = 0;
    virtual std::int32_t getPositionMode() const = 0;
    virtual void setSplitPosition(double position) = 0;
    virtual double getSplitPosition() const = 0;
    virtual void setBarSize(std::int32_t size) = 0;
    virtual std::int32_t getBarSize() const = 0;
    // Drawn over the whole bar in place of its flat face; the margins keep their size.
    virtual void setBackImage(IImage* image) = 0;
    virtual P<IImage> getBackImage() const = 0;
    virtual void setBackImageMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom) = 0;
    virtual void getBackImageMargins(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                     std::int32_t& bottom) const = 0;
    // Drawn unscaled in the middle of the bar in place of its grip.
    virtual void setCenterImage(IImage* image) = 0;
    virtual P<IImage> getCenterImage() const = 0;
    virtual P<IWindow> getFirstPane() const = 0;
    virtual P<IWindow> getSecondPane() const = 0;
    // Fired when a drag of the bar changed the split position, before the panes move.
    virtual Callbacks& getCallbacks() = 0;
};

}  // namespace vanto::gui

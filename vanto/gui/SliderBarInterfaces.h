#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

// The slider's orientations; any value other than vertical shows a horizontal track.
enum ESliderOrientation : std::int32_t { kSliderHorizontal = 0, kSliderVertical = 1 };

// The peer of a slider: a native track with a thumb and tick marks whose whole steps it maps
// onto the slider's real values. Every move of the user is reported through the owner's
// setPos and then its callbacks.
class ICoreSliderBar : public virtual ICoreWindow {
public:
    virtual void setOrientation(std::int32_t orientation) = 0;
    virtual void setBarHeightFactor(double factor) = 0;
    // Nothing when equal to the peer's copy.
    virtual void setPos(double position) = 0;
    // The peer's copy: the value last given or last chosen by the user.
    virtual double getPos() = 0;
    virtual void setMaxPos(double maximum) = 0;
    // The value distance of one native step; 0 or less: 32767 steps.
    virtual void setStepSize(double step) = 0;
    // The value distance of two tick marks; 0 or less: marks at the two ends only.
    virtual void setTickMarkDelta(double delta) = 0;
};

// The portable slider: the user picks a real value between 0 and a maximum. Values are
// stored unchanged; each setter tells the peer first. GUI thread only.
class ISliderBar : public virtual IWindow {
public:
    // Called with the slider after every move of the user, in list order.
    using Callbacks = TCallbackList<ISliderBar&>;

    virtual void setOrientation(std::int32_t orientation) = 0;
    virtual std::int32_t getOrientation() const = 0;
    virtual void setBarHeightFactor(double factor) = 0;
    virtual double getBarHeightFactor() const = 0;
    virtual void setPos(double position) = 0;
    // The peer's value while there is one.
    virtual double getPos() = 0;
    virtual void setMaxPos(double maximum) = 0;
    virtual double getMaxPos() const = 0;
    virtual void setStepSize(double step) = 0;
    virtual double getStepSize() const = 0;
    virtual void setTickMarkDelta(double delta) = 0;
    virtual double getTickMarkDelta() const = 0;
    virtual Callbacks& getCallbacks() = 0;
};

// Registered as "vanto.gui.CoreSliderBarFactory".
class ICoreSliderBarFactory : public virtual IBase {
public:
    virtual P<ICoreSliderBar> createCoreSliderBar(ISliderBar* owner, IValueList* properties,
                                                  bool noProperties) = 0;
};

}  // namespace vanto::gui

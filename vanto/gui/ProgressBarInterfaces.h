#pragma once

#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

// The peer of a progress bar: a native bar that shows position / maximum. It keeps copies
// of the values it was given; nothing is reported back.
class ICoreProgressBar : public virtual ICoreWindow {
public:
    // The preferred height in text lines of the window's font.
    virtual void setBarHeightFactor(double factor) = 0;
    virtual void setPos(double position) = 0;
    virtual void setMaxPos(double maximum) = 0;
};

// The portable progress bar: shows how far an operation has come. Its values are stored
// unchanged (no clamping); each setter tells the peer first. GUI thread only.
class IProgressBar : public virtual IWindow {
public:
    virtual void setBarHeightFactor(double factor) = 0;
    virtual double getBarHeightFactor() const = 0;
    virtual void setPos(double position) = 0;
    virtual double getPos() const = 0;
    virtual void setMaxPos(double maximum) = 0;
    virtual double getMaxPos() const = 0;
};

// Registered as "vanto.gui.CoreProgressBarFactory".
class ICoreProgressBarFactory : public virtual IBase {
public:
    virtual P<ICoreProgressBar> createCoreProgressBar(IProgressBar* owner, IValueList* properties,
                                                      bool noProperties) = 0;
};

}  // namespace vanto::gui

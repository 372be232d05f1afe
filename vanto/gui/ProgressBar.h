#pragma once

#include <cstdint>

#include "vanto/gui/ProgressBarInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable progress bar ("vanto.gui.CoreProgressBarFactory"): shows position / maximum as
// a filled bar. It only displays: no listeners, no callbacks. The three values are stored as
// given (no validation, no clamping, no equality test); each setter tells the peer first and
// then stores, and a new peer reads them from the getters. Defaults: position 0, maximum 1,
// bar height factor 1. GUI thread only.
class CProgressBar : public CWindow, public virtual IProgressBar {
public:
    CProgressBar(IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem);
    ~CProgressBar() override;

    void setBarHeightFactor(double factor) override;
    double getBarHeightFactor() const override { return m_barHeightFactor; }
    void setPos(double position) override;
    double getPos() const override { return m_position; }
    void setMaxPos(double maximum) override;
    double getMaxPos() const override { return m_maxPosition; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreProgressBar> m_peer;
    double m_position = 0.0;
    double m_maxPosition = 1.0;
    double m_barHeightFactor = 1.0;
};

}  // namespace vanto::gui

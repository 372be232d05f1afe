#pragma once

#include <cstdint>

#include "vanto/gui/SliderBarInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable slider ("vanto.gui.CoreSliderBarFactory"): the user picks a real value between
// 0 and a maximum on a track of whole native steps. Values are stored as given (no
// validation, no clamping, no equality test); each setter tells the peer first and then
// stores, and a new peer reads them from the getters. The position is the peer's while there
// is one: a move of the user reaches setPos (so it survives the peer) and then the callbacks,
// the one added last first. Defaults: horizontal, position 0, maximum 1, factor 1, no step
// size (32767 native steps), no tick distance (marks at the ends only). GUI thread only.
class CSliderBar : public CWindow, public virtual ISliderBar {
public:
    CSliderBar(IValueList* properties, bool noProperties, std::int32_t flags,
               IWindowSystem* windowSystem);
    ~CSliderBar() override;

    void setOrientation(std::int32_t orientation) override;
    std::int32_t getOrientation() const override { return m_orientation; }
    void setBarHeightFactor(double factor) override;
    double getBarHeightFactor() const override { return m_barHeightFactor; }
    void setPos(double position) override;
    double getPos() override;
    void setMaxPos(double maximum) override;
    double getMaxPos() const override { return m_maxPosition; }
    void setStepSize(double step) override;
    double getStepSize() const override { return m_stepSize; }
    void setTickMarkDelta(double delta) override;
    double getTickMarkDelta() const override { return m_tickMarkDelta; }
    Callbacks& getCallbacks() override { return m_callbacks; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreSliderBar> m_peer;
    std::int32_t m_orientation = kSliderHorizontal;
    double m_position = 0.0;
    double m_maxPosition = 1.0;
    double m_barHeightFactor = 1.0;
    double m_stepSize = 0.0;
    double m_tickMarkDelta = 0.0;
    Callbacks m_callbacks;
};

}  // namespace vanto::gui

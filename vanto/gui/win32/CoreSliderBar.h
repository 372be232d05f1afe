#pragma once

#include "vanto/gui/SliderBarInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

namespace vanto::gui::win32 {

// The peer of a portable slider: a wxSlider with tick marks whose whole positions stand for
// the slider's real values (BarScale.h). Any change of the value, maximum, step size or tick
// distance derives the whole native state again. Every scroll event of the user (each drag
// step, each key, the release) gives the owner's setPos the value of the native position and
// then runs the owner's callbacks in list order; a slider without positions keeps its thumb at
// the start and reports nothing. The program's changes are not reported. The owner is not
// held: it owns the peer. GUI thread only. Raises CCastError when the owner's parent has no
// core window of this back end.
class CCoreSliderBar : public CCoreWindow, public virtual ICoreSliderBar {
public:
    static P<CCoreSliderBar> create(ISliderBar* owner, IWin32WindowSystem* windowSystem);

    CCoreSliderBar(ISliderBar* owner, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setOrientation(std::int32_t orientation) override;
    void setBarHeightFactor(double factor) override { m_heightFactor = factor; }
    void setPos(double position) override;
    double getPos() override { return m_value; }
    void setMaxPos(double maximum) override;
    void setStepSize(double step) override;
    void setTickMarkDelta(double delta) override;

    // The native state: the largest position, the thumb's position and the tick frequency.
    std::int32_t getPositionCount() const { return m_positionCount; }
    std::int32_t getNativePosition() const;
    std::int32_t getTickFrequency() const;
    bool isVerticalTrack() const;

    SLayoutSize getSizeOfType(ESizeType type) override;

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;

private:
    void updateTrackbar();
    void applyOrientation();

    std::int32_t m_orientation;
    double m_heightFactor;
    double m_value;
    double m_maximum;
    double m_stepSize;
    double m_tickMarkDelta;
    std::int32_t m_positionCount = 0;
    ISliderBar* m_owner;
};

}  // namespace vanto::gui::win32

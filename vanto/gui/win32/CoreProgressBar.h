#pragma once

#include "vanto/gui/ProgressBarInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

namespace vanto::gui::win32 {

// The peer of a portable progress bar: a wxGauge over the fixed range 0 to 65535 that shows
// its copies of value / maximum (BarScale.h). It shows the owner's values from the start.
// Keeps no reference to the owner; reports nothing back. GUI thread only. Raises CCastError
// when the owner's parent has no core window of this back end.
class CCoreProgressBar : public CCoreWindow, public virtual ICoreProgressBar {
public:
    static P<CCoreProgressBar> create(IProgressBar* owner, IWin32WindowSystem* windowSystem);

    CCoreProgressBar(IProgressBar* owner, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setBarHeightFactor(double factor) override { m_heightFactor = factor; }
    void setPos(double position) override;
    void setMaxPos(double maximum) override;

    // The native position shown now.
    std::int32_t getNativePosition() const;

    SLayoutSize getSizeOfType(ESizeType type) override;

private:
    void updatePosition();

    double m_heightFactor;
    double m_value;
    double m_maximum;
};

// The size hint of a bar control: no width, unbounded at most; its height is the bar height
// of the factor (BarScale.h), never less than the toolkit's control needs.
SLayoutSize barSizeHint(CCoreWindow& bar, ESizeType type, double heightFactor);

}  // namespace vanto::gui::win32

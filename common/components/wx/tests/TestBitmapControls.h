#pragma once

#include <cstdint>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/tglbtn.h>

#include "common/components/wx/BitmapButtons.h"
#include "common/components/wx/BitmapControlBase.h"

namespace common::components::wx::testing {

// Bitmap controls as the suite's buttons answer their states: a plain button with five
// states, toggle and radio buttons with ten. A forced state (>= 0) stands for the situation a
// screenshot shows without the mouse.
template <class T, bool kTwoState>
class TTestBitmapControl : public TBitmapControlBase<T> {
public:
    using TBitmapControlBase<T>::TBitmapControlBase;

    std::int32_t getStateCount() override { return kTwoState ? 10 : 5; }
    std::int32_t getCurrentState() override {
        if (m_forced >= 0) {
            return m_forced;
        }
        bool checked = false;
        if constexpr (kTwoState) {
            checked = T::GetValue();
        }
        return this->trackedState(checked);
    }
    std::int32_t getFallbackState(std::int32_t state) override {
        return kTwoState ? twoStateFallback(state) : (state <= 0 ? -1 : 0);
    }
    bool isBaseState(std::int32_t state) override {
        return state == 0 || (kTwoState && state == 5);
    }

    void force(std::int32_t state) {
        m_forced = state;
        T::Refresh();
    }
    void setLook(bool requireBackground, bool labelBesideIcon) {
        this->m_requireBackground = requireBackground;
        this->m_labelBesideIcon = labelBesideIcon;
    }

private:
    std::int32_t m_forced = -1;
};

using CTestButton = TTestBitmapControl<wxButton, false>;
using CTestToggleButton = TTestBitmapControl<wxToggleButton, true>;
using CTestRadioButton = TTestBitmapControl<wxRadioButton, true>;

}  // namespace common::components::wx::testing

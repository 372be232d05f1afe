#pragma once
// Equalizer settings of an audio track.

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

// A preset index (0 ... 18 select the equalizer's presets; -1 is none) and the text its owner
// shows for it. Shared through framework references; the values are fixed once made, so any
// thread may read them.
class CEqualizerData : public vanto::CObject {
public:
    CEqualizerData(int32_t preset, vanto::String text)
        : m_preset(preset), m_text(std::move(text)) {}

    int32_t preset() const { return m_preset; }
    const vanto::String& text() const { return m_text; }

private:
    const int32_t m_preset;
    const vanto::String m_text;
};

#pragma once

#include <wx/dc.h>

namespace graphics {

// A drawing context with effects over a target wx DC. The transformation and the areas of a
// painting pass are the paint context's (PaintContext.h). GUI thread.
class IEffectDC {
public:
    virtual ~IEffectDC() = default;

    virtual wxDC& getDC() = 0;
};

// An effect drawing context over a DC of type DC that outlives it.
template <class DC>
class TEffectDC : public IEffectDC {
public:
    explicit TEffectDC(DC& dc) : m_dc(dc) {}

    TEffectDC(const TEffectDC&) = delete;
    TEffectDC& operator=(const TEffectDC&) = delete;

    wxDC& getDC() override { return m_dc; }

private:
    DC& m_dc;
};

}  // namespace graphics

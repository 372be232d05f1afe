#pragma once

#include "graphics/EffectGraphicsContext.h"

namespace graphics {

// The smoothing of lines and shapes a painter asks for. None and HighSpeed draw without
// anti-aliasing.
enum class ESmoothingMode : int {
    Default = 0,
    HighSpeed = 1,
    HighQuality = 2,
    None = 3,
    AntiAlias = 4,
};

// The quality settings of one piece of drawing on an effect graphics context: saves the
// context's state when made and restores it when destroyed, and sets smoothing, text
// anti-aliasing and interpolation between. A setting the context refuses is only recorded
// (getFailedCalls); the drawing goes on. Lives on the stack of one drawing call; GUI thread.
class CGraphicsQualityScope {
public:
    explicit CGraphicsQualityScope(TEffectGraphicsContext& context);
    ~CGraphicsQualityScope();

    CGraphicsQualityScope(const CGraphicsQualityScope&) = delete;
    CGraphicsQualityScope& operator=(const CGraphicsQualityScope&) = delete;

    void setSmoothingMode(ESmoothingMode mode);
    // Text drawn through the context from now on with or without anti-aliased glyph edges.
    void setTextAntialiasing(bool on);
    void setInterpolationMode(EInterpolationMode mode);

    int getFailedCalls() const { return m_failedCalls; }

private:
    TEffectGraphicsContext& m_context;
    wxAntialiasMode m_savedSmoothing;
    int m_failedCalls = 0;
};

// Text drawn through the context from now on with or without anti-aliased glyph edges; false
// when the context is not cairo's.
bool setTextAntialiasing(wxGraphicsContext& context, bool on);
// Whether text drawn through the context is anti-aliased (false when the context cannot say).
bool isTextAntialiased(wxGraphicsContext& context);

}  // namespace graphics

#pragma once

#include <climits>
#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"
#include "vanto/gui/GUISize.h"
#include "vanto/gui/WindowParts.h"

namespace vanto::gui {

// A size computed for a window from a text in the window's font: the text's width (-1 for an
// empty text) and heightInLines text lines (-1.0: no height), each plus a fixed addition
// (kNone: no addition). A window without a core window measures (0, 0). Immutable.
class CTextGUISize : public CObject, public virtual IGUISize {
public:
    static constexpr std::int32_t kNone = INT_MAX;

    CTextGUISize(const String& text, double heightInLines, std::int32_t widthAdd,
                 std::int32_t heightAdd)
        : m_text(text),
          m_heightInLines(heightInLines),
          m_widthAdd(widthAdd),
          m_heightAdd(heightAdd) {}

    CSize computeSize(IWindow& window) override;

private:
    String m_text;
    double m_heightInLines;
    std::int32_t m_widthAdd;
    std::int32_t m_heightAdd;
};

// Lower and upper bounds of a window's size for one size type, made of sizes that depend on
// the window: content sizes are converted from client to window size, window sizes are used
// as they are; a dimension a bound leaves at -1 is not touched. Applied in the order lower
// content, upper content, lower window, upper window, so the later one wins a conflict. The
// window applies it as its size filter for the type. Immutable.
class IGUISizeLimits : public virtual IBase {
public:
    virtual P<IGUISize> getLowerContentSize() const = 0;
    virtual P<IGUISize> getUpperContentSize() const = 0;
    virtual P<IGUISize> getLowerWindowSize() const = 0;
    virtual P<IGUISize> getUpperWindowSize() const = 0;
    virtual void applyTo(IWindow& window, SLayoutSize& size) = 0;
};

class CGUISizeLimits : public CObject, public virtual IGUISizeLimits, public virtual ISizeFilter {
public:
    CGUISizeLimits(const P<IGUISize>& lowerContent, const P<IGUISize>& upperContent,
                   const P<IGUISize>& lowerWindow, const P<IGUISize>& upperWindow)
        : m_lowerWindow(lowerWindow),
          m_upperWindow(upperWindow),
          m_lowerContent(lowerContent),
          m_upperContent(upperContent) {}

    P<IGUISize> getLowerContentSize() const override { return m_lowerContent; }
    P<IGUISize> getUpperContentSize() const override { return m_upperContent; }
    P<IGUISize> getLowerWindowSize() const override { return m_lowerWindow; }
    P<IGUISize> getUpperWindowSize() const override { return m_upperWindow; }
    void applyTo(IWindow& window, SLayoutSize& size) override;
    void filterSize(IWindow& window, SLayoutSize& size) override { applyTo(window, size); }

private:
    P<IGUISize> m_lowerWindow;
    P<IGUISize> m_upperWindow;
    P<IGUISize> m_lowerContent;
    P<IGUISize> m_upperContent;
};

}  // namespace vanto::gui

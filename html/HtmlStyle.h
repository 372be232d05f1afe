#pragma once

#include "html/HtmlEvent.h"
#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

namespace html {

// A width and a height as the browser reports them.
using TSize = std::pair<std::int32_t, std::int32_t>;

// The inline style of an element. Failures give the empty text or (0, 0).
class IHtmlStyle : public virtual vanto::IBase {
public:
    virtual vanto::String getDisplay() const = 0;
    virtual vanto::String getVisibility() const = 0;
    virtual TSize getPixelSize() const = 0;
    // Sizes as the style's texts ("120px"); the empty text when the style sets none.
    virtual vanto::String getWidth() const = 0;
    virtual vanto::String getHeight() const = 0;
    virtual vanto::String getMaxWidth() const = 0;
    virtual vanto::String getMaxHeight() const = 0;
};

}  // namespace html

#pragma once

#include "html/HtmlStyle.h"
#include "html/win32/PageHandle.h"

namespace html::win32 {

// The inline style of an element, over the page's style object.
class CHtmlStyle : public vanto::CObject, public IHtmlStyle {
public:
    explicit CHtmlStyle(CPageHandle handle) : m_handle(std::move(handle)) {}

    vanto::String getDisplay() const override;
    vanto::String getVisibility() const override;
    // The width and height the style sets in pixels; (0, 0) unless both are.
    TSize getPixelSize() const override;
    vanto::String getWidth() const override;
    vanto::String getHeight() const override;
    vanto::String getMaxWidth() const override;
    vanto::String getMaxHeight() const override;

private:
    CPageHandle m_handle;
};

}  // namespace html::win32

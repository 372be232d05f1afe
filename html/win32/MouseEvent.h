#pragma once

#include "html/HtmlEvent.h"
#include "html/win32/PageHandle.h"

namespace html::win32 {

// A mouse event of the page, over its event object. The positions raise vanto::CException
// when the page no longer has the event.
class CDOMMouseEvent : public vanto::CObject, public IHtmlMouseEvent {
public:
    explicit CDOMMouseEvent(CPageHandle handle) : m_handle(std::move(handle)) {}

    // The empty text when the page no longer has the event.
    vanto::String getType() const override;
    TPosition getScreenPosition() const override;
    TPosition getClientPosition() const override;
    // The page's button 0 (main) is 1, 1 (middle) is 2, 2 (secondary) is 3; anything else 0.
    std::int32_t getButton() const override;

private:
    TPosition position(const char* x, const char* y) const;

    CPageHandle m_handle;
};

}  // namespace html::win32

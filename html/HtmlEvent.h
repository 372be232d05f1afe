#pragma once

#include <cstdint>
#include <utility>

#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

namespace html {

// A pointer position as the browser reports it: x then y.
using TPosition = std::pair<std::int32_t, std::int32_t>;

// An event the browser hands to a handler of the page. Used on the GUI thread only, during or
// after the call that delivered it.
class IHtmlEvent : public virtual vanto::IBase {
public:
    // The event's type name, such as "click".
    virtual vanto::String getType() const = 0;
};

// A mouse event: where the pointer was and which button the event is about.
class IHtmlMouseEvent : public IHtmlEvent {
public:
    // Button codes.
    static constexpr std::int32_t kNoButton = 0;
    static constexpr std::int32_t kLeftButton = 1;
    static constexpr std::int32_t kMiddleButton = 2;
    static constexpr std::int32_t kRightButton = 3;

    virtual TPosition getScreenPosition() const = 0;
    // In the browser's client area.
    virtual TPosition getClientPosition() const = 0;
    virtual std::int32_t getButton() const = 0;
};

}  // namespace html

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kelvad/startmenu/MenuInterfaces.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"

class wxWindow;

namespace diraredezu4 {

// Window styles of the menu windows.
inline constexpr std::uint32_t kStyleChild = 0x40000000;
inline constexpr std::uint32_t kStyleVisible = 0x10000000;
inline constexpr std::uint32_t kStyleBorder = 0x00800000;
// The width and height of a one-line window border.
inline constexpr std::int32_t kBorderSize = 1;

// What a native menu window tells its menu object: the portable form of the window messages
// the menus handle.
struct SWindowMessage {
    enum class EKind {
        paint,
        eraseBackground,
        setCursor,
        timer,
        mouseMove,
        lButtonDown,
        lButtonUp,
        mouseLeave
    };
    EKind kind = EKind::paint;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // timer: the timer's id.
    std::int32_t timerId = 0;
    // setCursor: the hit-test code and the mouse message.
    std::int32_t hitTest = 0;
    std::int32_t mouseMessage = 0;
    // paint: the window's own surface (client coordinates).
    vanto::gui::IDraw* draw = nullptr;
};

// The receiver of a native window's messages.
class IWindowMessageSink {
public:
    virtual ~IWindowMessageSink() = default;
    virtual std::intptr_t windowProc(const SWindowMessage& message) = 0;
};

// A native child window as a menu window drives it. Positions are pixels; rects in screen
// coordinates unless named otherwise. Window timers deliver timer messages on the GUI thread.
class IWindowPort {
public:
    virtual ~IWindowPort() = default;
    // Moves and sizes the window in its parent's client coordinates and repaints it.
    virtual void setBounds(const vanto::CRect& box) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    // Puts the window above its siblings.
    virtual void raise() = 0;
    virtual SRect getScreenRect() const = 0;
    // The window's width and height.
    virtual vanto::CSize getSize() const = 0;
    virtual SRect getParentScreenRect() const = 0;
    virtual vanto::CPoint screenToParentClient(vanto::CPoint point) const = 0;
    // Repaints the whole window later, without erasing.
    virtual void invalidate() = 0;
    // Starts (or restarts) the timer of the id; the result is the id.
    virtual std::int32_t startTimer(std::int32_t id, std::int32_t milliseconds) = 0;
    virtual void stopTimer(std::int32_t id) = 0;
    virtual vanto::CPoint getCursorPos() const = 0;
    // Milliseconds of a monotonic clock, wrapping at 2^32.
    virtual std::uint32_t getTickCount() const = 0;
    // The native window, null for windows without one.
    virtual wxWindow* getNativeWindow() const = 0;
};

// How a menu window asks for its native window.
struct SWindowParams {
    wxWindow* parent = nullptr;
    std::uint32_t extendedStyle = 0;
    std::uint32_t style = 0;
    std::int32_t controlId = 0;
};

using WindowPortFactory =
    std::function<std::unique_ptr<IWindowPort>(const SWindowParams&, IWindowMessageSink&)>;

// A new native window that reports to sink; made by the installed factory, by default a wx
// child window of the parent.
std::unique_ptr<IWindowPort> createWindowPort(const SWindowParams& params,
                                              IWindowMessageSink& sink);
// Installs the factory of the windows made from now on (empty: the wx windows again) and
// returns the one before.
WindowPortFactory setWindowPortFactory(WindowPortFactory factory);

// Sets the cursor while a setCursor message is being handled. The window that dispatches the
// message collects the choice through a scope; outside one nothing happens.
void setCursor(ECursor cursor);

class CCursorRequestScope {
public:
    CCursorRequestScope();
    ~CCursorRequestScope();
    CCursorRequestScope(const CCursorRequestScope&) = delete;
    CCursorRequestScope& operator=(const CCursorRequestScope&) = delete;

    bool hasRequest() const { return m_requested; }
    ECursor getCursor() const { return m_cursor; }

private:
    friend void setCursor(ECursor cursor);
    CCursorRequestScope* m_outer;
    bool m_requested = false;
    ECursor m_cursor = ECursor::arrow;
};

}  // namespace diraredezu4

#pragma once

#include <cstdint>
#include <memory>

#include "kelvad/startmenu/MenuInterfaces.h"
#include "kelvad/startmenu/WindowPort.h"
#include "vanto/core/Object.h"

class wxWindow;

namespace diraredezu4 {

// The base of every menu window: owns the native child window (made hidden, at position and
// size 0) and turns its messages into the virtual operations below. Every paint draws the whole
// window into a fresh off-screen surface of its size and copies that once to the window; the
// background is never erased. GUI thread only.
class CWindow : public vanto::CObject, public IWindow, protected IWindowMessageSink {
public:
    CWindow(ModuleInstance instance, wxWindow* parent, std::uint32_t extendedStyle,
            std::uint32_t style, std::int32_t controlId);
    ~CWindow() override;

    virtual void moveTo(std::int32_t x, std::int32_t y);
    virtual void setBounds(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    virtual void show();
    virtual void hide();
    virtual bool isVisible() const;
    virtual std::int32_t getPreferredHeight(std::int32_t availableWidth, std::int32_t* outWidth);
    virtual SRect getParentScreenRect() const;
    // The pointer lies strictly inside the window's screen rect.
    virtual bool isMouseInside() const;
    std::intptr_t windowProc(const SWindowMessage& message) override;
    virtual void onPaint(vanto::gui::IDraw& draw);
    virtual void onLButtonDown(std::int32_t x, std::int32_t y);
    virtual void onLButtonUp(std::int32_t x, std::int32_t y);
    virtual void onMouseMove(std::int32_t x, std::int32_t y);
    virtual void onMouseLeave(std::int32_t x, std::int32_t y);
    virtual void onMouseEnter(std::int32_t x, std::int32_t y);
    virtual std::int32_t onSetCursor(std::int32_t hitTest, std::int32_t mouseMessage);
    virtual void onTimer(std::int32_t timerId);
    // The window's rect; its size is the window's size.
    virtual SRect getBounds() const = 0;

    ModuleInstance getInstance() const override { return m_instance; }
    SRect getScreenRectOffset(vanto::CPoint offset) const override;
    SRect getScreenRect() const override;

    // The native window (null for windows without one).
    wxWindow* getNativeWindow() const { return m_port->getNativeWindow(); }
    // The window's width and height.
    vanto::CSize getSize() const { return m_port->getSize(); }
    bool getMouseInsideFlag() const { return m_mouseInside; }

protected:
    IWindowPort& port() const { return *m_port; }
    void invalidate() { m_port->invalidate(); }

private:
    std::unique_ptr<IWindowPort> m_port;
    ModuleInstance m_instance;
    bool m_mouseInside = false;
};

}  // namespace diraredezu4

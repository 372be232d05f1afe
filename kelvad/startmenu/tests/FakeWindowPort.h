#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "kelvad/startmenu/MenuImages.h"
#include "kelvad/startmenu/WindowPort.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace startmenutest {

using diraredezu4::IWindowMessageSink;
using diraredezu4::IWindowPort;
using diraredezu4::SRect;
using diraredezu4::SWindowMessage;
using diraredezu4::SWindowParams;

class CFakePort;

// A screen without a display: one parent window (the main window) whose client area starts at
// its screen rect's corner, the pointer and a clock the test sets. Menu windows made while it
// is installed are fake ports in creation order.
class CFakeDisplay {
public:
    CFakeDisplay();
    ~CFakeDisplay();
    CFakeDisplay(const CFakeDisplay&) = delete;
    CFakeDisplay& operator=(const CFakeDisplay&) = delete;

    CFakePort& port(std::size_t index) const { return *m_ports.at(index); }
    std::size_t portCount() const { return m_ports.size(); }

    SRect parent{100, 50, 900, 650};
    vanto::CPoint cursor{-1000, -1000};
    std::uint32_t tick = 50000;

private:
    friend class CFakePort;
    std::vector<CFakePort*> m_ports;
    diraredezu4::WindowPortFactory m_previous;
};

class CFakePort : public IWindowPort {
public:
    CFakePort(CFakeDisplay& display, const SWindowParams& params, IWindowMessageSink& sink)
        : params(params), m_display(display), m_sink(sink) {
        display.m_ports.push_back(this);
    }
    ~CFakePort() override {
        auto& ports = m_display.m_ports;
        ports.erase(std::remove(ports.begin(), ports.end(), this), ports.end());
    }

    void setBounds(const vanto::CRect& b) override {
        box = b;
        ++invalidations;
    }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    bool isShown() const override { return shown; }
    void raise() override { ++raised; }
    SRect getScreenRect() const override {
        const SRect& p = m_display.parent;
        return {p.left + box.x, p.top + box.y, p.left + box.x + box.width,
                p.top + box.y + box.height};
    }
    vanto::CSize getSize() const override { return {box.width, box.height}; }
    SRect getParentScreenRect() const override { return m_display.parent; }
    vanto::CPoint screenToParentClient(vanto::CPoint point) const override {
        return {point.x - m_display.parent.left, point.y - m_display.parent.top};
    }
    void invalidate() override { ++invalidations; }
    std::int32_t startTimer(std::int32_t id, std::int32_t milliseconds) override {
        timers[id] = milliseconds;
        return id;
    }
    void stopTimer(std::int32_t id) override { timers.erase(id); }
    vanto::CPoint getCursorPos() const override { return m_display.cursor; }
    std::uint32_t getTickCount() const override { return m_display.tick; }
    wxWindow* getNativeWindow() const override { return nullptr; }

    // Sends a message as the native window would.
    std::intptr_t send(SWindowMessage::EKind kind, std::int32_t x = 0, std::int32_t y = 0) {
        SWindowMessage message;
        message.kind = kind;
        message.x = x;
        message.y = y;
        return m_sink.windowProc(message);
    }
    void fireTimer(std::int32_t id) {
        SWindowMessage message;
        message.kind = SWindowMessage::EKind::timer;
        message.timerId = id;
        m_sink.windowProc(message);
    }
    // The picture a paint puts on the window (opaque black where nothing was drawn).
    vanto::P<vanto::gui::IRGBAImage> paint() {
        const auto surface =
            vanto::gui::win32::newDIBDraw({std::max(box.width, 1), std::max(box.height, 1)});
        SWindowMessage message;
        message.kind = SWindowMessage::EKind::paint;
        message.draw = surface.get();
        m_sink.windowProc(message);
        return surface->getRGBAImage();
    }
    // The pointer at a client point of this window.
    void pointAt(std::int32_t x, std::int32_t y) {
        const SRect r = getScreenRect();
        m_display.cursor = {r.left + x, r.top + y};
    }
    // The pointer moves to a client point and the window is told.
    void moveMouse(std::int32_t x, std::int32_t y) {
        pointAt(x, y);
        send(SWindowMessage::EKind::mouseMove, x, y);
    }

    SWindowParams params;
    vanto::CRect box;
    bool shown = false;
    int invalidations = 0;
    int raised = 0;
    std::map<std::int32_t, std::int32_t> timers;

private:
    CFakeDisplay& m_display;
    IWindowMessageSink& m_sink;
};

inline CFakeDisplay::CFakeDisplay() {
    m_previous = diraredezu4::setWindowPortFactory(
        [this](const SWindowParams& params, IWindowMessageSink& sink) {
            return std::make_unique<CFakePort>(*this, params, sink);
        });
}

inline CFakeDisplay::~CFakeDisplay() {
    diraredezu4::setWindowPortFactory(std::move(m_previous));
}

// A picture of one colour (0x00BBGGRR).
inline vanto::P<vanto::gui::CRGBAImage> solidPicture(std::int32_t width, std::int32_t height,
                                                     std::uint32_t colour) {
    const auto picture = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{width, height}, vanto::gui::CRGBAPixelFormat::bgra32());
    picture->fill(vanto::CColor(colour), 1.0);
    return picture;
}

// An image set whose every state is one picture of one colour.
inline vanto::P<diraredezu4::IImage> solidImages(std::int32_t width, std::int32_t height,
                                                 std::uint32_t colour) {
    return vanto::newObject<diraredezu4::CFixedSizeImages>(solidPicture(width, height, colour),
                                                           nullptr);
}

// The colour (0x00BBGGRR) of a pixel of a BGRA picture.
inline std::uint32_t pixelAt(const vanto::gui::IRGBAImage& picture, std::int32_t x,
                             std::int32_t y) {
    const std::uint8_t* p = picture.getFirstRow() + y * picture.getStride() + x * 4;
    return std::uint32_t{p[2]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[0]} << 16;
}

}  // namespace startmenutest

/*
 * Puts a menu window on a wx child window and turns wx events into the menu's messages. The port
 * and the wx window point at each other and either may end first: the port's destructor detaches
 * the window and has it destroyed later, while the window's destructor tells a port still attached
 * that it is gone. Both sides test their pointers before use, so late events and late calls do
 * nothing.
 */
#include "kelvad/startmenu/WxWindowPort.h"

#include <chrono>
#include <map>

#include <wx/dcclient.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "vanto/gui/win32/DCDraw.h"

namespace diraredezu4 {

namespace {

// The hit-test code of the client area and the pointer-move message, as the cursor question
// carries them.
constexpr std::int32_t kHitClient = 1;
constexpr std::int32_t kMouseMoveMessage = 0x0200;

class CWxWindowPort;

class CWxMenuWindow : public wxWindow {
public:
    CWxMenuWindow(CWxWindowPort& port, IWindowMessageSink& sink, const SWindowParams& params)
        : m_port(&port), m_sink(&sink) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        const long border = (params.style & kStyleBorder) != 0 ? wxBORDER_SIMPLE : wxBORDER_NONE;
        Create(params.parent, params.controlId == 0 ? wxID_ANY : params.controlId,
               wxDefaultPosition, wxSize(0, 0), border | wxFULL_REPAINT_ON_RESIZE);
        // wx creates child windows shown, so one without kStyleVisible is hidden as soon as it
        // exists.
        if ((params.style & kStyleVisible) == 0) {
            Hide();
        }
        Bind(wxEVT_PAINT, &CWxMenuWindow::onPaint, this);
        // A handler that does not skip the event ends its processing, so no default erase runs.
        Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
        Bind(wxEVT_SET_CURSOR, &CWxMenuWindow::onSetCursor, this);
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            dispatchMouse(SWindowMessage::EKind::mouseMove, event);
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            dispatchMouse(SWindowMessage::EKind::lButtonDown, event);
        });
        // wx sends a double click in place of the second of two quick presses; without this
        // binding that second release would reach the menu with no press before it.
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
            dispatchMouse(SWindowMessage::EKind::lButtonDown, event);
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            dispatchMouse(SWindowMessage::EKind::lButtonUp, event);
        });
        Bind(wxEVT_TIMER, &CWxMenuWindow::onTimer, this);
    }
    ~CWxMenuWindow() override;

    // The menus are worked with the pointer only: a click leaves the keyboard where it was.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // The port is going: no more messages.
    void detach() {
        m_port = nullptr;
        m_sink = nullptr;
        // Destroying a wxTimer stops it, so no tick comes while the window waits for its
        // Destroy().
        m_timers.clear();
    }

    void startTimer(std::int32_t id, std::int32_t milliseconds) {
        // A new id gets a null entry, filled below; a known id keeps its timer, and Start() on a
        // running one begins again with the new interval. It repeats until stopped.
        std::unique_ptr<wxTimer>& timer = m_timers[id];
        if (!timer) {
            timer = std::make_unique<wxTimer>(this, id);
        }
        timer->Start(milliseconds);
    }
    void stopTimer(std::int32_t id) {
        const auto found = m_timers.find(id);
        if (found != m_timers.end()) {
            found->second->Stop();
        }
    }

private:
    void onPaint(wxPaintEvent&) {
        // Made even when there is no sink: on Windows it is the paint DC that marks the area as
        // painted, and without it the paint event would keep coming back.
        wxPaintDC dc(this);
        if (m_sink == nullptr) {
            return;
        }
        vanto::gui::win32::CDCDraw draw(dc, false);
        SWindowMessage message;
        message.kind = SWindowMessage::EKind::paint;
        message.draw = &draw;
        m_sink->windowProc(message);
        draw.flush();
    }
    void onSetCursor(wxSetCursorEvent& event) {
        if (m_sink == nullptr) {
            return;
        }
        const CCursorRequestScope scope;
        SWindowMessage message;
        message.kind = SWindowMessage::EKind::setCursor;
        message.hitTest = kHitClient;
        message.mouseMessage = kMouseMoveMessage;
        m_sink->windowProc(message);
        // Without a choice from the menu the event is left without a cursor. Any choice other than
        // the hand becomes the arrow.
        if (scope.hasRequest()) {
            event.SetCursor(
                wxCursor(scope.getCursor() == ECursor::hand ? wxCURSOR_HAND : wxCURSOR_ARROW));
        }
    }
    void onTimer(wxTimerEvent& event) {
        if (m_sink == nullptr) {
            return;
        }
        SWindowMessage message;
        message.kind = SWindowMessage::EKind::timer;
        message.timerId = event.GetId();
        m_sink->windowProc(message);
    }
    void dispatchMouse(SWindowMessage::EKind kind, wxMouseEvent& event) {
        event.Skip();
        if (m_sink == nullptr) {
            return;
        }
        SWindowMessage message;
        message.kind = kind;
        message.x = event.GetX();
        message.y = event.GetY();
        // The last step, because a click handler may release the menu, and m_sink is then already
        // null when the call returns.
        m_sink->windowProc(message);
    }

    CWxWindowPort* m_port;
    IWindowMessageSink* m_sink;
    std::map<std::int32_t, std::unique_ptr<wxTimer>> m_timers;
};

class CWxWindowPort : public IWindowPort {
public:
    // The port is still being built here; the window's constructor just stores its address.
    CWxWindowPort(const SWindowParams& params, IWindowMessageSink& sink)
        : m_window(new CWxMenuWindow(*this, sink, params)) {}
    ~CWxWindowPort() override {
        if (m_window != nullptr) {
            // The menu may go inside a handler of its own window (a click that releases the
            // menu): the wx window goes once that event is over, or with its parent before.
            CWxMenuWindow* window = std::exchange(m_window, nullptr);
            // Must come first: the window outlives the port, and its destructor would otherwise
            // call windowGone() on a port that no longer exists.
            window->detach();
            window->Hide();
            window->CallAfter([window] { window->Destroy(); });
        }
    }

    void windowGone() { m_window = nullptr; }

    void setBounds(const vanto::CRect& box) override {
        if (m_window != nullptr) {
            // wx reads -1 as "keep the present value"; the flag lets a menu really be placed at x
            // = -1.
            m_window->SetSize(box.x, box.y, box.width, box.height, wxSIZE_ALLOW_MINUS_ONE);
            m_window->Refresh(false);
        }
    }
    void show() override {
        if (m_window != nullptr) {
            m_window->Show();
        }
    }
    void hide() override {
        if (m_window != nullptr) {
            m_window->Hide();
        }
    }
    bool isShown() const override { return m_window != nullptr && m_window->IsShown(); }
    void raise() override {
        if (m_window != nullptr) {
            m_window->Raise();
        }
    }
    SRect getScreenRect() const override {
        return m_window != nullptr ? toRect(m_window->GetScreenRect()) : SRect{};
    }
    vanto::CSize getSize() const override {
        if (m_window == nullptr) {
            return {};
        }
        const wxSize size = m_window->GetSize();
        return {size.x, size.y};
    }
    SRect getParentScreenRect() const override {
        return m_window != nullptr && m_window->GetParent() != nullptr
                   ? toRect(m_window->GetParent()->GetScreenRect())
                   : SRect{};
    }
    vanto::CPoint screenToParentClient(vanto::CPoint point) const override {
        if (m_window == nullptr || m_window->GetParent() == nullptr) {
            return point;
        }
        const wxPoint client = m_window->GetParent()->ScreenToClient(wxPoint(point.x, point.y));
        return {client.x, client.y};
    }
    void invalidate() override {
        if (m_window != nullptr) {
            m_window->Refresh(false);
        }
    }
    std::int32_t startTimer(std::int32_t id, std::int32_t milliseconds) override {
        if (m_window != nullptr) {
            m_window->startTimer(id, milliseconds);
        }
        // The id comes back even when the wx window is gone and no timer was started.
        return id;
    }
    void stopTimer(std::int32_t id) override {
        if (m_window != nullptr) {
            m_window->stopTimer(id);
        }
    }
    vanto::CPoint getCursorPos() const override {
        const wxPoint point = wxGetMousePosition();
        return {point.x, point.y};
    }
    std::uint32_t getTickCount() const override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps the low 32 bits, so elapsed time must be taken by unsigned subtraction:
        // from 4294967290 to 5 gives 11.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    wxWindow* getNativeWindow() const override { return m_window; }

private:
    static SRect toRect(const wxRect& rect) {
        // Right and bottom lie one past the last pixel: x 100 with width 50 gives right 150.
        return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    }

    CWxMenuWindow* m_window;
};

// Defined down here because windowGone() needs the complete CWxWindowPort. After detach() m_port
// is null and the port is left alone.
CWxMenuWindow::~CWxMenuWindow() {
    m_timers.clear();
    if (m_port != nullptr) {
        m_port->windowGone();
    }
}

}  // namespace

std::unique_ptr<IWindowPort> createWxWindowPort(const SWindowParams& params,
                                                IWindowMessageSink& sink) {
    return std::make_unique<CWxWindowPort>(params, sink);
}

}  // namespace diraredezu4

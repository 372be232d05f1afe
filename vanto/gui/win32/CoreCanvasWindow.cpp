/*
 * Draws a canvas window through a painter supplied from outside and layers the window's virtual
 * children over the result. A paint event enters at dispatchMessage, which opens the paint context
 * and calls paint; that picks the screen or a pooled back buffer as target, runs the painter, the
 * children and the extended painter's passes in a fixed order, and flushes the buffer last.
 * m_painter and m_painterEx are two views of one painter object, so both are replaced together in
 * usePainter. Keys are offered to the virtual children before the window itself gets them.
 */
#include "vanto/gui/win32/CoreCanvasWindow.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/gui/InputEvents.h"
#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/WindowSystem.h"
#include "vanto/gui/win32/WxConversions.h"
#include "vanto/win32/KeyboardManager.h"

namespace vanto::gui::win32 {

P<CCoreCanvasWindow> CCoreCanvasWindow::create(ICanvasWindow* owner,
                                               IWin32WindowSystem* windowSystem) {
    // With wxFULL_REPAINT_ON_RESIZE a change of size invalidates the whole window, not just the
    // uncovered strip, so a painter may lay out its content by the window's size.
    auto* const window =
        new wxWindow(parentWindowOf(*owner), allocateControlIdOf(*owner), wxPoint(0, 0),
                     wxSize(0, 0), wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE);
    window->Show(owner->isVisible());
    return newObject<CCoreCanvasWindow>(owner, windowSystem, window);
}

CCoreCanvasWindow::CCoreCanvasWindow(ICanvasWindow* owner, IWin32WindowSystem* windowSystem,
                                     wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true),
      m_owner(owner),
      m_children(newObject<CVirtualWindowParent>(static_cast<IWindow*>(owner))),
      m_doubleBuffered(owner->isDoubleBuffered()) {
    // The paint handler covers every pixel; the toolkit erases nothing.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    const PFrail<ICanvasWindowPainter> painter = owner->getPainter();
    // The peer holds the painter just as firmly as the owner does: a frail painter stays frail
    // here.
    usePainter(painter.get(), painter.isStrong());
}

CCoreCanvasWindow::~CCoreCanvasWindow() {
    // The same order in which the members would be destroyed, the reverse of their declaration,
    // but done while the object is still a whole CCoreCanvasWindow.
    m_children = nullptr;
    m_painterEx = {};
    m_painter = {};
}

void CCoreCanvasWindow::usePainter(ICanvasWindowPainter* painter, bool held) {
    // The new painter is taken before the old one goes, so setting the same one is safe.
    PFrail<ICanvasWindowPainter> next(painter, held);
    // Stays empty for a painter without the extended interface; paint tests it before each pass.
    // It takes the same held flag as m_painter, so neither view outlives the other's claim on the
    // object.
    m_painterEx =
        PFrail<ICanvasWindowPainterEx>(interfaceCast<ICanvasWindowPainterEx>(painter), held);
    m_painter = std::move(next);
}

void CCoreCanvasWindow::setPainter(ICanvasWindowPainter* painter) {
    usePainter(painter, true);
}

void CCoreCanvasWindow::setPainterFrail(ICanvasWindowPainter* painter) {
    usePainter(painter, false);
}

P<IBase> CCoreCanvasWindow::getExtension(const std::type_info& type) {
    if (type == typeid(IVirtualWindowParent)) {
        return P<IBase>(static_cast<IVirtualWindowParent*>(m_children.get()));
    }
    return CCoreWindow::getExtension(type);
}

void CCoreCanvasWindow::paint(wxDC& dc) {
    CColor own;
    const bool hasOwnBackground = getBackgroundColor(own);
    const bool children = m_children && m_children->hasVirtualChildren();
    if (!m_painter && !children) {
        // A plain area in the window's background colour, or the toolkit's face colour.
        dc.SetBackground(
            wxBrush(hasOwnBackground ? toWxColour(own) : m_window->GetBackgroundColour()));
        dc.Clear();
        return;
    }
    dc.SetFont(m_window->GetFont());
    const P<CDCDraw> screen = newObject<CDCDraw>(dc, false);
    const CColor background =
        hasOwnBackground ? own : fromWxColour(m_window->GetBackgroundColour());
    // Unbuffered, the background goes straight to the screen before anything else; with double
    // buffering on, this step is left out.
    if (m_painter && !m_doubleBuffered) {
        m_painter->paintBackground(*m_owner, *screen);
    }
    P<CDoubleBuffer> buffer;
    if (m_doubleBuffered && m_windowSystem) {
        buffer = m_windowSystem->acquireDoubleBuffer(m_window, *screen);
    }
    // Without a buffer, because buffering is off, there is no window system or none was handed
    // out, all drawing below goes directly to the screen.
    IDraw& target = buffer ? static_cast<IDraw&>(*buffer) : *screen;
    if (!m_painter) {
        // fillRect paints in the current text colour, so the background colour is set as text
        // colour for the fill and the real foreground is put in place afterwards. This case has
        // virtual children but no painter to cover the area behind them.
        target.setTextColor(background);
        target.fillRect(target.getClipRect());
    }
    CColor foreground;
    target.setTextColor(getTextColor(foreground) ? foreground
                                                 : fromWxColour(m_window->GetForegroundColour()));
    // Keep the painters' references for the paint: a painter may replace itself meanwhile.
    const PFrail<ICanvasWindowPainter> painter = m_painter;
    const PFrail<ICanvasWindowPainterEx> painterEx = m_painterEx;
    const P<ICanvasWindow> owner(m_owner);
    if (children) {
        // The painter may change the draw state (colours, font, clipping); restoring it gives the
        // children the state the painter started with. The extended painter's pass 1 comes below
        // the children and pass 2 above them; a window without children gets the single pass 0
        // instead.
        const P<IDrawState> state = target.saveState();
        if (painter) {
            painter->paint(*owner, target);
        }
        if (painterEx) {
            painterEx->paintPass(*owner, target, 1);
        }
        target.restoreState(state.get());
        m_children->paintVirtualChildren(target);
        if (painterEx) {
            painterEx->paintPass(*owner, target, 2);
        }
    } else {
        if (painter) {
            painter->paint(*owner, target);
        }
        if (painterEx) {
            painterEx->paintPass(*owner, target, 0);
        }
    }
    if (buffer) {
        // The picture reaches the screen in one step, and only then may the buffer go back to the
        // pool for another window.
        buffer->flushTo(*screen);
        m_windowSystem->releaseDoubleBuffer(buffer.get());
    }
}

bool CCoreCanvasWindow::dispatchMessage(wxEvent& event) {
    if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == m_window) {
        // The wxPaintDC must be made even when there is nothing to draw: on Windows it is what
        // validates the region, and without it the paint event would keep coming back.
        wxPaintDC dc(m_window);
        if (!m_window->GetUpdateRegion().IsEmpty()) {
            paint(dc);
        }
        return true;
    }
    return CCoreWindow::dispatchMessage(event);
}

bool CCoreCanvasWindow::onEraseBackground(wxDC& dc) {
    // Reports the erase as done without drawing: the flushed buffer covers the window, and erasing
    // first would flicker.
    if (m_doubleBuffered) {
        return true;
    }
    if (m_painter) {
        const P<CDCDraw> draw = newObject<CDCDraw>(dc, false);
        m_painter->paintBackground(*m_owner, *draw);
        return true;
    }
    return CCoreWindow::onEraseBackground(dc);
}

bool CCoreCanvasWindow::onKey(std::int32_t virtualKey, bool down, std::int32_t repeatCount,
                              bool shiftDown) {
    // Auto-repeated presses, with a count other than 1, skip the children and go to the window.
    if (m_children && m_children->hasVirtualChildren() && repeatCount == 1) {
        const P<IKeyboardManager> keyboard = globalObject<IKeyboardManager>();
        auto* const win32Keyboard = strictCast<vanto::win32::IWin32KeyboardManager>(keyboard.get());
        const std::int32_t key = win32Keyboard->getKeyCodeOfVirtualKey(virtualKey);
        // 0 means that the virtual key has no portable key code; no event can be built for the
        // children then, and the base class handles the key.
        if (key != 0) {
            const P<CKeyEvent> event =
                newObject<CKeyEvent>(m_portable, down ? kKeyPressed : kKeyReleased, key);
            if (m_children->dispatchKeyToVirtualChild(*event)) {
                return true;
            }
        }
    }
    return CCoreWindow::onKey(virtualKey, down, repeatCount, shiftDown);
}

}  // namespace vanto::gui::win32

#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

#include "vanto/gui/Window.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "vanto/gui/win32/CoreWindowEventHandler.h"

namespace vanto::gui::win32 {

namespace {

bool isMinimized(const wxWindow* window) {
    const auto* const topLevel = wxDynamicCast(window, wxTopLevelWindow);
    return topLevel && topLevel->IsIconized();
}

}  // namespace

bool CCoreWindow::isTopLevel() const {
    return m_window && m_window->IsTopLevel();
}

CRect CCoreWindow::readWindowRect() const {
    if (!m_window) {
        return m_rect;
    }
    const wxSize size = m_window->GetSize();
    if (isTopLevel()) {
        const wxPoint position = m_window->GetScreenPosition();
        return CRect{position.x, position.y, size.x, size.y};
    }
    const wxPoint position = m_window->GetPosition();
    return CRect{position.x + m_nativeOrigin.x, position.y + m_nativeOrigin.y, size.x, size.y};
}

wxWindow* CCoreWindow::childHostFor(IWindow&) {
    return m_window;
}

void CCoreWindow::setNativeOrigin(CPoint origin) {
    if (origin == m_nativeOrigin) {
        return;
    }
    m_nativeOrigin = origin;
    if (m_window && !isTopLevel()) {
        applyRect(m_rect, true, false);
    }
}

void CCoreWindow::applyRect(const CRect& rect, bool move, bool size) {
    const bool wasProgrammatic = m_inProgrammaticMove;
    m_inProgrammaticMove = true;
    if (move) {
        m_rect.x = rect.x;
        m_rect.y = rect.y;
    }
    if (size) {
        m_rect.width = rect.width;
        m_rect.height = rect.height;
    }
    if (m_window) {
        if (isMinimized(m_window)) {
            // Applied when the window is restored.
            m_restorePending = true;
        } else if (move && size) {
            m_window->SetSize(m_rect.x - m_nativeOrigin.x, m_rect.y - m_nativeOrigin.y,
                              m_rect.width, m_rect.height, wxSIZE_ALLOW_MINUS_ONE);
        } else if (move) {
            m_window->Move(m_rect.x - m_nativeOrigin.x, m_rect.y - m_nativeOrigin.y,
                           wxSIZE_ALLOW_MINUS_ONE);
        } else if (size) {
            m_window->SetSize(m_rect.width, m_rect.height);
        }
    }
    m_inProgrammaticMove = wasProgrammatic;
}

void CCoreWindow::setPosition(CPoint position) {
    applyRect(CRect{position.x, position.y, 0, 0}, true, false);
}

CPoint CCoreWindow::getPosition() {
    CPoint position{m_rect.x, m_rect.y};
    if (isTopLevel() && m_window->GetParent()) {
        // In the client coordinates of the owner.
        const wxPoint client =
            m_window->GetParent()->ScreenToClient(wxPoint(position.x, position.y));
        position = CPoint{client.x, client.y};
    }
    return position;
}

void CCoreWindow::setSize(CSize size) {
    applyRect(CRect{0, 0, size.width, size.height}, false, true);
}

CSize CCoreWindow::getSize() {
    return CSize{m_rect.width, m_rect.height};
}

void CCoreWindow::setRect(const CRect& rect) {
    applyRect(rect, true, true);
}

CRect CCoreWindow::getRect() {
    return m_rect;
}

CRect CCoreWindow::getClientRect() {
    const CSize client = windowToClientSize(getSize());
    return CRect{0, 0, std::max(0, client.width), std::max(0, client.height)};
}

CSize CCoreWindow::clientToWindowSize(CSize size) {
    if (!m_window) {
        return size;
    }
    const wxSize outer = m_window->GetSize();
    const wxSize client = m_window->GetClientSize();
    return CSize{size.width + std::max(0, outer.x - client.x),
                 size.height + std::max(0, outer.y - client.y)};
}

CSize CCoreWindow::contentToWindowSize(CSize size) {
    return clientToWindowSize(size);
}

CSize CCoreWindow::windowToClientSize(CSize size) {
    const CSize measured = clientToWindowSize(CSize{100, 100});
    return CSize{size.width - (measured.width - 100), size.height - (measured.height - 100)};
}

CPoint CCoreWindow::getContentOffset() {
    return CPoint{0, 0};
}

CPoint CCoreWindow::getClientOffset() {
    if (!m_window) {
        return CPoint{0, 0};
    }
    const wxPoint client = m_window->ClientToScreen(wxPoint(0, 0));
    const wxPoint outer = isTopLevel() ? m_window->GetScreenPosition()
                          : m_window->GetParent()
                              ? m_window->GetParent()->ClientToScreen(m_window->GetPosition())
                              : m_window->GetScreenPosition();
    return CPoint{client.x - outer.x, client.y - outer.y};
}

void CCoreWindow::toFront() {
    if (!m_window) {
        return;
    }
    if (isMinimized(m_window)) {
        m_restorePending = true;
    }
    m_window->Raise();
}

void CCoreWindow::prepareLayout() {
    m_assignedSize.widthFixed = false;
    m_assignedSize.heightFixed = false;
}

bool CCoreWindow::layout(bool) {
    return false;
}

void CCoreWindow::resetLayout() {}

void CCoreWindow::place(CPoint point) {
    const CRect wanted{point.x, point.y, m_assignedSize.width, m_assignedSize.height};
    if (getRect() != wanted) {
        setRect(wanted);
    }
}

void CCoreWindow::setAssignedSize(const SLayoutSize& size) {
    m_assignedSize = size;
}

SLayoutSize CCoreWindow::getAssignedSize() {
    return m_assignedSize;
}

SLayoutSize CCoreWindow::getSizeOfType(ESizeType) {
    return SLayoutSize{0, 0, true, true};
}

bool CCoreWindow::isSizeAdjustable() {
    return false;
}

void CCoreWindow::adjustSize(CSize&) {}

// --- size and move events

void CCoreWindow::notifyRectChanged() {
    if (m_inProgrammaticMove || !m_portable) {
        return;
    }
    IWindow& portable = *m_portable;
    m_rectListeners.notify([&portable](IWindowRectListener& l) { l.rectChanged(portable); });
}

bool CCoreWindow::onMove() {
    takeOverUserRect();
    return false;
}

bool CCoreWindow::onSize() {
    if (m_restorePending && !isMinimized(m_window)) {
        postCoreWindowMessage(*m_window, kApplySavedRectMessage);
        return false;
    }
    takeOverUserRect();
    return false;
}

void CCoreWindow::takeOverUserRect() {
    // GTK tells child windows of a new position only with their next size event.
    if (!m_window || isMinimized(m_window)) {
        return;
    }
    const CRect now = readWindowRect();
    if (now != m_rect) {
        m_rect = now;
        notifyRectChanged();
    }
}

bool CCoreWindow::onPrivateMessage(std::int32_t message) {
    if (message == kApplySavedRectMessage && m_restorePending && !isMinimized(m_window)) {
        m_restorePending = false;
        setRect(m_rect);
        return true;
    }
    return false;
}

}  // namespace vanto::gui::win32

#include "vanto/core/ObjectDestructListener.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

namespace {

// While realized the core window gets the registration first, then the window's own array.
template <class L>
void addTo(TFrailArray<L>& array, ICoreWindow* core, void (ICoreWindow::*coreAdd)(L*), L* listener,
           bool strong) {
    if (core && coreAdd) {
        (core->*coreAdd)(listener);
    }
    array.add(listener, strong);
}

// The result is the window's own array's, not the core window's.
template <class L>
bool removeFrom(TFrailArray<L>& array, ICoreWindow* core, bool (ICoreWindow::*coreRemove)(L*),
                L* listener) {
    if (core && coreRemove) {
        (core->*coreRemove)(listener);
    }
    return array.remove(listener);
}

}  // namespace

void CWindow::addMouseCrossListener(IMouseCrossListener* listener) {
    addTo(*m_mouseCrossListeners, m_coreWindow.get(), &ICoreWindow::addMouseCrossListener, listener,
          false);
}
void CWindow::addMouseCrossListenerStrong(IMouseCrossListener* listener) {
    addTo(*m_mouseCrossListeners, m_coreWindow.get(), &ICoreWindow::addMouseCrossListenerStrong,
          listener, true);
}
bool CWindow::removeMouseCrossListener(IMouseCrossListener* listener) {
    return removeFrom(*m_mouseCrossListeners, m_coreWindow.get(),
                      &ICoreWindow::removeMouseCrossListener, listener);
}
P<IFrailEnum> CWindow::getMouseCrossListeners() const {
    return m_mouseCrossListeners->createEnum();
}

void CWindow::addMouseMoveListener(IMouseMoveListener* listener) {
    addTo(*m_mouseMoveListeners, m_coreWindow.get(), &ICoreWindow::addMouseMoveListener, listener,
          false);
}
void CWindow::addMouseMoveListenerStrong(IMouseMoveListener* listener) {
    addTo(*m_mouseMoveListeners, m_coreWindow.get(), &ICoreWindow::addMouseMoveListenerStrong,
          listener, true);
}
bool CWindow::removeMouseMoveListener(IMouseMoveListener* listener) {
    return removeFrom(*m_mouseMoveListeners, m_coreWindow.get(),
                      &ICoreWindow::removeMouseMoveListener, listener);
}
P<IFrailEnum> CWindow::getMouseMoveListeners() const {
    return m_mouseMoveListeners->createEnum();
}

void CWindow::addMouseButtonListener(IMouseButtonListener* listener) {
    addTo(*m_mouseButtonListeners, m_coreWindow.get(), &ICoreWindow::addMouseButtonListener,
          listener, false);
}
void CWindow::addMouseButtonListenerStrong(IMouseButtonListener* listener) {
    addTo(*m_mouseButtonListeners, m_coreWindow.get(), &ICoreWindow::addMouseButtonListenerStrong,
          listener, true);
}
bool CWindow::removeMouseButtonListener(IMouseButtonListener* listener) {
    return removeFrom(*m_mouseButtonListeners, m_coreWindow.get(),
                      &ICoreWindow::removeMouseButtonListener, listener);
}
P<IFrailEnum> CWindow::getMouseButtonListeners() const {
    return m_mouseButtonListeners->createEnum();
}

void CWindow::addMouseDragListener(IMouseDragListener* listener) {
    addTo(*m_mouseDragListeners, m_coreWindow.get(), &ICoreWindow::addMouseDragListener, listener,
          false);
}
void CWindow::addMouseDragListenerStrong(IMouseDragListener* listener) {
    addTo(*m_mouseDragListeners, m_coreWindow.get(), &ICoreWindow::addMouseDragListenerStrong,
          listener, true);
}
bool CWindow::removeMouseDragListener(IMouseDragListener* listener) {
    return removeFrom(*m_mouseDragListeners, m_coreWindow.get(),
                      &ICoreWindow::removeMouseDragListener, listener);
}
P<IFrailEnum> CWindow::getMouseDragListeners() const {
    return m_mouseDragListeners->createEnum();
}

void CWindow::addTouchListener(ITouchListener* listener) {
    addTo(*m_touchListeners, m_coreWindow.get(), &ICoreWindow::addTouchListener, listener, false);
}
void CWindow::addTouchListenerStrong(ITouchListener* listener) {
    addTo(*m_touchListeners, m_coreWindow.get(), &ICoreWindow::addTouchListenerStrong, listener,
          true);
}
bool CWindow::removeTouchListener(ITouchListener* listener) {
    return removeFrom(*m_touchListeners, m_coreWindow.get(), &ICoreWindow::removeTouchListener,
                      listener);
}
P<IFrailEnum> CWindow::getTouchListeners() const {
    return m_touchListeners->createEnum();
}

void CWindow::addGestureListener(IGestureListener* listener) {
    addTo(*m_gestureListeners, m_coreWindow.get(), &ICoreWindow::addGestureListener, listener,
          false);
}
void CWindow::addGestureListenerStrong(IGestureListener* listener) {
    addTo(*m_gestureListeners, m_coreWindow.get(), &ICoreWindow::addGestureListenerStrong, listener,
          true);
}
bool CWindow::removeGestureListener(IGestureListener* listener) {
    return removeFrom(*m_gestureListeners, m_coreWindow.get(), &ICoreWindow::removeGestureListener,
                      listener);
}
P<IFrailEnum> CWindow::getGestureListeners() const {
    return m_gestureListeners->createEnum();
}

void CWindow::addFileDropListener(IFileDropListener* listener) {
    addTo(*m_fileDropListeners, m_coreWindow.get(), &ICoreWindow::addFileDropListener, listener,
          false);
}
void CWindow::addFileDropListenerStrong(IFileDropListener* listener) {
    addTo(*m_fileDropListeners, m_coreWindow.get(), &ICoreWindow::addFileDropListenerStrong,
          listener, true);
}
bool CWindow::removeFileDropListener(IFileDropListener* listener) {
    return removeFrom(*m_fileDropListeners, m_coreWindow.get(),
                      &ICoreWindow::removeFileDropListener, listener);
}
P<IFrailEnum> CWindow::getFileDropListeners() const {
    return m_fileDropListeners->createEnum();
}

void CWindow::addFocusListener(IWindowFocusListener* listener) {
    addTo(*m_focusListeners, m_coreWindow.get(), &ICoreWindow::addFocusListener, listener, false);
}
void CWindow::addFocusListenerStrong(IWindowFocusListener* listener) {
    addTo(*m_focusListeners, m_coreWindow.get(), &ICoreWindow::addFocusListenerStrong, listener,
          true);
}
bool CWindow::removeFocusListener(IWindowFocusListener* listener) {
    return removeFrom(*m_focusListeners, m_coreWindow.get(), &ICoreWindow::removeFocusListener,
                      listener);
}
P<IFrailEnum> CWindow::getFocusListeners() const {
    return m_focusListeners->createEnum();
}

void CWindow::addRectListener(IWindowRectListener* listener) {
    addTo(*m_rectListeners, m_coreWindow.get(), &ICoreWindow::addRectListener, listener, false);
}
void CWindow::addRectListenerStrong(IWindowRectListener* listener) {
    addTo(*m_rectListeners, m_coreWindow.get(), &ICoreWindow::addRectListenerStrong, listener,
          true);
}
bool CWindow::removeRectListener(IWindowRectListener* listener) {
    return removeFrom(*m_rectListeners, m_coreWindow.get(), &ICoreWindow::removeRectListener,
                      listener);
}
P<IFrailEnum> CWindow::getRectListeners() const {
    return m_rectListeners->createEnum();
}

void CWindow::addDestructListener(IObjectDestructListener* listener) {
    addTo(*m_destructListeners, m_coreWindow.get(),
          static_cast<void (ICoreWindow::*)(IObjectDestructListener*)>(nullptr), listener, false);
}
void CWindow::addDestructListenerStrong(IObjectDestructListener* listener) {
    addTo(*m_destructListeners, m_coreWindow.get(),
          static_cast<void (ICoreWindow::*)(IObjectDestructListener*)>(nullptr), listener, true);
}
bool CWindow::removeDestructListener(IObjectDestructListener* listener) {
    return removeFrom(*m_destructListeners, m_coreWindow.get(),
                      static_cast<bool (ICoreWindow::*)(IObjectDestructListener*)>(nullptr),
                      listener);
}

void CWindow::addDisplayLinkListener(IWindowDisplayLinkListener* listener) {
    addTo(*m_displayLinkListeners, m_coreWindow.get(),
          static_cast<void (ICoreWindow::*)(IWindowDisplayLinkListener*)>(nullptr), listener,
          false);
}
void CWindow::addDisplayLinkListenerStrong(IWindowDisplayLinkListener* listener) {
    addTo(*m_displayLinkListeners, m_coreWindow.get(),
          static_cast<void (ICoreWindow::*)(IWindowDisplayLinkListener*)>(nullptr), listener, true);
}
bool CWindow::removeDisplayLinkListener(IWindowDisplayLinkListener* listener) {
    return removeFrom(*m_displayLinkListeners, m_coreWindow.get(),
                      static_cast<bool (ICoreWindow::*)(IWindowDisplayLinkListener*)>(nullptr),
                      listener);
}
P<IFrailEnum> CWindow::getDisplayLinkListeners() const {
    return m_displayLinkListeners->createEnum();
}

void CWindow::addVisibilityListener(IWindowVisibilityListener* listener) {
    addTo(*m_visibilityListeners, m_coreWindow.get(),
          static_cast<void (ICoreWindow::*)(IWindowVisibilityListener*)>(nullptr), listener, false);
}
void CWindow::addVisibilityListenerStrong(IWindowVisibilityListener* listener) {
    addTo(*m_visibilityListeners, m_coreWindow.get(),
          static_cast<void (ICoreWindow::*)(IWindowVisibilityListener*)>(nullptr), listener, true);
}
bool CWindow::removeVisibilityListener(IWindowVisibilityListener* listener) {
    return removeFrom(*m_visibilityListeners, m_coreWindow.get(),
                      static_cast<bool (ICoreWindow::*)(IWindowVisibilityListener*)>(nullptr),
                      listener);
}
P<IFrailEnum> CWindow::getVisibilityListeners() const {
    return m_visibilityListeners->createEnum();
}

void CWindow::notifyRectChanged() {
    m_rectListeners->notify([this](IWindowRectListener& listener) { listener.rectChanged(*this); });
}

void CWindow::notifyVisibilityChanged() {
    m_visibilityListeners->notify(
        [this](IWindowVisibilityListener& listener) { listener.visibilityChanged(*this); });
}

void CWindow::notifyDisplayLink(bool linked) {
    m_displayLinkListeners->notify([this, linked](IWindowDisplayLinkListener& listener) {
        if (linked) {
            listener.displayLinked(*this);
        } else {
            listener.displayUnlinked(*this);
        }
    });
}

}  // namespace vanto::gui

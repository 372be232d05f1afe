#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/core/KeyTrigger.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

CWindow::CWindow(IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem)
    : CLayoutGroup(nullptr, nullptr, nullptr),
      m_mouseCrossListeners(newObject<TFrailArray<IMouseCrossListener>>()),
      m_mouseMoveListeners(newObject<TFrailArray<IMouseMoveListener>>()),
      m_mouseButtonListeners(newObject<TFrailArray<IMouseButtonListener>>()),
      m_mouseDragListeners(newObject<TFrailArray<IMouseDragListener>>()),
      m_touchListeners(newObject<TFrailArray<ITouchListener>>()),
      m_gestureListeners(newObject<TFrailArray<IGestureListener>>()),
      m_fileDropListeners(newObject<TFrailArray<IFileDropListener>>()),
      m_windowSystem(windowSystem),
      m_focusListeners(newObject<TFrailArray<IWindowFocusListener>>()),
      m_destructListeners(newObject<TFrailArray<IObjectDestructListener>>()),
      m_displayLinkListeners(newObject<TFrailArray<IWindowDisplayLinkListener>>()),
      m_rectListeners(newObject<TFrailArray<IWindowRectListener>>()),
      m_visibilityListeners(newObject<TFrailArray<IWindowVisibilityListener>>()),
      m_keyTriggers(CArray::create(10)),
      m_flags(flags) {
    if (properties && !noProperties) {
        if (!properties->getBool(String(u"visible"), true)) {
            setVisible(false);
        }
        if (!properties->getBool(String(u"enabled"), true)) {
            setEnabled(false);
        }
        m_creationProperties = properties->clone();
    }
}

CWindow::~CWindow() {
    dispose();
    if (m_properties) {
        m_properties->removeListener(this);
    }
}

void CWindow::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // Other objects may reference the window while they are told; the count is back to what
    // it was before the walk ends, so this does not destroy the window a second time.
    m_destructListeners->notify(
        [this](IObjectDestructListener& listener) { listener.onObjectDestruct(this); });
    removeAllChildren();
    removeFromParentWindow();
    setWindowMenu(nullptr);
    removeAllItemsOnce();
}

void CWindow::setText(const String& text) {
    if (m_coreWindow) {
        m_coreWindow->setText(text);
    }
    m_text = text;
}

String CWindow::getText() {
    if (m_coreWindow) {
        m_text = m_coreWindow->getText();
    }
    return m_text;
}

void CWindow::setUserObject(IBase* object) {
    if (m_coreWindow) {
        m_coreWindow->setUserObject(object);
    }
    m_userObject = object;
}

void CWindow::setTextColor(CColor colour) {
    if (m_coreWindow) {
        m_coreWindow->setTextColor(colour);
    }
    m_textColor = colour;
    m_textColorUnset = false;
}

void CWindow::resetTextColor() {
    if (m_coreWindow) {
        m_coreWindow->resetTextColor();
    }
    m_textColorUnset = true;
}

bool CWindow::getTextColor(CColor& colour) const {
    if (m_textColorUnset) {
        return false;
    }
    colour = m_textColor;
    return true;
}

void CWindow::setBackgroundColor(CColor colour) {
    if (m_coreWindow) {
        m_coreWindow->setBackgroundColor(colour);
    }
    m_backgroundColor = colour;
    m_backgroundColorUnset = false;
}

void CWindow::resetBackgroundColor() {
    if (m_coreWindow) {
        m_coreWindow->resetBackgroundColor();
    }
    m_backgroundColorUnset = true;
}

bool CWindow::getBackgroundColor(CColor& colour) const {
    if (m_backgroundColorUnset) {
        return false;
    }
    colour = m_backgroundColor;
    return true;
}

void CWindow::setVisible(bool visible) {
    if (visible == m_visible) {
        return;
    }
    if (m_coreWindow) {
        m_coreWindow->setVisible(visible);
    }
    m_visible = visible;
    notifyVisibilityChanged();
}

bool CWindow::isShowing() {
    return m_visible && m_coreWindow && m_coreWindow->isShowing();
}

void CWindow::setEnabled(bool enabled) {
    if (m_coreWindow) {
        m_coreWindow->setEnabled(enabled);
    }
    m_enabled = enabled;
}

void CWindow::requestFocus() {
    if (m_coreWindow) {
        m_coreWindow->requestFocus();
    }
}

void CWindow::setSkin(IBase* skin) {
    getProperties()->set(String(u"skin"), skin);
    if (m_coreWindow) {
        m_coreWindow->extensionHook6(skin);
    }
}

void CWindow::setSizeFilter(ESizeType type, IBase* filter) {
    if (m_coreWindow) {
        m_coreWindow->extensionHook1(type, filter);
    }
    m_sizeFilters.at(static_cast<std::size_t>(type)) = filter;
}

P<IBase> CWindow::getSizeFilter(ESizeType type) const {
    return m_sizeFilters.at(static_cast<std::size_t>(type));
}

void CWindow::setFocusTraversalPolicy(IFocusTraversalPolicy* policy) {
    if (m_coreWindow) {
        m_coreWindow->setFocusTraversalPolicy(policy);
    }
    m_focusPolicy = policy;
}

P<IWindow> CWindow::getFirstFocusWindow() {
    return m_focusPolicy ? m_focusPolicy->getFirstFocusWindow(this) : nullptr;
}

P<IWindow> CWindow::getNextFocusWindow() {
    return m_focusPolicy ? m_focusPolicy->getNextFocusWindow(this) : nullptr;
}

P<IWindow> CWindow::getLastFocusWindow() {
    return m_focusPolicy ? m_focusPolicy->getLastFocusWindow(this) : nullptr;
}

P<IWindow> CWindow::getPreviousFocusWindow() {
    return m_focusPolicy ? m_focusPolicy->getPreviousFocusWindow(this) : nullptr;
}

CRect CWindow::getClientRect() {
    if (m_coreWindow) {
        return m_coreWindow->getClientRect();
    }
    const CRect own = CLayoutGroup::getRect();
    return CRect{0, 0, own.width, own.height};
}

CSize CWindow::clientToWindowSize(CSize size) {
    return m_coreWindow ? m_coreWindow->clientToWindowSize(size) : size;
}

CSize CWindow::contentToWindowSize(CSize size) {
    return m_coreWindow ? m_coreWindow->contentToWindowSize(size) : size;
}

CSize CWindow::windowToClientSize(CSize size) {
    return m_coreWindow ? m_coreWindow->windowToClientSize(size) : size;
}

CPoint CWindow::getClientOffset() {
    return m_coreWindow ? m_coreWindow->getClientOffset() : CPoint{};
}

P<IBase> CWindow::getNativeWindow() {
    return m_coreWindow ? m_coreWindow->getNativeWindow() : nullptr;
}

void CWindow::repaintNow(const CRect* rect, bool erase) {
    if (m_coreWindow) {
        m_coreWindow->repaintNow(rect, erase);
    }
}

void CWindow::repaint(const CRect* rect, bool erase) {
    if (m_coreWindow) {
        m_coreWindow->repaint(rect, erase);
    }
}

void CWindow::updateNow() {
    if (m_coreWindow) {
        m_coreWindow->updateNow();
    }
}

void CWindow::setFont(IFont* font) {
    if (m_coreWindow) {
        m_coreWindow->setFont(font);
    }
    m_font = font;
}

P<IFont> CWindow::getFont() const {
    return m_font;
}

P<IFont> CWindow::getDefaultFont() {
    return m_coreWindow ? m_coreWindow->getDefaultFont() : nullptr;
}

CSize CWindow::measureText(const String& text, IFont* font) {
    return m_coreWindow ? m_coreWindow->measureText(text, font) : CSize{};
}

void CWindow::setAcceptsFileDrops(bool accept) {
    if (m_coreWindow) {
        m_coreWindow->setAcceptsFileDrops(accept);
    }
    m_acceptsFileDrops = accept;
}

void CWindow::setWindowMenu(IWindowMenu* menu) {
    if (m_coreWindow) {
        m_coreWindow->showMenu(menu != nullptr);
    }
    if (const P<IWindowMenu> old = std::move(m_windowMenu)) {
        old->detachFromWindow(this);
    }
    m_windowMenu = menu;
    if (m_windowMenu) {
        m_windowMenu->attachToWindow(this);
    }
    if (m_coreWindow) {
        m_coreWindow->setWindowMenu(menu);
    }
}

void CWindow::setMouseCursor(IMouseCursor* cursor) {
    if (m_coreWindow) {
        m_coreWindow->setMouseCursor(cursor);
    }
    m_mouseCursor = cursor;
}

P<IMouseCursor> CWindow::getMouseCursor() const {
    return m_mouseCursor;
}

P<IBase> CWindow::getExtension(const std::type_info& type) {
    return m_coreWindow ? m_coreWindow->getExtension(type) : nullptr;
}

P<IBase> CWindow::findExtension(const std::type_info& type) {
    return m_coreWindow ? m_coreWindow->findExtension(type) : nullptr;
}

P<IObservableValueList> CWindow::getProperties() {
    if (!m_properties) {
        m_properties = newObject<CObservableValueList>();
        m_properties->addListener(this);
    }
    return m_properties;
}

P<IValueList> CWindow::getCreationProperties() {
    if (!m_creationProperties) {
        m_creationProperties = newObject<CValueList>();
    }
    return m_creationProperties;
}

void CWindow::setDragDropTarget(IDragDropTarget* target) {
    if (m_coreWindow) {
        m_coreWindow->setDropTarget(target);
    }
    m_dragDropTarget = PFrail<IDragDropTarget>(target, false);
}

void CWindow::setDragDropTargetStrong(IDragDropTarget* target) {
    if (m_coreWindow) {
        m_coreWindow->setDropTargetStrong(target);
    }
    m_dragDropTarget = PFrail<IDragDropTarget>(target, true);
}

IDragDropTarget* CWindow::getDragDropTarget(bool* held) const {
    if (held) {
        *held = m_dragDropTarget.isStrong();
    }
    return m_dragDropTarget.get();
}

void CWindow::setToolTipText(const String& text) {
    if (m_coreWindow) {
        m_coreWindow->setToolTipText(text);
    }
    m_toolTipText = text;
}

bool CWindow::addKeyTrigger(IKeyTrigger* trigger) {
    m_keyTriggers->add(trigger);
    return m_coreWindow ? m_coreWindow->addKeyTrigger(trigger) : false;
}

bool CWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    const bool removed = m_keyTriggers->remove(trigger);
    if (m_coreWindow) {
        m_coreWindow->removeKeyTrigger(trigger);
    }
    return removed;
}

P<IEnum> CWindow::getKeyTriggers() const {
    return m_keyTriggers->createEnum();
}

void CWindow::dispatchKeyEvent(IKeyEvent& event) {
    if (m_coreWindow) {
        m_coreWindow->dispatchKeyEvent(event);
    }
}

void CWindow::dispatchFocusChange(IWindow* window) {
    if (m_coreWindow) {
        m_coreWindow->dispatchFocusChange(window);
    }
}

void CWindow::setFocused(bool focused) {
    m_focused = focused;
    if (m_parentWindow) {
        m_parentWindow->dispatchFocusChange(this);
    }
}

void CWindow::onValueReplaced(IValueList& list, const String& name) {
    if (m_coreWindow && &list == static_cast<IValueList*>(m_properties.get())) {
        m_coreWindow->extensionHook2(list, name);
    }
}

void CWindow::onNameAdded(IValueList& list, const String& name) {
    if (m_coreWindow && &list == static_cast<IValueList*>(m_properties.get())) {
        m_coreWindow->extensionHook3(list, name);
    }
}

void CWindow::onNameRemoved(IValueList& list, const String& name) {
    if (m_coreWindow && &list == static_cast<IValueList*>(m_properties.get())) {
        m_coreWindow->extensionHook4(list, name);
    }
}

void CWindow::onListCleared(IValueList& list) {
    if (m_coreWindow && &list == static_cast<IValueList*>(m_properties.get())) {
        m_coreWindow->extensionHook5(list);
    }
}

void CWindow::initWindow(const String& text, IWindow* parent, ILayoutGroup* group,
                         const P<ILayoutParams>& params) {
    if (params) {
        setLayoutParams(params);
    }
    setText(text);
    if (parent) {
        parent->addChild(this, group);
    }
}

}  // namespace vanto::gui

/*
 * Drives a top-level window through a replaceable native peer. Construction stores the settings
 * and ends in realize, which chooses a window system, has createCoreWindow fetch the factory and
 * adopts the resulting peer. Setters write to the peer when there is one and also to the fields,
 * so the fields can answer once the peer is gone. Changing the owner or the native handle tears
 * the peer down and realizes again, with releaseCoreWindow saving the geometry in between.
 */
#include "vanto/gui/FrameWindow.h"

#include "vanto/core/Cast.h"
#include "vanto/core/System.h"

namespace vanto::gui {

namespace {

const String kFrameFactory(u"vanto.gui.CoreFrameWindowFactory");

}  // namespace

CFrameWindow::CFrameWindow(SkipInit, std::int32_t style, IValueList* properties, bool noProperties,
                           std::int32_t flags, IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem),
      m_style(style),
      m_listeners(newObject<TFrailArray<IFrameWindowListener>>()) {
    CWindow::setVisible(false);
}

CFrameWindow::CFrameWindow(std::int32_t style, const String& text, IAction* closeAction,
                           IValueList* properties, bool noProperties, std::int32_t flags,
                           IWindowSystem* windowSystem)
    : CFrameWindow(SkipInit{}, style, properties, noProperties, flags, windowSystem) {
    // Runs after the delegated constructor because realize makes virtual calls. During
    // construction these stop at this class's createCoreWindow, so a derived class with its own
    // peer must use the SkipInit constructor and call initFrame itself.
    initFrame(style, text, closeAction);
}

CFrameWindow::~CFrameWindow() {
    // Called while the object is still a CFrameWindow; after this body, virtual calls no longer
    // reach overrides such as releaseCoreWindow.
    dispose();
}

void CFrameWindow::initFrame(std::int32_t style, const String& text, IAction* closeAction) {
    m_style = style;
    m_opacity = 1.0;
    m_nativeWindow = 0;
    CWindow::setVisible(false);
    m_resizable = true;
    m_alwaysOnTop = false;
    m_maximized = false;
    setText(text);
    if (closeAction) {
        setCloseAction(closeAction);
    }
    realize();
}

void CFrameWindow::realize() {
    if (hasCoreWindow()) {
        return;
    }
    const P<IWindowSystem> own = getWindowSystem();
    // Must precede createCoreWindow, which asks the effective window system for the factory. The
    // window's own system wins over the process-wide one.
    setEffectiveWindowSystems(own ? own : gui::getWindowSystem());
    createCoreWindow();
    coreWindowCreated();
}

void CFrameWindow::createCoreWindow() {
    const P<IBase> found = getEffectiveWindowSystem()->getCoreWindowFactory(kFrameFactory);
    const P<ICoreFrameWindowFactory> factory(strictCast<ICoreFrameWindowFactory>(found.get()));
    const P<IValueList> properties = hasNoCreationProperties() ? nullptr : getCreationProperties();
    // A non-zero handle wins and the creation properties are then not passed on. Otherwise the
    // last argument is true both for the no-properties flag and for a null property list.
    setCoreFrame(m_nativeWindow != 0
                     ? factory->createOnHandle(this, m_nativeWindow)
                     : factory->createCoreFrameWindow(this, properties.get(), !properties));
}

void CFrameWindow::setCoreFrame(const P<ICoreFrameWindow>& frame) {
    m_coreFrame = frame;
    setCoreWindow(P<ICoreWindow>(strictCast<ICoreWindow>(frame.get())));
}

void CFrameWindow::releaseCoreWindow() {
    if (m_coreFrame) {
        // Must come before the base call, while the peer can still report its geometry; otherwise
        // a re-created window would fall back on stale fields.
        updateFromCore();
    }
    CWindow::releaseCoreWindow();
    m_coreFrame = nullptr;
}

bool CFrameWindow::updateFromCore() {
    if (!m_coreFrame) {
        return false;
    }
    // Writes the stored rectangle directly, going round this class's setRect, since the value
    // comes from the peer.
    CLayoutGroup::setRect(getCoreWindow()->getRect());
    m_normalRect = m_coreFrame->getNormalRect();
    m_maximized = m_coreFrame->isMaximized();
    return m_maximized;
}

void CFrameWindow::setResizable(bool resizable) {
    if (m_coreFrame) {
        m_coreFrame->setResizable(resizable);
    }
    m_resizable = resizable;
}

void CFrameWindow::setShape(IWindowShapeMask* shape) {
    if (m_coreFrame) {
        m_coreFrame->setShape(shape);
    }
    m_shape = shape;
    if (m_shape) {
        setSize(m_shape->getMaskSize());
    }
}

void CFrameWindow::setOpacity(double opacity) {
    if (opacity == m_opacity) {
        return;
    }
    if (m_coreFrame) {
        m_coreFrame->setOpacity(opacity);
    }
    m_opacity = opacity;
}

void CFrameWindow::setAlwaysOnTop(bool onTop) {
    if (m_coreFrame) {
        m_coreFrame->setAlwaysOnTop(onTop);
    }
    m_alwaysOnTop = onTop;
}

void CFrameWindow::setMaximized(bool maximized) {
    // The peer may have changed state on its own, so the flag is refreshed before the comparison;
    // a stale flag could swallow a real request.
    updateFromCore();
    if (maximized == m_maximized) {
        return;
    }
    m_maximized = maximized;
    if (m_coreFrame) {
        m_coreFrame->setMaximized(maximized);
        return;
    }
    if (maximized) {
        m_normalRect = CLayoutGroup::getRect();
    } else {
        CLayoutGroup::setRect(m_normalRect);
    }
    notifyRectChanged();
}

bool CFrameWindow::isMaximized() {
    updateFromCore();
    return m_maximized;
}

CRect CFrameWindow::getNormalRect() {
    return m_coreFrame ? m_coreFrame->getNormalRect() : m_normalRect;
}

void CFrameWindow::setOwner(IWindow* owner) {
    // The peer must go first, because realize returns at once while a core window exists.
    unrealize();
    m_owner = owner;
    realize();
}

void CFrameWindow::setNativeWindow(std::uint64_t handle) {
    unrealize();
    m_nativeWindow = handle;
    realize();
}

void CFrameWindow::setCloseAction(IAction* action) {
    m_closeAction = action;
    if (m_coreFrame) {
        m_coreFrame->setCloseAction(action);
    }
}

void CFrameWindow::addFrameWindowListener(IFrameWindowListener* listener) {
    if (m_coreFrame) {
        m_coreFrame->addFrameWindowListener(listener);
    }
    m_listeners->add(listener, false);
}

void CFrameWindow::addFrameWindowListenerStrong(IFrameWindowListener* listener) {
    if (m_coreFrame) {
        m_coreFrame->addFrameWindowListenerStrong(listener);
    }
    m_listeners->add(listener, true);
}

bool CFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener) {
    if (m_coreFrame) {
        m_coreFrame->removeFrameWindowListener(listener);
    }
    // The result comes from the window's own list; the peer's answer is ignored.
    return m_listeners->remove(listener);
}

P<IFrailEnum> CFrameWindow::getFrameWindowListeners() const {
    return m_listeners->createEnum();
}

bool CFrameWindow::voteOnClose() {
    // Keeps the window alive if a listener drops the last outside reference during the calls.
    const P<IFrameWindow> self(this);
    bool agreed = true;
    m_listeners->notify([&](IFrameWindowListener& listener) {
        // The && skips the call once someone has vetoed. The closed notice needs a second pass, so
        // nobody hears it before all have agreed.
        agreed = agreed && listener.frameWindowClosing(this);
    });
    if (!agreed) {
        return false;
    }
    m_listeners->notify(
        [this](IFrameWindowListener& listener) { listener.frameWindowClosed(this); });
    return true;
}

void CFrameWindow::scheduleCloseAction() {
    if (m_closeAction) {
        getSystem()->invokeLater(m_closeAction.get());
    }
}

}  // namespace vanto::gui

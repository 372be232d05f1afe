/*
 * Ties a portable window to its wx window: construction pushes an event handler and copies state
 * and listeners across, the setters then write to the stored fields and to the wx window, and the
 * destructor undoes the ties in order. The link can also end from the wx side, through
 * windowDestroyed, which clears m_window; the setters and getters here test that pointer and fall
 * back to stored or empty values. Flags record which registrations were made, so that both the
 * destructor and a failed constructor undo just those.
 */
#include "vanto/gui/win32/CoreWindow.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "vanto/core/Cast.h"
#include "vanto/gui/MenuInterfaces.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/win32/CoreWindowEventHandler.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/Win32CoreMenu.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

// Each entry keeps its kind: a strong one is added as strong, a weak one as weak. Entries that do
// not implement T are skipped, and a null enumeration adds nothing.
template <class T>
void copyListeners(const P<IFrailEnum>& listeners, TFrailArray<T>& into) {
    if (!listeners) {
        return;
    }
    while (listeners->hasMore()) {
        const PFrail<IBase> entry = listeners->next();
        if (T* const listener = interfaceCast<T>(entry.get())) {
            into.add(listener, entry.isStrong());
        }
    }
}

}  // namespace

CCoreWindow::CCoreWindow(IWindow* portable, IWin32WindowSystem* windowSystem, wxWindow* window,
                         bool ownsWindow)
    : m_window(window),
      m_portable(portable),
      m_windowSystem(windowSystem),
      m_ownsWindow(ownsWindow) {
    // Geometry questions are answered from m_rect, so it needs the window's real rectangle before
    // anyone asks.
    m_rect = readWindowRect();
    // The portable window returns false when it has no colour of its own, hence the negation; the
    // same holds for the background.
    m_noTextColor = !portable->getTextColor(m_textColor);
    m_noBackgroundColor = !portable->getBackgroundColor(m_backgroundColor);
    m_eventHandler = new CCoreWindowEventHandler(*this, *window);
    window->PushEventHandler(m_eventHandler);
    // Plain windows erase their background themselves; native controls keep GTK's.
    if (!window->IsTopLevel() && !wxDynamicCast(window, wxControl)) {
        window->SetBackgroundStyle(wxBG_STYLE_ERASE);
    }
    try {
        copyPortableState();
    } catch (...) {
        // No destructor runs: the window must not keep a handler that points here.
        window->RemoveEventHandler(m_eventHandler);
        // RemoveEventHandler only unlinks the handler from the window's chain, so deleting it
        // remains to be done here.
        delete m_eventHandler;
        m_eventHandler = nullptr;
        // The flag is set only after a call through m_windowSystem, so the pointer needs no test
        // of its own here.
        if (m_trackingRegistered) {
            m_windowSystem->removeTrackedWindow(this);
        }
        if (m_fileDropInstalled) {
            window->SetDropTarget(nullptr);
        }
        throw;
    }
}

CCoreWindow::CCoreWindow(IWindow* portable, wxWindow* window)
    : m_window(window), m_portable(portable) {
    m_rect = readWindowRect();
    m_noTextColor = !portable->getTextColor(m_textColor);
    m_noBackgroundColor = !portable->getBackgroundColor(m_backgroundColor);
}

// m_destroying goes up first, so that onDestroy would not call unrealize on the portable window in
// the middle of this teardown. The handler is unlinked and deleted before Destroy, since wx
// expects pushed handlers to be gone by then and no event may reach a half-destroyed object. When
// windowDestroyed came earlier, m_window is null and the window steps are skipped. A borrowed
// window is left alive.
CCoreWindow::~CCoreWindow() {
    m_destroying = true;
    if (m_trackingRegistered && m_windowSystem) {
        m_windowSystem->removeTrackedWindow(this);
        m_trackingRegistered = false;
    }
    if (m_window && m_fileDropInstalled) {
        m_window->SetDropTarget(nullptr);
    }
    if (m_window && m_eventHandler) {
        m_window->RemoveEventHandler(m_eventHandler);
        delete m_eventHandler;
        m_eventHandler = nullptr;
    }
    if (m_window && m_ownsWindow) {
        releaseDragCapture();
        m_window->Destroy();
    }
    m_window = nullptr;
}

CCoreWindow* CCoreWindow::findCoreWindow(const wxWindow* window) {
    if (!window) {
        return nullptr;
    }
    // The handler need not be on top, because other code can push its own above it; the walk
    // therefore follows the whole chain.
    for (wxEvtHandler* handler = window->GetEventHandler(); handler;
         handler = handler->GetNextHandler()) {
        if (auto* const own = dynamic_cast<CCoreWindowEventHandler*>(handler)) {
            return own->getCoreWindow();
        }
    }
    return nullptr;
}

// This runs inside the base constructor, so the virtual setters called here resolve to this class
// and not to a derived peer's overrides. A peer that needs its own treatment of, say, the text
// must apply it again in its own constructor. The font and cursor setters can throw, which the
// constructor catches.
void CCoreWindow::copyPortableState() {
    IWindow& portable = *m_portable;
    m_inProgrammaticMove = true;
    setFont(portable.getFont().get());
    setVisible(portable.isVisible());
    m_window->Enable(portable.isEnabled());
    setText(portable.getText());
    m_focusTraversalPolicy = portable.getFocusTraversalPolicy();
    if (portable.hasFocus()) {
        m_window->SetFocus();
    }
    setMouseCursor(portable.getMouseCursor().get());
    copyListeners(portable.getMouseCrossListeners(), m_mouseCrossListeners);
    // Only windows with mouse-cross listeners are tracked by the window system. The flag follows
    // the call, so a throw from addTrackedWindow leaves nothing marked for removal.
    if (m_mouseCrossListeners.getCount() > 0 && m_windowSystem) {
        m_windowSystem->addTrackedWindow(this);
        m_trackingRegistered = true;
    }
    copyListeners(portable.getMouseMoveListeners(), m_mouseMoveListeners);
    copyListeners(portable.getMouseDragListeners(), m_mouseDragListeners);
    copyListeners(portable.getMouseButtonListeners(), m_mouseButtonListeners);
    copyListeners(portable.getTouchListeners(), m_touchListeners);
    copyListeners(portable.getRectListeners(), m_rectListeners);
    copyListeners(portable.getFocusListeners(), m_focusListeners);
    copyListeners(portable.getFileDropListeners(), m_fileDropListeners);
    setAcceptsFileDrops(portable.isAcceptingFileDrops());
    bool held = false;
    // The portable window reports through held whether it keeps the target strongly, and the peer
    // takes it over in the same way.
    if (IDragDropTarget* const target = portable.getDragDropTarget(&held)) {
        held ? setDropTargetStrong(target) : setDropTarget(target);
    }
    setWindowMenu(portable.getWindowMenu().get());
    setToolTipText(portable.getToolTipText());
    m_inProgrammaticMove = false;
    if (const P<IEnum> triggers = portable.getKeyTriggers()) {
        while (triggers->hasMore()) {
            addKeyTrigger(interfaceCast<IKeyTrigger>(triggers->next().get()));
        }
    }
}

// The handler is told to forget this object and its pointer is dropped without a delete, so the
// destructor will not touch it either. Clearing m_window also keeps the destructor from calling
// Destroy on a window that is already gone.
void CCoreWindow::windowDestroyed() {
    if (m_eventHandler) {
        m_eventHandler->forgetCoreWindow();
        m_eventHandler = nullptr;
    }
    if (m_trackingRegistered && m_windowSystem) {
        m_windowSystem->removeTrackedWindow(this);
        m_trackingRegistered = false;
    }
    m_captured = false;
    m_window = nullptr;
}

bool CCoreWindow::onDestroy() {
    // unrealize can release the last outside reference to this peer; the local one keeps the
    // members below valid until the method returns.
    const P<CCoreWindow> hold(this);
    if (!m_destroying && m_portable) {
        // The portable window lets go of this peer; its state stays with it.
        m_portable->unrealize();
    }
    m_dropTarget = PFrail<IDragDropTarget>();
    if (m_window) {
        m_window->SetToolTip(nullptr);
    }
    // False lets the destroy event go on to further processing.
    return false;
}

// --- state

void CCoreWindow::setText(const String& text) {
    if (m_window) {
        m_window->SetLabel(toWxString(text));
    }
}

String CCoreWindow::getText() {
    return m_window ? fromWxString(m_window->GetLabel()) : String();
}

void CCoreWindow::setUserObject(IBase* object) {
    m_userObject = object;
}

void CCoreWindow::setTextColor(CColor colour) {
    m_textColor = colour;
    m_noTextColor = false;
    if (m_window) {
        m_window->SetForegroundColour(toWxColour(colour));
    }
}

void CCoreWindow::resetTextColor() {
    m_noTextColor = true;
    if (m_window) {
        m_window->SetForegroundColour(wxNullColour);
    }
}

// The output colour is written only when the result is true; otherwise the caller's value stays as
// it was.
bool CCoreWindow::getTextColor(CColor& colour) {
    if (m_noTextColor) {
        return false;
    }
    colour = m_textColor;
    return true;
}

void CCoreWindow::setBackgroundColor(CColor colour) {
    m_backgroundColor = colour;
    m_noBackgroundColor = false;
    // The cached brush belongs to the old colour; dropping it makes backgroundBrush fetch a new
    // one on its next call.
    m_backgroundBrush = nullptr;
    if (m_window) {
        m_window->Refresh();
    }
}

void CCoreWindow::resetBackgroundColor() {
    m_noBackgroundColor = true;
    m_backgroundBrush = nullptr;
    if (m_window) {
        m_window->Refresh();
    }
}

bool CCoreWindow::getBackgroundColor(CColor& colour) {
    if (m_noBackgroundColor) {
        return false;
    }
    colour = m_backgroundColor;
    return true;
}

// The brush is fetched on first use and kept until the background colour is set or reset. Without
// a window system, as for a borrowed window, the result is null.
P<IWin32Brush> CCoreWindow::backgroundBrush() {
    if (!m_backgroundBrush && m_windowSystem) {
        const CColor colour = m_noBackgroundColor
                                  ? fromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))
                                  : m_backgroundColor;
        m_backgroundBrush = m_windowSystem->getBrush(colour);
    }
    return m_backgroundBrush;
}

void CCoreWindow::setVisible(bool visible) {
    if (m_window) {
        m_window->Show(visible);
    }
}

bool CCoreWindow::isVisible() {
    return m_window && m_window->IsShown();
}

// Unlike isVisible, this also asks the parents, so a shown child of a hidden panel is not showing.
// The walk ends at the first top-level window, which leaves the owner of a dialog out of the
// answer.
bool CCoreWindow::isShowing() {
    for (const wxWindow* window = m_window; window; window = window->GetParent()) {
        if (!window->IsShown()) {
            return false;
        }
        if (window->IsTopLevel()) {
            break;
        }
    }
    return m_window != nullptr;
}

void CCoreWindow::setEnabled(bool enabled) {
    if (m_window) {
        m_window->Enable(enabled);
    }
}

// IsThisEnabled reads the window's own flag, so a disabled parent does not change the answer.
bool CCoreWindow::isEnabled() {
    return m_window && m_window->IsThisEnabled();
}

void CCoreWindow::requestFocus() {
    if (m_window) {
        m_window->SetFocus();
    }
}

void CCoreWindow::setFocusTraversalPolicy(IFocusTraversalPolicy* policy) {
    m_focusTraversalPolicy = policy;
}

void CCoreWindow::setMouseCursor(IMouseCursor* cursor) {
    // The cast comes before any change, so a cursor of another back end throws with the old cursor
    // still in place. Null selects the default cursor.
    IWin32MouseCursor* const own = strictCast<IWin32MouseCursor>(cursor);
    m_mouseCursor = own;
    if (m_window) {
        m_window->SetCursor(own ? own->getHandle() : wxNullCursor);
    }
}

void CCoreWindow::setFont(IFont* font) {
    IWin32Font* const own = strictCast<IWin32Font>(font);
    if (m_window) {
        m_window->SetFont(own ? own->getHandle().font
                              : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    // Stored last, so a font that fails the cast above leaves the earlier one recorded.
    m_font = font;
}

P<IFont> CCoreWindow::getFont() {
    return m_font;
}

P<IFont> CCoreWindow::getDefaultFont() {
    return newWin32Font(SFontHandle{wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), -1},
                        nullptr);
}

CSize CCoreWindow::measureText(const String& text, IFont* font) {
    if (!m_window) {
        return CSize{0, 0};
    }
    IWin32Font* const own = strictCast<IWin32Font>(font);
    const wxFont wxFontToUse = own ? own->getHandle().font : m_window->GetFont();
    int width = 0;
    int height = 0;
    m_window->GetTextExtent(toWxString(text), &width, &height, nullptr, nullptr, &wxFontToUse);
    // The height is the font's line height, also for an empty text.
    int lineWidth = 0;
    // This second call overwrites the height of the first and leaves its width alone. With a
    // 16-pixel line, an empty text gives 0 by 16, which callers use to learn the line height.
    m_window->GetTextExtent(wxString("Xg"), &lineWidth, &height, nullptr, nullptr, &wxFontToUse);
    return CSize{text.isEmpty() ? 0 : width, height};
}

void CCoreWindow::showMenu(bool show) {
    auto* const frame = wxDynamicCast(m_window, wxFrame);
    if (!show && frame && frame->GetMenuBar()) {
        // Detached, not deleted: the bar belongs to its menu's peer.
        frame->SetMenuBar(nullptr);
    }
}

void CCoreWindow::setWindowMenu(IWindowMenu* menu) {
    m_windowMenu = menu;
    auto* const element = interfaceCast<IMenuElement>(menu);
    const P<ICoreMenuElement> core = element ? element->getCoreMenu() : nullptr;
    if (!core) {
        // Without a menu the bar stays until showMenu(false) or the window goes.
        return;
    }
    // A menu peer that exists but is not of this back end is an error, unlike a missing one, which
    // returned above.
    auto* const native = interfaceCast<IWin32CoreMenu>(core.get());
    if (!native) {
        throw CCastError(core.get(), typeid(IWin32CoreMenu));
    }
    wxMenuBar* const bar = native->getMenuHandle().bar;
    auto* const frame = wxDynamicCast(m_window, wxFrame);
    // The last test matters: without it, a bar already on this frame would be detached by the step
    // below and attached again.
    if (!bar || !frame || frame->GetMenuBar() == bar) {
        return;
    }
    // A menu bar can sit on one frame at a time, so it leaves its present frame before it joins
    // this one.
    if (wxFrame* const other = bar->GetFrame()) {
        other->SetMenuBar(nullptr);
    }
    frame->SetMenuBar(bar);
}

P<IBase> CCoreWindow::getNativeWindow() {
    return P<IBase>(static_cast<IWin32CoreWindow*>(this));
}

P<IBase> CCoreWindow::getExtension(const std::type_info&) {
    return nullptr;
}

// Both lookups end in the virtual getExtension, so a derived peer that overrides that one method
// serves both.
P<IBase> CCoreWindow::findExtension(const std::type_info& type) {
    return getExtension(type);
}

void CCoreWindow::extensionHook1(std::int32_t, IBase*) {}
void CCoreWindow::extensionHook2(IValueList&, const String&) {}
void CCoreWindow::extensionHook3(IValueList&, const String&) {}
void CCoreWindow::extensionHook4(IValueList&, const String&) {}
void CCoreWindow::extensionHook5(IValueList&) {}
void CCoreWindow::extensionHook6(IBase*) {}

// The counter is raised before it is returned: from a start of 1000 the first id is 1001. The ids
// are unique within this core window only, as each has its own counter.
std::int32_t CCoreWindow::allocateControlId() {
    return ++m_nextControlId;
}

bool CCoreWindow::addKeyTrigger(IKeyTrigger* trigger) {
    if (!trigger) {
        return false;
    }
    // The manager is made with the first trigger, so windows without triggers carry a null
    // pointer, which removeKeyTrigger tests for.
    if (!m_keyTriggers) {
        m_keyTriggers = newObject<CKeyTriggerManager>(false);
    }
    m_keyTriggers->addTrigger(P<IKeyTrigger>(trigger));
    return true;
}

void CCoreWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    if (m_keyTriggers) {
        m_keyTriggers->removeTrigger(trigger);
    }
}

}  // namespace vanto::gui::win32

/*
 * Provides a window system for tests that draws nothing: its windows write the calls they receive
 * to one shared log and keep enough state to answer queries. A portable window looks up a factory
 * by name, the factory builds a peer, and adopt logs the creation, lets the test configure the
 * peer and files it for peerOf. From then on the window drives the peer through setters and
 * listener calls, while click, moveTo and leave send events back to the listeners. Sizes come from
 * simple arithmetic and the test monitor has fixed dimensions, so results do not depend on the
 * machine.
 */
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

#include "vanto/gui/testsupport/RecordingCanvas.h"
#include "vanto/gui/testsupport/RecordingControls.h"
#include "vanto/gui/testsupport/RecordingTabView.h"
#include "vanto/gui/testsupport/RecordingValueControls.h"

#include <algorithm>
#include <sstream>

#include "vanto/core/Cast.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/win32/SystemInformation.h"

namespace vanto::gui::test {

// Plain, case-sensitive substring search that keeps the order of the calls. Searching for setText
// also finds setTextColor, so add the window name or a trailing space to narrow it. An empty text
// matches every entry.
std::vector<std::string> CCallLog::matching(const std::string& text) const {
    std::vector<std::string> result;
    for (const std::string& entry : entries) {
        if (entry.find(text) != std::string::npos) {
            result.push_back(entry);
        }
    }
    return result;
}

// The last entry ends with a newline too, so expected texts need one; an empty log gives an empty
// string.
std::string CCallLog::joined() const {
    std::string result;
    for (const std::string& entry : entries) {
        result += entry + "\n";
    }
    return result;
}

namespace {

std::string str(const String& text) {
    return text.toStdString();
}

// A rectangle at 10,20 that is 300 wide and 200 high reads 10,20,300x200. Expected log lines
// depend on this exact form.
std::string str(CRect r) {
    std::ostringstream out;
    out << r.x << "," << r.y << "," << r.width << "x" << r.height;
    return out.str();
}

std::string str(CPoint p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string str(CSize s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Reads the enumeration to its end, so it can be used once, and it must not be null. isStrong
// carries over how the window held each listener, so the peer does not keep a listener alive that
// the window held frailly.
template <class L>
void copyListeners(P<IFrailEnum> entries, TFrailArray<L>& into) {
    while (entries->hasMore()) {
        const PFrail<IBase> entry = entries->next();
        into.add(interfaceCast<L>(entry.get()), entry.isStrong());
    }
}

// Has no behaviour: a cursor matters here by its identity alone.
class CMouseCursor : public CObject, public IMouseCursor {};

// One object answers for six factory names, since the caller casts what it finds to the interface
// it needs. Apart from the scroll panel, the windows it makes share the plain peer class.
class CTestFactories : public CObject,
                       public ITestCoreWindowFactory,
                       public ICoreScrollPanelFactory,
                       public ICoreScrollContentPanelFactory,
                       public ICoreScrollTopPanelFactory,
                       public ICoreFrameWindowFactory,
                       public ICoreModalFrameWindowFactory {
public:
    explicit CTestFactories(CRecordingWindowSystem* system) : m_system(system) {}

    P<ICoreWindow> createCoreTestWindow(IWindow* window, IValueList*, bool) override {
        return m_system->makePeer(window, "window");
    }
    P<ICoreFrameWindow> createCoreFrameWindow(IFrameWindow* window, IValueList*, bool) override {
        return m_system->makePeer(window, "frame");
    }
    // The handle is used for the log's kind text alone, as in "frame on 42". The temporary string
    // lives until makePeer returns, which is long enough for its c_str pointer.
    P<ICoreFrameWindow> createOnHandle(IFrameWindow* window, std::uint64_t handle) override {
        return m_system->makePeer(window, ("frame on " + std::to_string(handle)).c_str());
    }
    P<ICoreModalFrameWindow> createCoreModalFrameWindow(IModalFrameWindow* window, IValueList*,
                                                        bool) override {
        return m_system->makePeer(window, "modal frame");
    }

    P<ICoreScrollPanel> createCoreScrollPanel(IScrollPanel* panel, IValueList*, bool) override {
        // Scroll panels need their own peer class for the scroll calls, so this one is built here
        // and must be passed to adopt by hand, which makePeer does for plain peers.
        P<CRecordingScrollPeer> peer = newObject<CRecordingScrollPeer>(panel, m_system->callLog);
        m_system->adopt(peer, "scroll panel");
        return peer;
    }
    P<ICoreScrollContentPanel> create(IScrollContentPanel* panel, IValueList*, bool) override {
        return m_system->makePeer(panel, "content panel");
    }
    P<ICoreScrollTopPanel> create(IScrollTopPanel* panel, IValueList*, bool) override {
        return m_system->makePeer(panel, "top panel");
    }

private:
    // The window system holds the factories; they point back without a reference.
    CRecordingWindowSystem* m_system;
};

}  // namespace

// The name that starts the peer's log lines is the window's id, else its text, else "?". A window
// with id ok and text Save is logged as ok. setText changes the text but not the name, so a window
// should get its id before its peer is made. Nothing is logged here; the first entry comes from
// adopt.
CRecordingCoreWindow::CRecordingCoreWindow(IWindow* window, const P<CCallLog>& log)
    : owner(window),
      callLog(log),
      buttonListeners(newObject<TFrailArray<IMouseButtonListener>>()),
      moveListeners(newObject<TFrailArray<IMouseMoveListener>>()),
      crossListeners(newObject<TFrailArray<IMouseCrossListener>>()) {
    // The peer takes over the portable window's state and listener arrays.
    name = !owner->getId().isEmpty()     ? str(owner->getId())
           : !owner->getText().isEmpty() ? str(owner->getText())
                                         : "?";
    text = owner->getText();
    visible = owner->isVisible();
    enabled = owner->isEnabled();
    // These three arrays are the ones that click, moveTo and leave notify. Listeners added before
    // the peer existed have to be copied, or simulated input would miss them.
    copyListeners(owner->getMouseButtonListeners(), *buttonListeners);
    copyListeners(owner->getMouseMoveListeners(), *moveListeners);
    copyListeners(owner->getMouseCrossListeners(), *crossListeners);
}

CRecordingCoreWindow::~CRecordingCoreWindow() = default;

// Builds entries such as "ok.setText Hello". Without arguments no space follows the operation, so
// "ok.toFront" can be compared exactly.
void CRecordingCoreWindow::log(const std::string& operation, const std::string& arguments) {
    callLog->add(name + "." + operation + (arguments.empty() ? "" : " " + arguments));
}

void CRecordingCoreWindow::setText(const String& value) {
    log("setText", str(value));
    text = value;
}
// Unlike the size and colour queries, this read leaves an entry, so reading the text through the
// peer in a test changes the log.
String CRecordingCoreWindow::getText() {
    log("getText");
    return text;
}
void CRecordingCoreWindow::setUserObject(IBase*) {
    log("setUserObject");
}
void CRecordingCoreWindow::setTextColor(CColor colour) {
    log("setTextColor", std::to_string(colour.getValue()));
}
void CRecordingCoreWindow::resetTextColor() {
    log("resetTextColor");
}
// Reports that no colour is set, even after setTextColor, and leaves the argument untouched. The
// background query does the same: colours are logged but not kept.
bool CRecordingCoreWindow::getTextColor(CColor&) {
    return false;
}
void CRecordingCoreWindow::setBackgroundColor(CColor colour) {
    log("setBackgroundColor", std::to_string(colour.getValue()));
}
void CRecordingCoreWindow::resetBackgroundColor() {
    log("resetBackgroundColor");
}
bool CRecordingCoreWindow::getBackgroundColor(CColor&) {
    return false;
}
void CRecordingCoreWindow::setVisible(bool value) {
    log("setVisible", value ? "true" : "false");
    visible = value;
}
void CRecordingCoreWindow::setEnabled(bool value) {
    log("setEnabled", value ? "true" : "false");
    enabled = value;
}
void CRecordingCoreWindow::requestFocus() {
    log("requestFocus");
}
void CRecordingCoreWindow::setFocusTraversalPolicy(IFocusTraversalPolicy*) {
    log("setFocusTraversalPolicy");
}
// Moves the stored rectangle and leaves its size alone; setSize does the reverse. place and
// getClientRect work from that rectangle.
void CRecordingCoreWindow::setPosition(CPoint position) {
    log("setPosition", str(position));
    rect.x = position.x;
    rect.y = position.y;
}
void CRecordingCoreWindow::setSize(CSize size) {
    log("setSize", str(size));
    rect.width = size.width;
    rect.height = size.height;
}
void CRecordingCoreWindow::setRect(const CRect& value) {
    log("setRect", str(value));
    rect = value;
}
// The frame takes frameWidth from both sides. With a frameWidth of 4, a 300x200 window has a
// client area of 292x192, starting at 0,0 whatever the window's position.
CRect CRecordingCoreWindow::getClientRect() {
    return CRect{0, 0, rect.width - 2 * frameWidth, rect.height - 2 * frameWidth};
}
CSize CRecordingCoreWindow::clientToWindowSize(CSize size) {
    return CSize{size.width + 2 * frameWidth, size.height + 2 * frameWidth};
}
// Adds the content margin first and the frame second. With a contentMargin of 3 and a frameWidth
// of 4, content of 100x50 grows to 106x56 and then to a window of 114x64.
CSize CRecordingCoreWindow::contentToWindowSize(CSize size) {
    return clientToWindowSize(
        CSize{size.width + 2 * contentMargin, size.height + 2 * contentMargin});
}
// The inverse of clientToWindowSize. There is no lower limit, so a window narrower than two frame
// widths gives a negative width.
CSize CRecordingCoreWindow::windowToClientSize(CSize size) {
    return CSize{size.width - 2 * frameWidth, size.height - 2 * frameWidth};
}
void CRecordingCoreWindow::toFront() {
    log("toFront");
}
// Logged as setSizeFilter, not under the method's own name. The other extension hooks also log
// operation names of their own, and tests have to search for those.
void CRecordingCoreWindow::extensionHook1(std::int32_t sizeType, IBase*) {
    log("setSizeFilter", std::to_string(sizeType));
}
void CRecordingCoreWindow::setMouseCursor(IMouseCursor*) {
    log("setMouseCursor");
}
void CRecordingCoreWindow::addMouseCrossListener(IMouseCrossListener* l) {
    log("addMouseCrossListener");
    // false adds the listener frailly and the Strong variant passes true; the move and button
    // listeners follow the same pattern. The log tells the two apart by operation name.
    crossListeners->add(l, false);
}
void CRecordingCoreWindow::addMouseCrossListenerStrong(IMouseCrossListener* l) {
    log("addMouseCrossListenerStrong");
    crossListeners->add(l, true);
}
bool CRecordingCoreWindow::removeMouseCrossListener(IMouseCrossListener* l) {
    log("removeMouseCrossListener");
    return crossListeners->remove(l);
}
void CRecordingCoreWindow::addMouseMoveListener(IMouseMoveListener* l) {
    log("addMouseMoveListener");
    moveListeners->add(l, false);
}
void CRecordingCoreWindow::addMouseMoveListenerStrong(IMouseMoveListener* l) {
    log("addMouseMoveListenerStrong");
    moveListeners->add(l, true);
}
bool CRecordingCoreWindow::removeMouseMoveListener(IMouseMoveListener* l) {
    log("removeMouseMoveListener");
    return moveListeners->remove(l);
}
// Drag listeners are logged and not kept, since no method here simulates a drag. The touch,
// gesture, file drop, focus, rectangle and frame window listeners are treated the same way.
void CRecordingCoreWindow::addMouseDragListener(IMouseDragListener*) {
    log("addMouseDragListener");
}
void CRecordingCoreWindow::addMouseDragListenerStrong(IMouseDragListener*) {
    log("addMouseDragListenerStrong");
}
bool CRecordingCoreWindow::removeMouseDragListener(IMouseDragListener*) {
    log("removeMouseDragListener");
    // Nothing was stored, so true does not show that the listener had been added. The cross, move
    // and button removals return the array's own answer instead.
    return true;
}
void CRecordingCoreWindow::addMouseButtonListener(IMouseButtonListener* l) {
    log("addMouseButtonListener");
    buttonListeners->add(l, false);
}
void CRecordingCoreWindow::addMouseButtonListenerStrong(IMouseButtonListener* l) {
    log("addMouseButtonListenerStrong");
    buttonListeners->add(l, true);
}
bool CRecordingCoreWindow::removeMouseButtonListener(IMouseButtonListener* l) {
    log("removeMouseButtonListener");
    return buttonListeners->remove(l);
}
void CRecordingCoreWindow::addTouchListener(ITouchListener*) {
    log("addTouchListener");
}
void CRecordingCoreWindow::addTouchListenerStrong(ITouchListener*) {
    log("addTouchListenerStrong");
}
bool CRecordingCoreWindow::removeTouchListener(ITouchListener*) {
    log("removeTouchListener");
    return true;
}
void CRecordingCoreWindow::addGestureListener(IGestureListener*) {
    log("addGestureListener");
}
void CRecordingCoreWindow::addGestureListenerStrong(IGestureListener*) {
    log("addGestureListenerStrong");
}
bool CRecordingCoreWindow::removeGestureListener(IGestureListener*) {
    log("removeGestureListener");
    return true;
}
// Clears the two fixed flags but keeps the assigned width and height, which place still reads.
void CRecordingCoreWindow::prepareLayout() {
    assigned.widthFixed = assigned.heightFixed = false;
}
bool CRecordingCoreWindow::layout(bool) {
    return false;
}
void CRecordingCoreWindow::resetLayout() {}
// Joins the point with the size from setAssignedSize, so that call has to come first. An unchanged
// rectangle is skipped: placing a window twice at the same spot logs one setRect, which lets tests
// count real moves.
void CRecordingCoreWindow::place(CPoint point) {
    const CRect wanted{point.x, point.y, assigned.width, assigned.height};
    if (wanted != rect) {
        setRect(wanted);
    }
}
void CRecordingCoreWindow::setAssignedSize(const SLayoutSize& size) {
    assigned = size;
}
// The type is used as an index into the sizes a test can set; at throws for a value outside the
// table.
SLayoutSize CRecordingCoreWindow::getSizeOfType(ESizeType type) {
    return sizes.at(static_cast<std::size_t>(type));
}
void CRecordingCoreWindow::repaintNow(const CRect* r, bool) {
    log("repaintNow", r ? str(*r) : "all");
}
void CRecordingCoreWindow::repaint(const CRect* r, bool) {
    log("repaint", r ? str(*r) : "all");
}
void CRecordingCoreWindow::updateNow() {
    log("updateNow");
}
void CRecordingCoreWindow::setFont(IFont*) {
    log("setFont");
}
// The font is ignored, so results are the same on every machine. With a charWidth of 7, a text of
// length 5 is 35 wide; the height is one line even if the text contains line breaks.
CSize CRecordingCoreWindow::measureText(const String& value, IFont*) {
    return CSize{value.getLength() * charWidth, lineHeight};
}
void CRecordingCoreWindow::addFileDropListener(IFileDropListener*) {
    log("addFileDropListener");
}
void CRecordingCoreWindow::addFileDropListenerStrong(IFileDropListener*) {
    log("addFileDropListenerStrong");
}
bool CRecordingCoreWindow::removeFileDropListener(IFileDropListener*) {
    log("removeFileDropListener");
    return true;
}
void CRecordingCoreWindow::setAcceptsFileDrops(bool accept) {
    log("setAcceptsFileDrops", accept ? "true" : "false");
}
void CRecordingCoreWindow::addFocusListener(IWindowFocusListener*) {
    log("addFocusListener");
}
void CRecordingCoreWindow::addFocusListenerStrong(IWindowFocusListener*) {
    log("addFocusListenerStrong");
}
bool CRecordingCoreWindow::removeFocusListener(IWindowFocusListener*) {
    log("removeFocusListener");
    return true;
}
void CRecordingCoreWindow::showMenu(bool show) {
    log("showMenu", show ? "true" : "false");
}
void CRecordingCoreWindow::setWindowMenu(IWindowMenu* menu) {
    log("setWindowMenu", menu ? "menu" : "none");
}
P<IBase> CRecordingCoreWindow::getExtension(const std::type_info&) {
    return nullptr;
}
P<IBase> CRecordingCoreWindow::findExtension(const std::type_info&) {
    return nullptr;
}
void CRecordingCoreWindow::extensionHook2(IValueList&, const String& key) {
    log("valueReplaced", str(key));
}
void CRecordingCoreWindow::extensionHook3(IValueList&, const String& key) {
    log("nameAdded", str(key));
}
void CRecordingCoreWindow::extensionHook4(IValueList&, const String& key) {
    log("nameRemoved", str(key));
}
void CRecordingCoreWindow::extensionHook5(IValueList&) {
    log("listCleared");
}
void CRecordingCoreWindow::addRectListener(IWindowRectListener*) {
    log("addRectListener");
}
void CRecordingCoreWindow::addRectListenerStrong(IWindowRectListener*) {
    log("addRectListenerStrong");
}
bool CRecordingCoreWindow::removeRectListener(IWindowRectListener*) {
    log("removeRectListener");
    return true;
}
void CRecordingCoreWindow::setDropTarget(IDragDropTarget*) {
    log("setDropTarget");
}
void CRecordingCoreWindow::setDropTargetStrong(IDragDropTarget*) {
    log("setDropTargetStrong");
}
void CRecordingCoreWindow::setToolTipText(const String& value) {
    log("setToolTipText", str(value));
}
bool CRecordingCoreWindow::addKeyTrigger(IKeyTrigger*) {
    log("addKeyTrigger");
    // Accepts the trigger without keeping it, so key events sent to the peer do not set it off.
    return true;
}
void CRecordingCoreWindow::removeKeyTrigger(IKeyTrigger*) {
    log("removeKeyTrigger");
}
void CRecordingCoreWindow::dispatchKeyEvent(IKeyEvent&) {
    log("dispatchKeyEvent");
}
void CRecordingCoreWindow::dispatchFocusChange(IWindow*) {
    log("dispatchFocusChange");
}
void CRecordingCoreWindow::extensionHook6(IBase*) {
    log("setSkin");
}
void CRecordingCoreWindow::setResizable(bool value) {
    log("setResizable", value ? "true" : "false");
}
void CRecordingCoreWindow::setShape(IWindowShapeMask*) {
    log("setShape");
}
void CRecordingCoreWindow::setOpacity(double opacity) {
    // to_string writes six decimals, so 0.5 is logged as 0.500000.
    log("setOpacity", std::to_string(opacity));
}
void CRecordingCoreWindow::setAlwaysOnTop(bool value) {
    log("setAlwaysOnTop", value ? "true" : "false");
}
void CRecordingCoreWindow::setMaximized(bool value) {
    log("setMaximized", value ? "true" : "false");
    maximized = value;
}
void CRecordingCoreWindow::setCloseAction(IAction*) {
    log("setCloseAction");
}
void CRecordingCoreWindow::addFrameWindowListener(IFrameWindowListener*) {
    log("addFrameWindowListener");
}
void CRecordingCoreWindow::addFrameWindowListenerStrong(IFrameWindowListener*) {
    log("addFrameWindowListenerStrong");
}
bool CRecordingCoreWindow::removeFrameWindowListener(IFrameWindowListener*) {
    log("removeFrameWindowListener");
    return true;
}
void CRecordingCoreWindow::centerOnScreen() {
    log("centerOnScreen");
}
void CRecordingCoreWindow::setDefaultResult(std::int32_t result) {
    log("setDefaultResult", std::to_string(result));
}
// modalLoop takes the place of the native event loop: a test sets it to act while the dialog is
// open, normally ending with endModal. modalEnded is cleared first so that a second run can end
// again. modalResult is not reset, so if nothing calls endModal the value already held is returned
// at once.
std::int32_t CRecordingCoreWindow::runModal() {
    log("runModal");
    modalEnded = false;
    if (modalLoop) {
        modalLoop();
    }
    return modalResult;
}
void CRecordingCoreWindow::endModal(std::int32_t result) {
    log("endModal", std::to_string(result));
    // The first result counts until the next runModal. endModal(1) followed by endModal(2) returns
    // 1, though both calls are logged.
    if (!modalEnded) {
        modalEnded = true;
        modalResult = result;
    }
}

// Sends pressed, released and clicked in that order, and all listeners hear one action before the
// next begins. The reference in source keeps the window alive if a listener lets go of it part way
// through.
void CRecordingCoreWindow::click(CPoint point, std::int32_t button) {
    const P<IBase> source(owner);
    for (std::int32_t action : {kButtonPressed, kButtonReleased, kButtonClicked}) {
        // Listeners may keep the event: it lives as long as a reference to it.
        const P<CMouseButtonEvent> event =
            newObject<CMouseButtonEvent>(source.get(), action, button, point);
        buttonListeners->notify(
            [&event](IMouseButtonListener& listener) { listener.handleMouseButton(*event); });
    }
}

void CRecordingCoreWindow::moveTo(CPoint point) {
    // This event lives on the stack, unlike the one in click, so a listener may use it only until
    // its call returns.
    CMouseMoveEvent event(owner, point);
    moveListeners->notify(
        [&event](IMouseMoveListener& listener) { listener.handleMouseMove(event); });
}

void CRecordingCoreWindow::leave() {
    const P<CMouseCrossEvent> event = newObject<CMouseCrossEvent>(owner, kPointerLeft);
    crossListeners->notify(
        [&event](IMouseCrossListener& listener) { listener.handleMouseCross(*event); });
}

// Registers the factories for the windows handled here and then those of the other recording
// controls. A control whose factory is not added cannot find a peer in this system. The log is
// made first because the peers share it.
CRecordingWindowSystem::CRecordingWindowSystem() : callLog(newObject<CCallLog>()) {
    const P<CTestFactories> factories = newObject<CTestFactories>(this);
    addCoreWindowFactory(String(u"test.CoreTestWindowFactory"), factories.get());
    addCoreWindowFactory(String(u"vanto.gui.CoreFrameWindowFactory"), factories.get());
    addCoreWindowFactory(String(u"vanto.gui.CoreModalFrameWindowFactory"), factories.get());
    addCoreWindowFactory(String(u"vanto.gui.CoreScrollPanelFactory"), factories.get());
    addCoreWindowFactory(String(u"vanto.gui.CoreScrollContentPanelFactory"), factories.get());
    addCoreWindowFactory(String(u"vanto.gui.CoreScrollTopPanelFactory"), factories.get());
    registerRecordingTextControls(*this);
    registerRecordingValueControls(*this);
    registerRecordingCanvas(*this);
    registerRecordingTabView(*this);
    // Each slot gets an object of its own, so a test can tell the cursor kinds apart by comparing
    // pointers.
    for (P<IMouseCursor>& cursor : cursors) {
        cursor = newObject<CMouseCursor>();
    }
}

// Kinds 0 to 11 are valid; others give null rather than reading outside the array.
P<IMouseCursor> CRecordingWindowSystem::getMouseCursor(std::int32_t kind) {
    return kind >= 0 && kind < 12 ? cursors[static_cast<std::size_t>(kind)] : nullptr;
}

P<CRecordingCoreWindow> CRecordingWindowSystem::makePeer(IWindow* window, const char* kind) {
    P<CRecordingCoreWindow> peer = newObject<CRecordingCoreWindow>(window, callLog);
    adopt(peer, kind);
    return peer;
}

// The order matters: the create entry comes first, so anything configure causes to be logged
// follows it. The peer is filed last, so peerOf does not find it while configure runs. configure
// is where a test sets sizes or a modal loop before the control uses its peer.
void CRecordingWindowSystem::adopt(const P<CRecordingCoreWindow>& peer, const char* kind) {
    peer->log("create", kind);
    if (configure) {
        configure(*peer);
    }
    peers.push_back(peer);
}

CRecordingScrollPeer::CRecordingScrollPeer(IScrollPanel* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(interfaceCast<IWindow>(owner), log), panel(owner) {}

void CRecordingScrollPeer::setScrollPolicy(std::int32_t policy) {
    log("setScrollPolicy", std::to_string(policy));
}

void CRecordingScrollPeer::setScrollPosition(CPoint position) {
    log("setScrollPosition", str(position));
}

void CRecordingScrollPeer::setWheelScrolling(bool enabled) {
    log("setWheelScrolling", enabled ? "true" : "false");
}

// Brings the scroll position back in range after the content or the viewport changed. Content of
// 500x900 in a viewport of 200x300 allows at most 300,600, so a position of 50,700 becomes 50,600.
// Content smaller than the viewport gives a limit of 0. The panel is called only when a limit is
// exceeded, so a position within range causes no further scroll call.
void CRecordingScrollPeer::updateScrollBars() {
    log("updateScrollBars");
    const CSize viewport = getViewportSize();
    const CSize content = panel->getContentPanel()->getSize();
    const CPoint position = panel->getScrollPosition();
    const std::int32_t maxX = std::max(0, content.width - viewport.width);
    const std::int32_t maxY = std::max(0, content.height - viewport.height);
    if (position.x > maxX || position.y > maxY) {
        panel->setScrollPosition(CPoint{std::min(position.x, maxX), std::min(position.y, maxY)});
    }
}

// Searches from the newest peer back, so if a window's peer was made again under the same id, the
// latest one is found. The key is the peer's name, so a window without an id is found by the text
// it had when its peer was made. Gives null if nothing matches.
P<CRecordingCoreWindow> CRecordingWindowSystem::peerOf(const std::string& id) const {
    for (auto it = peers.rbegin(); it != peers.rend(); ++it) {
        if ((*it)->name == id) {
            return *it;
        }
    }
    return nullptr;
}

CTestWindow::CTestWindow(const String& id, IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, properties == nullptr, 0, windowSystem) {
    setId(id);
}

// Follows the path of a real control: find the factory by name, cast it to its interface, create
// the peer and attach it. The name must match the one the recording window system registers.
void CTestWindow::createCoreWindow() {
    const P<IBase> found =
        getEffectiveWindowSystem()->getCoreWindowFactory(String(u"test.CoreTestWindowFactory"));
    auto* factory = strictCast<ITestCoreWindowFactory>(found.get());
    // Without creation properties the factory gets null and a true flag; the two must agree.
    const P<IValueList> properties = hasNoCreationProperties() ? nullptr : getCreationProperties();
    setCoreWindow(factory->createCoreTestWindow(this, properties.get(), !properties));
}

namespace {

class CTestDisplaySource : public CObject, public win32::IDisplaySource {
public:
    bool readMonitors(std::vector<win32::MonitorRecord>& monitors) override {
        // Assigning replaces whatever the vector held, so the one 1920x1080 monitor is the
        // complete answer.
        monitors = {win32::MonitorRecord{0, 0, 1920, 1080, 32, 96}};
        return true;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) override {
        x = y = 0;
        w = 1920;
        // The work area is 40 shorter than the monitor, so code that confuses the two gives a
        // different result in a test.
        h = 1040;
    }
    void showInformation(std::uint64_t, const String&, const String&) override {}
};

}  // namespace

// The source is set on the shared system information object and stays there, so a test that pins
// the monitor should call this again with false when it ends. The reference cast throws
// std::bad_cast if that object is of another class.
void pinTestMonitor(bool pinned) {
    auto& information = dynamic_cast<win32::CSystemInformation&>(*getSystemInformation());
    information.setDisplaySource(pinned ? P<win32::IDisplaySource>(newObject<CTestDisplaySource>())
                                        : nullptr);
}

P<CFrameWindow> newTestFrame(CRecordingWindowSystem& system, const String& id) {
    P<CFrameWindow> frame = newObject<CFrameWindow>(1, id, nullptr, nullptr, true, 0, &system);
    // The id becomes the name of a peer made after this point, so a test can find the frame with
    // peerOf.
    frame->setId(id);
    return frame;
}

}  // namespace vanto::gui::test

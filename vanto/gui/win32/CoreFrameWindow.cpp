/*
 * Backs a portable frame window with a wxFrame and keeps the two in step. A new frame goes from
 * newFrameWindow through applyFrameIcon into the constructor, which pulls the portable window's
 * settings and listeners across; setVisible comes last because it carries out a maximize that was
 * recorded while the frame was hidden. Afterwards wx events arrive through dispatchMessage, onSize
 * and onDestroy: a close request is put to the listeners, a size change refreshes m_maximized,
 * m_normalRect and the shape, and destruction queues the close action.
 */
#include "vanto/gui/win32/CoreFrameWindow.h"

#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

#include <optional>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/System.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/win32/IconPixels.h"
#include "vanto/gui/win32/RegionCreator.h"
#include "vanto/gui/win32/WxConversions.h"
#include "vanto/win32/IconFactory.h"

namespace vanto::gui::win32 {

namespace {

constexpr std::int32_t kBlankFrame = 1;
constexpr std::uint32_t kLayeredAlpha = 2;

// Drains the enumerator into the array, so it cannot be read again afterwards. An entry that does
// not offer T is skipped, and the others keep the strength, strong or not, with which they were
// registered. A null enumerator counts as an empty list.
template <class T>
void copyEntries(const P<IFrailEnum>& entries, TFrailArray<T>& into) {
    if (!entries) {
        return;
    }
    while (entries->hasMore()) {
        const PFrail<IBase> entry = entries->next();
        if (T* const listener = interfaceCast<T>(entry.get())) {
            into.add(listener, entry.isStrong());
        }
    }
}

}  // namespace

// The flag withSystemMenu matters for a blank frame alone, since wxDEFAULT_FRAME_STYLE already
// contains the system menu. The frame comes back hidden and with size 0 by 0; position, size and
// visibility are left to the caller.
wxFrame* newFrameWindow(IFrameWindow& portable, bool withSystemMenu) {
    long style = portable.getFrameStyle() == kBlankFrame
                     ? wxBORDER_NONE | (withSystemMenu ? wxSYSTEM_MENU : 0)
                     : wxDEFAULT_FRAME_STYLE;
    style |= wxCLIP_CHILDREN;
    // A blank frame may be given a shape later (a window region needs it from the start).
    if (portable.getFrameStyle() == kBlankFrame) {
        style |= wxFRAME_SHAPED;
    }
    wxWindow* owner = nullptr;
    // An owner that has no core window yet is treated like no owner: the frame is then created
    // without a parent.
    if (const P<IWindow> ownerWindow = portable.getOwner(); ownerWindow) {
        if (const P<ICoreWindow> core = ownerWindow->getCoreWindow(); core) {
            owner = strictCast<IWin32CoreWindow>(core.get())->getHWND();
        }
    }
    // Creation takes two steps because the constructor that does both cannot report a failure.
    // When Create returns false no window has taken charge of the object, so it is deleted here
    // before the exception leaves.
    auto* frame = new wxFrame();
    if (!frame->Create(owner, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(0, 0), style)) {
        delete frame;
        throw CError(lookupText("vanto.gui.win32.CreateWindowError", "Error creating window."));
    }
    return frame;
}

void applyFrameIcon(wxFrame& frame, IValueList* properties) {
    const P<IURI> uri = properties ? properties->getURI("iconURI", nullptr) : nullptr;
    if (!uri) {
        return;
    }
    const P<IIconFactory> factory = globalObject<IIconFactory>();
    wxIconBundle icons;
    // The two sizes are loaded independently. If one of them is missing or has no pixels the other
    // is still used, and the frame's icons are replaced only when at least one was added.
    for (const std::int32_t size : {vanto::win32::kSmallIconSize, vanto::win32::kLargeIconSize}) {
        const P<IIcon> icon = factory ? factory->tryLoadIcon(*uri, size, size) : nullptr;
        if (!icon) {
            continue;
        }
        const SIconPixels pixels = readIconPixels(*icon);
        if (pixels.width <= 0 || pixels.height <= 0) {
            continue;
        }
        wxImage image(pixels.width, pixels.height);
        // SetAlpha below needs an alpha channel, and a new wxImage has none until this call.
        image.InitAlpha();
        for (std::int32_t y = 0; y < pixels.height; ++y) {
            for (std::int32_t x = 0; x < pixels.width; ++x) {
                // The pixels lie row by row without padding, four bytes each in the order blue,
                // green, red, alpha. For width 16, the pixel x = 3, y = 2 starts at byte 4 * (2 *
                // 16 + 3) = 140. The cast makes the multiplication run in size_t.
                const std::uint8_t* px =
                    pixels.bgra.data() + 4 * (static_cast<std::size_t>(y) * pixels.width + x);
                image.SetRGB(x, y, px[2], px[1], px[0]);
                image.SetAlpha(x, y, px[3]);
            }
        }
        wxIcon wxicon;
        wxicon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(wxicon);
    }
    if (!icons.IsEmpty()) {
        frame.SetIcons(icons);
    }
}

P<CCoreFrameWindow> CCoreFrameWindow::create(IFrameWindow* portable,
                                             IWin32WindowSystem* windowSystem,
                                             IValueList* properties, bool noProperties) {
    wxFrame* const frame = newFrameWindow(*portable, true);
    applyFrameIcon(*frame, noProperties ? nullptr : properties);
    const P<CCoreFrameWindow> peer =
        newObject<CCoreFrameWindow>(portable, windowSystem, frame, true);
    // The frame is shown after the constructor has applied style, shape and opacity, so it does
    // not appear first in its default look. Going through the peer's setVisible also applies a
    // pending maximize.
    if (portable->isVisible()) {
        peer->setVisible(true);
    }
    return peer;
}

P<CCoreFrameWindow> CCoreFrameWindow::createOnHandle(IFrameWindow* portable, wxWindow* window) {
    return newObject<CCoreFrameWindow>(portable, nullptr, window, false);
}

CCoreFrameWindow::CCoreFrameWindow(IFrameWindow* portable, IWin32WindowSystem* windowSystem,
                                   wxWindow* window, bool ownsWindow)
    : CCoreWindow(portable, windowSystem, window, ownsWindow), m_portableFrame(portable) {
    // The base class has stored the window and m_portableFrame is set by now; setResizable needs
    // both, as it asks the portable window for its frame style.
    setResizable(portable->isResizable());
    setAlwaysOnTop(portable->isAlwaysOnTop());
    m_shape = portable->getShape();
    applyShape(true);
    setOpacity(portable->getOpacity());
    // Maximizing a hidden frame is put off: the wish is stored in m_maximized and setVisible acts
    // on it. A frame that is already on screen, as an adopted one can be, is maximized at once.
    if (portable->isMaximized() != m_maximized) {
        if (isVisible()) {
            setMaximized(portable->isMaximized());
        } else {
            m_maximized = portable->isMaximized();
        }
    }
    m_closeAction = portable->getCloseAction();
    copyEntries(portable->getFrameWindowListeners(), m_frameWindowListeners);
}

CCoreFrameWindow::~CCoreFrameWindow() = default;

// Turning resizing off removes the sizing border and the maximize box. Turning it on gives a blank
// frame just the border, so it stays without decorations, while a normal frame gets the full
// default style back.
void CCoreFrameWindow::setResizable(bool resizable) {
    if (!m_window) {
        return;
    }
    long style = m_window->GetWindowStyleFlag();
    const bool blank = m_portableFrame->getFrameStyle() == kBlankFrame;
    if (!resizable) {
        style &= ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    } else if (blank) {
        style |= wxRESIZE_BORDER;
    } else {
        style |= wxDEFAULT_FRAME_STYLE;
    }
    m_window->SetWindowStyleFlag(style);
}

void CCoreFrameWindow::setAlwaysOnTop(bool onTop) {
    if (!m_window) {
        return;
    }
    const long style = m_window->GetWindowStyleFlag();
    m_window->SetWindowStyleFlag(onTop ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

void CCoreFrameWindow::setShape(IWindowShapeMask* shape) {
    m_shape = shape;
    // Forced, because a new mask must be applied even if it reports no change of size, and a null
    // mask has to remove the earlier shape.
    applyShape(true);
}

// Brings the window region in line with m_shape. Without force it does work only when the mask
// reports that the new size changed it. Frames without wxFRAME_SHAPED are left alone;
// newFrameWindow sets that flag for blank frames. With no mask and no region applied there is
// nothing to undo.
void CCoreFrameWindow::applyShape(bool force) {
    auto* const frame = wxDynamicCast(m_window, wxNonOwnedWindow);
    if (!frame) {
        return;
    }
    const bool changed = m_shape && m_shape->setWindowSize(m_portable->getSize());
    if ((!changed && !force) || !frame->HasFlag(wxFRAME_SHAPED) || (!m_shape && !m_shaped)) {
        return;
    }
    std::optional<wxRegion> region;
    if (m_shape && m_shape->getMaskSize().width > 0 && m_shape->getMaskSize().height > 0) {
        createWindowRegion(region, *m_shape);
    }
    // An empty wxRegion takes the shape off again. That happens when the mask was cleared, has no
    // area or yielded no region, and m_shaped then becomes false.
    frame->SetShape(region.value_or(wxRegion()));
    m_shaped = region.has_value();
}

void CCoreFrameWindow::setOpacity(double opacity) {
    if (opacity == m_opacity) {
        return;
    }
    // A frame adopted from elsewhere has no window system to apply it.
    if (!m_windowSystem || !m_window) {
        return;
    }
    // Maps 0.0 to 1.0 onto 0 to 255, cutting off the fraction: 0.5 gives 127.5 and so 127.
    // m_opacity is updated after the call, so a value that could not be applied is not mistaken
    // for the current one later.
    const auto alpha = static_cast<std::uint8_t>(static_cast<std::int32_t>(opacity * 255) & 0xFF);
    m_windowSystem->setLayeredWindowAttributes(m_window, CColor(0), opacity == 1.0 ? 255 : alpha,
                                               kLayeredAlpha);
    m_opacity = opacity;
}

// While the frame is hidden this changes the flag alone. The flag must be stored in that case too,
// since setVisible reads it.
void CCoreFrameWindow::setMaximized(bool maximized) {
    if (maximized == m_maximized) {
        return;
    }
    auto* const frame = wxDynamicCast(m_window, wxTopLevelWindow);
    if (frame && isVisible()) {
        frame->Maximize(maximized);
    }
    m_maximized = maximized;
}

void CCoreFrameWindow::setVisible(bool visible) {
    CCoreWindow::setVisible(visible);
    if (visible && m_maximized) {
        if (auto* const frame = wxDynamicCast(m_window, wxTopLevelWindow)) {
            frame->Maximize(true);
        }
    }
}

void CCoreFrameWindow::setRect(const CRect& rect) {
    // A rectangle is meant for the normal state, so the frame leaves the maximized state before
    // the base class places it.
    if (m_maximized) {
        setMaximized(false);
    }
    CCoreWindow::setRect(rect);
}

void CCoreFrameWindow::setSize(CSize size) {
    CCoreWindow::setSize(size);
}

void CCoreFrameWindow::toFront() {
    if (m_window) {
        m_window->Raise();
    }
}

void CCoreFrameWindow::addFrameWindowListener(IFrameWindowListener* listener) {
    m_frameWindowListeners.add(listener, false);
}

void CCoreFrameWindow::addFrameWindowListenerStrong(IFrameWindowListener* listener) {
    m_frameWindowListeners.add(listener, true);
}

bool CCoreFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener) {
    return m_frameWindowListeners.remove(listener);
}

void CCoreFrameWindow::centerOnScreen() {
    const CSize size = m_portable->getSize();
    const CRect work = m_windowSystem ? m_windowSystem->getWorkArea() : CRect{0, 0, 0, 0};
    // Half of the free space goes on either side, moved by the origin of the work area. An 800 by
    // 600 window in a work area of 1920 by 1040 at (0, 0) lands at (560, 220). A window wider than
    // the area gets a negative offset, so it sticks out equally on both sides.
    const std::int32_t x = (work.width - size.width) / 2 + work.x;
    const std::int32_t y = (work.height - size.height) / 2 + work.y;
    m_portable->setPosition(CPoint{x, y});
}

bool CCoreFrameWindow::voteOnClose() {
    bool agreed = true;
    // The notification cannot be stopped half-way, so after a veto the remaining listeners are
    // passed over by the test of agreed, which comes before the call.
    m_frameWindowListeners.notify([this, &agreed](IFrameWindowListener& listener) {
        if (agreed && !listener.frameWindowClosing(m_portableFrame)) {
            agreed = false;
        }
    });
    return agreed;
}

void CCoreFrameWindow::tellClosed() {
    m_frameWindowListeners.notify(
        [this](IFrameWindowListener& listener) { listener.frameWindowClosed(m_portableFrame); });
}

// The result means "handled", not "closed". tellClosed must wait for the complete vote, or
// listeners would hear of a closing that a later one still prevents.
bool CCoreFrameWindow::onClose() {
    if (!voteOnClose()) {
        return true;
    }
    tellClosed();
    return false;
}

bool CCoreFrameWindow::dispatchMessage(wxEvent& event) {
    if (event.GetEventType() == wxEVT_CLOSE_WINDOW && event.GetEventObject() == m_window) {
        auto& close = static_cast<wxCloseEvent&>(event);
        if (onClose()) {
            // wx allows Veto only on an event that can be vetoed; a forced close cannot. Returning
            // false further down lets the event travel on to the wx default, which destroys the
            // frame.
            if (close.CanVeto()) {
                close.Veto();
            }
            return true;
        }
        return false;
    }
    return CCoreWindow::dispatchMessage(event);
}

bool CCoreFrameWindow::onDestroy() {
    if (m_closeAction) {
        // Queued rather than run here, so the action does not execute in the middle of the
        // window's teardown.
        getSystem()->invokeLater(m_closeAction.get());
    }
    return CCoreWindow::onDestroy();
}

// Copies the state that wx reports into the peer. A hidden frame that is not maximized leaves
// m_maximized as it was, so a maximize waiting for setVisible is not lost. The normal rectangle is
// taken only outside the maximized state, which keeps the last one to return to.
void CCoreFrameWindow::readPlacement() {
    auto* const frame = wxDynamicCast(m_window, wxTopLevelWindow);
    if (!frame) {
        return;
    }
    if (frame->IsMaximized()) {
        m_maximized = true;
    } else if (frame->IsShown()) {
        m_maximized = false;
    }
    if (!m_maximized) {
        m_normalRect = getRect();
    }
}

bool CCoreFrameWindow::onSize() {
    const bool handled = CCoreWindow::onSize();
    readPlacement();
    if (m_window && m_shape) {
        // The shape follows the size once the size change has settled.
        const P<CCoreFrameWindow> self(this);
        // The lambda holds a counted reference, so the peer outlives the wait. applyShape looks at
        // the window and the mask again when it runs, since both may have changed by then.
        m_window->CallAfter([self] { self->applyShape(false); });
    }
    return handled;
}

}  // namespace vanto::gui::win32

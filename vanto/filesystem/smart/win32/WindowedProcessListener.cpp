/*
 * Shows a scan window with an Abort button once a scan outlasts the start delay, and passes the
 * user's abort back to the scan. It all happens inside the scan's own calls: onProcessItem builds
 * the window, repaints it and lets pending events through, which gives buttonPressed its chance to
 * set the flag that onProcessItem then reports. The parent window is disabled from construction to
 * destruction, so the listener should live just as long as the scan.
 */
#include "vanto/filesystem/smart/win32/WindowedProcessListener.h"

#include <chrono>
#include <typeinfo>
#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/NativeWindowServices.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::filesystem::smart::win32 {

namespace {

const char* const kAbortKey = "vanto.filesystem.smart.win32.CWindowedProcessListener.AbortButton";
const char* const kHeadingKey = "vanto.filesystem.smart.win32.CWindowedProcessListener.SmartScan";

// Null when the window system does not offer the interface; each caller tests for that.
gui::INativeWindowServices* nativeServices() {
    return interfaceCast<gui::INativeWindowServices>(gui::getWindowSystem());
}

// Never gives null: a failed cast raises CCastError, so buildWindow can use each result untested.
template <class T>
T* componentOf(const P<gui::IWindow>& window) {
    T* const component = strictCast<T>(window.get());
    if (!component) {
        throw CCastError(window.get(), typeid(T));
    }
    return component;
}

}  // namespace

// buildWindow looks up windowFrame, backgroundCanvas and abortButton by these ids, so both places
// must change together.
const char* const CWindowedProcessListener::kDescription =
    "<gui>\n"
    "  <frame id=\"windowFrame\" style=\"blank\" resizable=\"false\" layout=\"growVert\">\n"
    "    <canvas id=\"backgroundCanvas\" layout=\"layer\" horzGrow=\"1\" vertGrow=\"1\" "
    "doublebuffer=\"true\">\n"
    "      <layoutgroup layout=\"growVert\" vertGrow=\"1\" horzGrow=\"1\">\n"
    "        <space vertGrow=\"1\" text=\"x\" />\n"
    "        <layoutgroup layout=\"growHorz\" vertGrow=\"0\" horzGrow=\"1\">\n"
    "          <space horzGrow=\"1\" text=\"xx\" />\n"
    "          <button id=\"abortButton\" horzGrow=\"0\" vertGrow=\"0\" />\n"
    "          <space horzGrow=\"1\" text=\"xx\" />\n"
    "        </layoutgroup>\n"
    "        <space height=\"5\" />\n"
    "      </layoutgroup>\n"
    "    </canvas>\n"
    "  </frame></gui>";

// Keeps the low 32 bits, so the count wraps after about 49.7 days. From 0xFFFFFF00 to 0x00000100
// the unsigned difference is still 512 ms.
std::uint32_t steadyTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The start tick is read through m_ticks, which therefore has to be declared before m_startTick. A
// parent of 0 stands for none.
CWindowedProcessListener::CWindowedProcessListener(std::uint64_t parentWindow,
                                                   const P<gui::IImage>& waitImage,
                                                   TickSource ticks)
    : m_ticks(std::move(ticks)),
      m_startTick(m_ticks()),
      m_parentWindow(parentWindow),
      m_waitImage(waitImage) {
    if (m_parentWindow != 0) {
        if (auto* const services = nativeServices()) {
            services->setNativeWindowEnabled(m_parentWindow, false);
        }
    }
}

CWindowedProcessListener::~CWindowedProcessListener() {
    try {
        // The parent comes first, so a failure while hiding the scan window cannot leave it
        // disabled. No exception may leave the destructor, as that would end the program.
        if (m_parentWindow != 0) {
            if (auto* const services = nativeServices()) {
                services->setNativeWindowEnabled(m_parentWindow, true);
            }
        }
        if (m_window) {
            m_window->setVisible(false);
            m_window->unrealize();
        }
    } catch (...) {
        // A window system already gone leaves nothing to give back.
    }
}

bool CWindowedProcessListener::onProcessItem(const IURI& item) {
    const std::uint32_t now = m_ticks();
    // A scan that ends within the delay never opens a window.
    if (!m_window) {
        // Unsigned differences keep working when the 32-bit tick wraps.
        if (now - m_startTick <= kWindowDelay) {
            return !m_aborted;
        }
        buildWindow();
        if (!m_window) {
            return !m_aborted;
        }
    }
    if (item.isFolder()) {
        const String text = globalObject<IPathes>()->uriToPath(item, false);
        // A folder that comes too soon after the last update is passed over. Events are let
        // through only in this branch, so a click on Abort waits for the next folder that is
        // shown.
        if (text != m_currentText && now - m_lastUpdateTick > kUpdateInterval) {
            // Read again, because building the window may have taken time since the first reading.
            m_lastUpdateTick = m_ticks();
            // Set before the repaint, because paint draws this text.
            m_currentText = text;
            m_window->repaint(nullptr, false);
            // Handlers run here while the scan is still on the stack; the disabled parent takes no
            // user input meanwhile.
            processPendingEvents();
        }
    }
    return !m_aborted;
}

void CWindowedProcessListener::buildWindow() {
    const P<gui::CGUIBuilder> builder = newObject<gui::CGUIBuilder>();
    builder->loadFromString(String::fromUTF8Bytes(kDescription));
    const P<gui::IWindow> built = builder->build(String(u"windowFrame"), nullptr, nullptr, true);
    const P<gui::IFrameWindow> frame(componentOf<gui::IFrameWindow>(built));
    frame->setSize(CSize{kWindowWidth, kWindowHeight});
    frame->centerOver(nullptr);
    frame->setAlwaysOnTop(true);

    auto* const canvas =
        componentOf<gui::ICanvasWindow>(frame->findChild(String(u"backgroundCanvas"), true));
    // The window lives inside this listener: it only points back.
    canvas->setPainterFrail(this);
    auto* const button = componentOf<gui::IButton>(frame->findChild(String(u"abortButton"), true));
    button->setText(lookupText(String::fromUTF8Bytes(kAbortKey), String(u"Abort")));
    button->addButtonListenerFrail(this);
    frame->relayout();
    frame->setVisible(true);
    // Stored last, so a throw in a step above leaves m_window null and a later item tries again.
    m_window = frame;
}

void CWindowedProcessListener::processPendingEvents() {
    if (auto* const services = nativeServices()) {
        services->processPendingEvents();
    }
}

void CWindowedProcessListener::buttonPressed(gui::IButton&) {
    // Only sets the flag; the scan learns of it from the return value of onProcessItem.
    m_aborted = true;
}

void CWindowedProcessListener::paint(gui::ICanvasWindow& window, gui::IDraw& draw) {
    // Without a wait image the texts are not drawn either.
    if (!m_waitImage) {
        return;
    }
    const CSize size = window.getSize();
    draw.drawImageScaled(CRect{0, 0, size.width, size.height}, *m_waitImage, nullptr, false);
    const CSize extent = draw.getTextExtent(m_currentText);
    draw.setTextColor(CColor::fromRGB(255, 255, 255));
    // With a canvas height of 200 and a text height of 15, the heading is placed at 80 and the
    // folder at 100.
    const std::int32_t middle = size.height / 2;
    draw.drawText(CPoint{5, middle - extent.height - 5},
                  lookupText(String::fromUTF8Bytes(kHeadingKey),
                             String(u"Performing Smart Scan on Directories:")));
    draw.drawText(CPoint{5, middle}, m_currentText);
}

CWindowedProcessListenerFactory::CWindowedProcessListenerFactory(TickSource ticks)
    : m_ticks(std::move(ticks)) {}

// The new listener disables the parent at once, so it must be released when the scan ends. m_ticks
// is not moved from, as later scans need it too.
P<IEstimationProcessListener> CWindowedProcessListenerFactory::createScanListener(
    std::uint64_t parentWindow, const P<gui::IImage>& waitImage) {
    return newObject<CWindowedProcessListener>(parentWindow, waitImage, m_ticks);
}

}  // namespace vanto::filesystem::smart::win32

#pragma once

#include <cstdint>
#include <functional>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/filesystem/smart/Estimator.h"
#include "vanto/filesystem/smart/win32/ScanListenerFactory.h"
#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/FrameWindowInterfaces.h"
#include "vanto/gui/Image.h"

namespace vanto::filesystem::smart::win32 {

// A millisecond tick that wraps at 32 bits, as the scan window reads it.
using TickSource = std::function<std::uint32_t()>;

// The steady clock in milliseconds, cut to 32 bits.
std::uint32_t steadyTickCount();

// The scan window of one smart listing. From construction to destruction the parent window
// (a native handle of the GUI back end; 0: none) is disabled. The first item reported more
// than kWindowDelay ms after construction opens a borderless 500 x 150 window, centred on the
// screen and on top of the others: the wait image with a heading and the folder being judged,
// and an Abort button. A new folder is shown at most every kUpdateInterval ms, each time
// followed by one pass of the GUI thread's pending events, so the window paints and the
// button's click arrives while the scan keeps the thread busy. After Abort every item answers
// false, for the rest of the listener's life.
//
// The native services (enabling the parent, running pending events) come from the window
// system in effect when it offers them. The window refers back to the listener without
// holding it. GUI thread only. Building the window raises what the GUI builder raises, and
// CCastError when a component of the description has another kind.
class CWindowedProcessListener : public CObject,
                                 public virtual IEstimationProcessListener,
                                 public virtual gui::IButtonListener,
                                 public virtual gui::ICanvasWindowPainter {
public:
    // No window for work shorter than this: quick listings and cache hits show nothing.
    static constexpr std::uint32_t kWindowDelay = 2000;
    // Showing a folder costs a repaint and an event pass; fewer than four a second suffice.
    static constexpr std::uint32_t kUpdateInterval = 250;
    static constexpr std::int32_t kWindowWidth = 500;
    static constexpr std::int32_t kWindowHeight = 150;

    CWindowedProcessListener(std::uint64_t parentWindow, const P<gui::IImage>& waitImage,
                             TickSource ticks = steadyTickCount);
    ~CWindowedProcessListener() override;

    CWindowedProcessListener(const CWindowedProcessListener&) = delete;
    CWindowedProcessListener& operator=(const CWindowedProcessListener&) = delete;

    // IEstimationProcessListener: false once aborted.
    bool onProcessItem(const IURI& item) override;
    // IButtonListener: the Abort button.
    void buttonPressed(gui::IButton& button) override;
    // ICanvasWindowPainter: the wait image, the heading and the current folder.
    void paint(gui::ICanvasWindow& window, gui::IDraw& draw) override;
    void paintBackground(gui::ICanvasWindow&, gui::IDraw&) override {}

    bool isAborted() const { return m_aborted; }
    // The scan window once it is built, else null.
    const P<gui::IFrameWindow>& getWindow() const { return m_window; }
    const String& getCurrentText() const { return m_currentText; }

    // The GUI description of the scan window.
    static const char* const kDescription;

private:
    void buildWindow();
    void processPendingEvents();

    TickSource m_ticks;
    P<gui::IFrameWindow> m_window;
    String m_currentText;
    std::uint32_t m_startTick;
    std::uint64_t m_parentWindow;
    P<gui::IImage> m_waitImage;
    std::uint32_t m_lastUpdateTick = 0;
    bool m_aborted = false;
};

// Makes a CWindowedProcessListener for each listing; the smart file system's listener factory
// of a GUI program.
class CWindowedProcessListenerFactory : public CObject, public virtual IScanListenerFactory {
public:
    explicit CWindowedProcessListenerFactory(TickSource ticks = steadyTickCount);

    P<IEstimationProcessListener> createScanListener(std::uint64_t parentWindow,
                                                     const P<gui::IImage>& waitImage) override;

private:
    TickSource m_ticks;
};

}  // namespace vanto::filesystem::smart::win32

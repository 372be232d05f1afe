#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <memory>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/WindowImpl.h"
#include "vanto/gui/WindowListeners.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "vanto/gui/win32/WindowSystem.h"
#include "vanto/gui/win32/WrappedWindow.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {

// A plain portable window whose peer is a core window over a plain wx window inside its
// parent's window.
class CPlainWindow : public CWindow {
public:
    CPlainWindow() : CWindow(nullptr, true, 0, nullptr) {}
    ~CPlainWindow() override { dispose(); }

    CCoreWindow& core() const { return *dynamic_cast<CCoreWindow*>(getCoreWindow().get()); }
    wxWindow& native() const { return *core().getHWND(); }

protected:
    void createCoreWindow() override {
        auto* const parent =
            strictCast<IWin32CoreWindow>(getParentWindow()->getNativeWindow().get());
        auto* const windowSystem = strictCast<IWin32WindowSystem>(getEffectiveWindowSystem().get());
        auto* const window = new wxWindow(parent->getHWND(), parent->allocateControlId());
        setCoreWindow(P<ICoreWindow>(newObject<CCoreWindow>(this, windowSystem, window, true)));
    }
};

// Writes what the listeners of a window hear, one line per call.
class CEventLog : public CObject,
                  public virtual IMouseButtonListener,
                  public virtual IMouseDragListener,
                  public virtual IMouseMoveListener,
                  public virtual IMouseCrossListener,
                  public virtual IWindowRectListener,
                  public virtual IFileDropListener {
public:
    void handleMouseButton(IMouseButtonEvent& event) override;
    void handleDragStart(IMouseDragEvent& event) override;
    void handleDrag(IMouseDragEvent& event) override;
    void handleDragEnd(IMouseDragEvent& event, bool cancelled) override;
    void handleMouseMove(IMouseMoveEvent& event) override;
    void handleMouseCross(IMouseCrossEvent& event) override;
    void rectChanged(IWindow& window) override;
    void handleFileDrop(IFileDropEvent& event) override;

    // The entries that start with the prefix.
    std::vector<std::string> starting(const std::string& prefix) const;

    std::vector<std::string> entries;
    bool recordMoves = false;
};

// A frame on the test display with one plain window of 200 x 150 at (40, 30) in it, the
// frame's content wrapped as the portable window's parent. The test holds the display's input
// lock from the start: its frame stands alone on its spot and it may drive the pointer and
// the keys.
class CoreWindowTest : public ::testing::Test {
protected:
    static constexpr int kFrameX = 1400;
    static constexpr int kFrameY = 560;

    void SetUp() override;
    void TearDown() override;

    // A further plain window in the frame.
    P<CPlainWindow> addWindow(const CRect& rect);
    // The screen point of a client point of the window.
    static wxPoint screenOf(wxWindow& window, CPoint point);
    // Moves the pointer there and lets the events run.
    void moveTo(wxWindow& window, CPoint point);
    void step();
    // Runs events until the log holds at least count entries; false after about a second.
    bool waitForEntries(std::size_t count);

    P<CWindowSystem> windowSystem;
    wxFrame* frame = nullptr;
    wxWindow* host = nullptr;
    P<CWrappedWindow> root;
    P<CPlainWindow> window;
    P<CEventLog> log = newObject<CEventLog>();
    std::unique_ptr<testing::CInputLock> inputLock;
    wxUIActionSimulator simulator;
};

}  // namespace vanto::gui::win32

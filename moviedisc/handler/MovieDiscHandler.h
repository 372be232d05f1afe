#pragma once
// The application's handle on the movie-disc engine's graphics: the adapter test and the
// switch between rendering on the graphics adapter and in software.

#include <functional>
#include <memory>

namespace moviedisc::handler {

// Tests whether menus and previews can be rendered on the graphics adapter; raises a
// CCindervoxError with the reason's code when they cannot. Thread: the GUI thread.
using AdapterTest = std::function<void()>;

// The engine renders in software only: its adapter test refuses with "no graphics hardware
// available" (code 22).
void softwareOnlyAdapterTest();

// The test the handlers made from now on use; none restores the engine's own. For hosts that
// render elsewhere and for tests.
void setAdapterTest(AdapterTest test);

// One engine handle. Made by the application's movie-disc graphics settings, which own it.
// GUI thread only; checkGraphicsAdapter raises CCindervoxError.
class CMovieDiscHandler {
public:
    CMovieDiscHandler();

    // The window the engine's dialogs and rendering belong to (none: the desktop).
    void setFocusWindow(void* window) { m_focusWindow = window; }
    void* getFocusWindow() const { return m_focusWindow; }
    // Runs the adapter test; mode 1 checks for menu rendering.
    void checkGraphicsAdapter(int mode);
    // 0 renders on the adapter, 1 in software.
    void setGraphicsAdapter(int adapter) { m_adapter = adapter; }
    int getGraphicsAdapter() const { return m_adapter; }

private:
    AdapterTest m_test;
    void* m_focusWindow = nullptr;
    // Software until a test has passed and the adapter was chosen.
    int m_adapter = 1;
};

}  // namespace moviedisc::handler

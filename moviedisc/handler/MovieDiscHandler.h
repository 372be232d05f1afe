#pragma once
// The application's handle on the movie-disc engine: the graphics adapter test and the switch
// between rendering on the graphics adapter and in software, the codecs the engine may run on
// the graphics hardware, and the logs the engine writes its lines into.

#include <cstdint>
#include <functional>
#include <memory>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Log.h"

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

// Writes one line of the engine into every proxy log (component "moviedisc").
void logEngineLine(std::int32_t level, const vanto::String& text);

// One engine handle. Made by the application's movie-disc graphics settings, which own it, and
// by the application's services. The codec masks and the proxy logs are the engine's own, one
// set for the process, shared by every handle; those operations may come from any thread.
// Everything else is GUI thread only; checkGraphicsAdapter raises CCindervoxError.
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

    // The codecs the engine may decode and encode on graphics hardware, as the two 32-bit
    // halves of a 64-bit mask; the engine starts with none allowed.
    void setAllowedDecoderCodecs(std::uint32_t low, std::uint32_t high);
    void setAllowedEncoderCodecs(std::uint32_t low, std::uint32_t high);
    std::uint64_t getAllowedDecoderCodecs() const;
    std::uint64_t getAllowedEncoderCodecs() const;
    // The engine writes its lines into the log too (kept with a reference) until it is removed;
    // a null log, or one added already, changes nothing.
    void addProxyLog(const vanto::P<vanto::ILog>& log);
    void removeProxyLog(const vanto::P<vanto::ILog>& log);

private:
    AdapterTest m_test;
    void* m_focusWindow = nullptr;
    // Software until a test has passed and the adapter was chosen.
    int m_adapter = 1;
};

}  // namespace moviedisc::handler

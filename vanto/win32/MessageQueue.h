#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

// The message queues of threads: every thread that creates a window gets one. Messages posted
// to a window from any thread wait in the queue of the window's thread until that thread
// retrieves them (getMessage, peekMessage) and hands them to the window's procedure
// (dispatchMessage). Window timers deliver one timer message per expiry that the thread sees;
// expiries that passed while the thread was busy come as one message. A blocking getMessage
// is an alertable wait: calls queued for the thread (AlertableCalls.h) run inside it.
namespace vanto::win32 {

// Names a window; 0 is none. Handles are never reused, so posting to a destroyed window fails.
using WindowHandle = std::uint64_t;

inline constexpr std::uint32_t kQuitMessage = 0x0012;
inline constexpr std::uint32_t kTimerMessage = 0x0113;

// A retrieved message. A timer message carries the timer's id in wParam; the quit message
// carries the exit code in wParam and no window.
struct Message {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

using WindowProcedure = std::function<std::intptr_t(std::uint32_t message, std::uintptr_t wParam,
                                                    std::intptr_t lParam)>;

// A new window of the calling thread whose messages go to the procedure; 0 when the thread's
// queue cannot be made (errno tells why).
WindowHandle createWindow(WindowProcedure procedure, WindowHandle parent);
// Forgets the window, the messages still queued for it and its timers. Call it on the
// window's thread.
void destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);

// Queues the message for the window's thread and wakes it; any thread may post. False when
// there is no such window.
bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam);
// Makes the calling thread's next retrieval without a window filter give the quit message,
// once the messages posted before it are taken.
void postQuitMessage(int exitCode);

// Waits for a message of the calling thread (of the window when filter is not 0). 0 when the
// message is the quit message, -1 when the filter names no window or the thread has no queue,
// else 1. Runs the thread's alertable calls while it waits.
int getMessage(Message& out, WindowHandle filter);
// The next message of the calling thread (of the window when filter is not 0) whose id lies in
// first..last (both 0: any id), without waiting; remove takes it from the queue.
bool peekMessage(Message& out, WindowHandle filter, std::uint32_t first, std::uint32_t last,
                 bool remove);
// Hands the message to its window's procedure; 0 without a window.
std::intptr_t dispatchMessage(const Message& message);
// Drops every message of the window whose id lies in first..last (both 0: any id) from the
// queue of the window's thread, pending timer expiries included; any thread.
void discardMessages(WindowHandle window, std::uint32_t first, std::uint32_t last);

// Starts (or restarts) the window's timer of the id (not 0) with the period, which is raised
// to 10 ms when shorter. Any thread; the timer messages go to the window's thread. Returns
// the id, 0 on failure (errno tells why).
std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds);
// Stops the timer; its pending expiry is dropped. False when there is no such timer.
bool killTimer(WindowHandle window, std::uintptr_t id);

// For another loop that drives the calling thread's messages (a GUI toolkit's loop): the
// handler is called, on the posting thread, whenever a message is posted to the thread and
// whenever the thread's timers change; the loop then retrieves what is pending with
// peekMessage and asks timeUntilNextTimer when to look again. An empty handler removes it.
void setMessageWakeHandler(std::function<void()> handler);
// The time until the calling thread's next timer message is due: 0 when one is due now,
// none when the thread has no timer.
std::optional<std::chrono::milliseconds> timeUntilNextTimer();

}  // namespace vanto::win32

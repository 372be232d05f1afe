#pragma once
// The GUI thread's longest stall while a benchmark runs: a probe thread posts an event to the
// GUI thread every 10 ms and keeps the longest time one waited between posting and handling.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include <wx/app.h>

#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace benchsupport {

class CGuiStallProbe {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kInterval = std::chrono::milliseconds(10);

    CGuiStallProbe()
        : m_thread([this] {
              while (!m_stop) {
                  const Clock::time_point posted = Clock::now();
                  wxTheApp->CallAfter([this, posted] {
                      const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(
                                              Clock::now() - posted)
                                              .count();
                      std::int64_t worst = m_worstMicroseconds.load();
                      while (waited > worst &&
                             !m_worstMicroseconds.compare_exchange_weak(worst, waited)) {
                      }
                  });
                  std::this_thread::sleep_for(kInterval);
              }
          }) {}
    ~CGuiStallProbe() { Stop(); }
    CGuiStallProbe(const CGuiStallProbe&) = delete;
    CGuiStallProbe& operator=(const CGuiStallProbe&) = delete;

    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        // The events still queued are handled and counted.
        vanto::gui::win32::testing::yieldToEvents();
    }
    double WorstMilliseconds() const { return m_worstMicroseconds.load() / 1000.0; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_worstMicroseconds{0};
    std::thread m_thread;
};

}  // namespace benchsupport

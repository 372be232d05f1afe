/*
 * Turns a picture size, a few times and a host's clock into the splash's window size and a timed
 * run of draws. A showing moves on through three fields: m_next counts the steps drawn, m_start is
 * when the first began, and m_due is when the next may begin. DrawNext updates them, Pump calls it
 * at most once without waiting, and Finish repeats it with sleeps in between until the time
 * EndTime gives.
 */
#include "kelvad/splash/SplashSequence.h"

#include <algorithm>

namespace {

constexpr std::int32_t kFadeStep = 8;
constexpr std::int32_t kOpaque = 255;

}  // namespace

SSplashSize splashWindowSize(SSplashSize picture, std::int32_t dpi) {
    // The product is taken in 64 bits so that it cannot overflow before the division: 374 at 120
    // DPI is 44880 / 96 = 467.
    return {static_cast<std::int32_t>(static_cast<std::int64_t>(picture.width) * dpi / 96),
            static_cast<std::int32_t>(static_cast<std::int64_t>(picture.height) * dpi / 96)};
}

std::int32_t splashPaintOpacity(std::int64_t now, std::int64_t created, std::int64_t fadeEnd) {
    // A fade without length counts as finished, which also keeps the division below from dividing
    // by zero.
    if (fadeEnd <= created) {
        return kOpaque;
    }
    const std::int64_t passed =
        std::clamp<std::int64_t>(std::min(now, fadeEnd) - created, 0, fadeEnd - created);
    return static_cast<std::int32_t>(passed * kOpaque / (fadeEnd - created));
}

std::vector<std::int32_t> splashFadeOpacities() {
    std::vector<std::int32_t> steps;
    for (std::int32_t opacity = 0; opacity < kOpaque; opacity += kFadeStep) {
        steps.push_back(opacity);
    }
    return steps;
}

CSplashShowing::CSplashShowing(ISplashHost& host, bool fade, std::int32_t displayMs,
                               std::int32_t stepMs)
    : m_host(host),
      m_fade(fade),
      m_displayMs(std::max(0, displayMs)),
      m_stepMs(stepMs),
      m_steps(fade ? splashFadeOpacities() : std::vector<std::int32_t>{kOpaque}) {}

void CSplashShowing::DrawNext() {
    const std::int64_t start = m_host.Now();
    if (m_next == 0) {
        m_start = start;
    }
    m_host.Draw(m_steps[m_next]);
    ++m_next;
    // With fade this time matters after the last step alone, where slow drawing moves the end
    // back.
    const std::int64_t end = m_host.Now();
    // Each step has its place on the fade's time line: a step that came late (the start's
    // work held the pump) takes nothing from the fade's length, the next ones catch up.
    m_due = m_fade ? std::max<std::int64_t>(m_start + static_cast<std::int64_t>(m_next) * m_stepMs,
                                            m_next == m_steps.size() ? end : 0)
                   : end;
}

// Meaningful once the last step is drawn; until then m_due is the next step's time, or still 0.
std::int64_t CSplashShowing::EndTime() const {
    return m_fade ? std::max(m_due, m_start + m_displayMs) : m_due + m_displayMs;
}

void CSplashShowing::Pump() {
    if (m_next < m_steps.size() && (m_next == 0 || m_host.Now() >= m_due)) {
        DrawNext();
    }
}

bool CSplashShowing::IsOver() {
    return m_next == m_steps.size() && m_host.Now() >= EndTime();
}

void CSplashShowing::Finish() {
    while (m_next < m_steps.size()) {
        if (m_next > 0) {
            const std::int64_t wait = m_due - m_host.Now();
            if (wait > 0) {
                m_host.Sleep(wait);
            }
        }
        DrawNext();
    }
    if (m_fade) {
        // The last step's own time first, then what remains of the display time.
        const std::int64_t wait = m_due - m_host.Now();
        if (wait > 0) {
            m_host.Sleep(wait);
        }
    }
    const std::int64_t remaining = EndTime() - m_host.Now();
    if (remaining > 0) {
        m_host.Sleep(remaining);
    }
}

void runSplashShowing(ISplashHost& host, bool fade, std::int32_t displayMs, std::int32_t stepMs) {
    CSplashShowing(host, fade, displayMs, stepMs).Finish();
}

/*
 * Drives the frame index from a thread of its own. A start goes through create, resume and finally
 * stop, and create needs the previous thread to be joined already. Two mutexes share the work: the
 * control's lock guards the playback state, while the signal mutex guards only the two flags the
 * thread sleeps on, so it can be woken without the control's lock.
 */
#include "kelvad/animation/AnimationClock.h"

#include <chrono>

CAnimationClock::CAnimationClock(std::recursive_mutex& lock, IAnimationTicks& ticks)
    : m_lock(lock), m_ticks(ticks) {}

CAnimationClock::~CAnimationClock() {
    stop();
}

int CAnimationClock::effectiveFrameRate(int skinRate) {
    return skinRate >= 1 && skinRate <= 1000 ? skinRate : kDefaultFrameRate;
}

int CAnimationClock::create() {
    {
        const std::lock_guard signal(m_signalMutex);
        m_resumed = false;
        m_stopRequested = false;
    }
    // Assigning to a std::thread that is still joinable terminates the program, hence the stop
    // before each create.
    m_thread = std::thread([this] { run(); });
    ++m_generation;
    m_suspended = true;
    return m_generation;
}

bool CAnimationClock::resume(int generation) {
    if (!m_suspended || (generation >= 0 && generation != m_generation)) {
        return false;
    }
    m_suspended = false;
    {
        const std::lock_guard signal(m_signalMutex);
        m_resumed = true;
    }
    m_signal.notify_all();
    return true;
}

void CAnimationClock::stop() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard signal(m_signalMutex);
        m_stopRequested = true;
        // A thread that was never resumed has to leave its first wait too; it then sees the stop
        // request and returns without a tick.
        m_resumed = true;
    }
    m_signal.notify_all();
    {
        // A resume message still queued for this start must find nothing to resume.
        const std::lock_guard lock(m_lock);
        if (m_suspended) {
            ++m_generation;
            m_suspended = false;
        }
    }
    // The lock is released by now, since the thread may need it to finish its current tick.
    m_thread.join();
}

bool CAnimationClock::waitForStop(int periodMs) {
    std::unique_lock signal(m_signalMutex);
    // The predicate makes a spurious wake-up go on waiting, while a stop request ends the period
    // at once.
    return m_signal.wait_for(signal, std::chrono::milliseconds(periodMs),
                             [this] { return m_stopRequested; });
}

void CAnimationClock::run() {
    {
        std::unique_lock signal(m_signalMutex);
        m_signal.wait(signal, [this] { return m_resumed; });
        if (m_stopRequested) {
            return;
        }
    }
    int rate = kDefaultFrameRate;
    {
        const std::lock_guard lock(m_lock);
        rate = effectiveFrameRate(m_frameRate);
        try {
            if (m_ticks.CountFrames() == 0) {
                // The thread ends here but stays joinable, so isRunning answers true until stop.
                return;
            }
        } catch (...) {
            // A set that cannot be counted yet still gets its ticks.
        }
    }
    // The rate lies in 1 to 1000, so the period is at least 1 ms; rate 8 gives 125 ms and rate 30
    // gives 33 ms.
    const int period = 1000 / rate;
    int i = 0;
    // With three frames the ticks set the index to 0, 1, 2, 0, 1 when looping and to 0, 1, 2, 2, 2
    // when not.
    while (!waitForStop(period)) {
        {
            const std::lock_guard lock(m_lock);
            try {
                const int frames = m_ticks.CountFrames();
                if (frames <= 0) {
                    m_index = 0;
                    i = 0;
                } else if (i < frames) {
                    m_index = i;
                } else if (m_loop) {
                    i = 0;
                    m_index = 0;
                } else {
                    i = frames - 1;
                    m_index = frames - 1;
                }
            } catch (...) {
                // The index stays; the repaint is still asked for.
            }
        }
        m_ticks.PostRepaint();
        ++i;
    }
}

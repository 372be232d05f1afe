#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// What the frame thread of an animation control asks of the control.
class IAnimationTicks {
public:
    virtual ~IAnimationTicks() = default;
    // The number of frames of the control's set (0 without one); called with the control's
    // lock held; may throw.
    virtual int CountFrames() = 0;
    // Asks the GUI thread for a repaint; called without the lock.
    virtual void PostRepaint() = 0;
};

// The frame thread of one animation control and the state it shares with the GUI thread. The
// thread is made suspended by create and runs once resumed: it ticks frameRate times a second,
// moves the current index (back to 0 after the last frame when looping, else staying on the
// last) and asks for a repaint per tick. It never touches a window. The control's lock (a
// recursive mutex) guards loop, rate, index, start generation and the suspended flag; stop is
// called without holding it, because the thread takes it on every tick.
class CAnimationClock {
public:
    // The frame rate when the skin gives none, or one outside 1 to 1000.
    static constexpr int kDefaultFrameRate = 8;

    CAnimationClock(std::recursive_mutex& lock, IAnimationTicks& ticks);
    ~CAnimationClock();
    CAnimationClock(const CAnimationClock&) = delete;
    CAnimationClock& operator=(const CAnimationClock&) = delete;

    // The rate to play at: the skin's when it lies in 1..1000, else the default.
    static int effectiveFrameRate(int skinRate);

    // Under the lock: the settings of the next start.
    void setLoop(bool loop) { m_loop = loop; }
    void setFrameRate(int rate) { m_frameRate = effectiveFrameRate(rate); }
    bool loop() const { return m_loop; }
    int frameRate() const { return m_frameRate; }
    int currentIndex() const { return m_index; }
    void resetIndex() { m_index = 0; }

    // Under the lock: makes the suspended frame thread and answers the new start generation.
    int create();
    // Under the lock: resumes the suspended thread of that generation (any generation when
    // negative); false when there is nothing to resume.
    bool resume(int generation);
    // Without the lock: ends the frame thread and waits for it.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }
    int generation() const { return m_generation; }

private:
    void run();
    // Waits for the period or the stop request; true on the stop request.
    bool waitForStop(int periodMs);

    std::recursive_mutex& m_lock;
    IAnimationTicks& m_ticks;
    bool m_loop = false;
    int m_frameRate = kDefaultFrameRate;
    int m_index = 0;
    int m_generation = 0;
    bool m_suspended = false;

    // The thread's own signals: resumed and stop requested.
    std::mutex m_signalMutex;
    std::condition_variable m_signal;
    bool m_resumed = false;
    bool m_stopRequested = false;
    std::thread m_thread;
};

#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "kelvad/animation/AnimationClock.h"
#include "kelvad/animation/AnimationSettingsLookup.h"
#include "vanto/core/Ptr.h"

class IAnimationSettingsProvider;

// What both animation controls keep of what they play: the frame set (CAnimationFrames or
// CAnimationFramesWx), the lock that guards it with the frame thread's state, the frame
// thread and where the skin's settings come from. The control draws; this part decides what
// plays and how fast. GUI thread, except for the frame thread's own calls.
template <class TFrames>
class TAnimationPlayback : private IAnimationTicks {
public:
    // repaint is called on the frame thread, once per tick, to ask the GUI thread to redraw.
    explicit TAnimationPlayback(std::function<void()> repaint) : m_repaint(std::move(repaint)) {}
    ~TAnimationPlayback() override { m_clock.stop(); }
    TAnimationPlayback(const TAnimationPlayback&) = delete;
    TAnimationPlayback& operator=(const TAnimationPlayback&) = delete;

    std::recursive_mutex& lock() const { return m_lock; }
    CAnimationClock& clock() { return m_clock; }
    const CAnimationClock& clock() const { return m_clock; }
    // Under the lock.
    const vanto::P<TFrames>& frames() const { return m_frames; }
    void setSettingsProvider(IAnimationSettingsProvider* provider) { m_settings = provider; }

    // Stops the frame thread, then takes the set under the lock.
    void setFrames(const vanto::P<TFrames>& frames) {
        stop();
        const std::lock_guard guard(m_lock);
        m_frames = frames;
    }
    // Under the lock: readies a start from frame 0 with the skin's loop and rate (the set's
    // loop and 8 frames a second without settings), lets prepareFirst show frame 0 when the
    // set has frames and makes the suspended frame thread. The new start generation; nothing
    // without a set.
    template <class F>
    std::optional<int> begin(F&& prepareFirst) {
        m_clock.setLoop(false);
        m_clock.setFrameRate(CAnimationClock::kDefaultFrameRate);
        m_clock.resetIndex();
        if (!m_frames) {
            return std::nullopt;
        }
        m_clock.setLoop(m_frames->GetLoopDefault());
        if (const std::optional<SAnimationPlay> play =
                lookUpAnimationSettings(m_settings, m_frames->GetName())) {
            m_clock.setLoop(play->loop);
            m_clock.setFrameRate(play->frameRate);
        }
        try {
            if (m_frames->GetFrameCount() > 0) {
                prepareFirst();
            }
        } catch (...) {
            // The frame thread still starts; the next paint tries again.
        }
        return m_clock.create();
    }
    // Without the lock: ends the frame thread and waits for it.
    void stop() { m_clock.stop(); }

    bool isRunning() const {
        const std::lock_guard guard(m_lock);
        return m_clock.isRunning();
    }
    bool isLooping() const {
        const std::lock_guard guard(m_lock);
        return m_clock.loop();
    }
    int frameRate() const {
        const std::lock_guard guard(m_lock);
        return m_clock.frameRate();
    }
    int currentIndex() const {
        const std::lock_guard guard(m_lock);
        return m_clock.currentIndex();
    }

private:
    // IAnimationTicks
    int CountFrames() override { return m_frames ? m_frames->GetFrameCount() : 0; }
    void PostRepaint() override { m_repaint(); }

    mutable std::recursive_mutex m_lock;
    vanto::P<TFrames> m_frames;
    IAnimationSettingsProvider* m_settings = nullptr;
    std::function<void()> m_repaint;
    // Last: its thread ends before the members it uses go.
    CAnimationClock m_clock{m_lock, *this};
};

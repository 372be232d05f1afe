#pragma once
// The progress bar of the status pages and of the wait window's progress variant: drawn by our
// own code in the classic look (a button-face ground with chunks in the highlight colour),
// double-buffered, and able to run a marquee while an operation gives no progress for a while.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/timer.h>

class CWindowMessageEvent;

// A wxControl with a range and a position. In mode 2 a small animation thread looks at the bar
// every 300 ms and, once the idle time has passed without a new position above 0, steps a
// marquee of 4 chunks by 5 percent of the width per tick; the next position above 0 ends it at
// the following tick. In mode 0 the thread never steps anything and the bar shows its fill.
//
// All operations run on the GUI thread that owns the window; the animation thread touches the
// window only by posting the marquee message to it. Stopping, finishing and the destructor wait
// for the thread. The clock (milliseconds, wrapping) is injectable so that the idle times can be
// tested in virtual time. Raises nothing.
class CProgressCtrlEx : public wxControl {
public:
    using Clock = std::function<std::uint32_t()>;

    // The private message through which the animation thread steps the marquee (wParam 0) or
    // asks for the fill to be drawn again after the marquee ended (wParam 1).
    static constexpr std::uint32_t kMsgMarqueeStep = 1245;
    static constexpr int kTickMs = 300;
    static constexpr int kDefaultIdleDelayMs = 1000;
    // How long Finish leaves the final state on screen before it stops the animation.
    static constexpr int kFinishPauseMs = 200;

    CProgressCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    Clock clock = {});
    ~CProgressCtrlEx() override;

    CProgressCtrlEx(const CProgressCtrlEx&) = delete;
    CProgressCtrlEx& operator=(const CProgressCtrlEx&) = delete;

    // 0: no marquee; 2: marquee after the idle time. Applies from the next StartAnimation.
    void SetMode(int mode);
    int GetMode() const;
    // The idle time before the marquee once a position above 0 was set (1 s while it is 0).
    void SetIdleDelay(int milliseconds);
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Stores the position (the time of a position above 0 is the last change) and redraws.
    void SetPos(int position);
    // The position as shown: within the range.
    int GetPos() const;

    // Starts (or restarts) the animation thread; StopAnimation ends it and the marquee.
    void StartAnimation();
    void StopAnimation();
    // Shows a full (complete) or an empty bar at once and stops the animation a moment later,
    // without holding up the GUI thread meanwhile.
    void Finish(bool complete);
    // The same for work that stopped short: the bar keeps the position it reached.
    void Halt();

    bool IsMarqueeActive() const { return m_marqueeActive; }
    bool IsAnimationRunning() const { return m_running; }
    // Where the marquee starts, in percent of the width.
    int GetMarqueePosition() const { return m_marqueePosition; }

    bool AcceptsFocus() const override { return false; }
    // A bar shown again is drawn anew before it counts as showing anything.
    bool Show(bool show = true) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void FinishAt(int position);
    void RunAnimation();
    void OnPaint();
    // Draws the bar at once, outside a paint.
    void DrawNow();
    void PrepareSurface(const wxSize& size);
    // Draws the bar and records what it drew.
    void DrawRecorded(wxDC& dc);
    void OnWindowMessage(CWindowMessageEvent& event);
    void Draw(wxDC& dc) const;

    Clock m_clock;
    // The off-screen surface, kept from one paint to the next size change.
    wxBitmap m_surface;
    // What the last paint put on the screen: the position and whether it was the marquee;
    // nothing before the first paint and after a size change.
    struct SDrawnState {
        int position = 0;
        bool marquee = false;
        bool operator==(const SDrawnState&) const = default;
    };
    std::optional<SDrawnState> m_drawn;
    int m_lower = 0;
    int m_upper = 100;

    // Guards what the animation thread reads: position, last change, mode and idle times.
    mutable std::mutex m_lock;
    int m_position = 0;
    std::uint32_t m_lastChange = 0;
    bool m_hadProgress = false;
    int m_mode = 0;
    int m_idleDelayAtZero = kDefaultIdleDelayMs;
    int m_idleDelay = kDefaultIdleDelayMs;

    std::atomic<bool> m_marqueeActive{false};
    int m_marqueePosition = 0;
    int m_marqueeBlocks = 4;
    int m_marqueeStep = 5;

    bool m_running = false;
    // Ends the animation after a finish.
    wxTimer m_finishTimer;
    std::thread m_animation;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
};

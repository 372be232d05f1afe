#pragma once
// The timing of the start-up splash window without a window: its size on the screen, the
// opacity a paint shows, and the showing itself (fade-in steps, waits, end) over a host that
// draws, tells the time and sleeps. Any thread; the window runs it on the starting thread.

#include <cstdint>
#include <vector>

struct SSplashSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const SSplashSize&) const = default;
};

// The picture's size scaled to the screen: width x dpi / 96 and height x dpi / 96, truncated.
SSplashSize splashWindowSize(SSplashSize picture, std::int32_t dpi);
// The opacity a paint shows: the part of the fade time that has passed since creation, of 255.
std::int32_t splashPaintOpacity(std::int64_t now, std::int64_t created, std::int64_t fadeEnd);
// The opacities of the fade steps: 0, 8, 16, ... 248.
std::vector<std::int32_t> splashFadeOpacities();

// What the showing needs of its window and of the clock (milliseconds of a steady clock).
class ISplashHost {
public:
    virtual ~ISplashHost() = default;
    virtual void Draw(std::int32_t opacity) = 0;
    virtual std::int64_t Now() = 0;
    virtual void Sleep(std::int64_t milliseconds) = 0;
};

// The showing one step at a time, so that the start can work while the splash fades. With fade
// the steps are the fade's opacities: each is drawn once, in order, step n never before n x
// stepMs after the first began (the drawing time counts; steps that came late catch up, one a
// pump); the showing ends when the last step's time has passed and displayMs have passed since
// the first step. Without fade one opaque picture is drawn and the showing ends displayMs after
// it was drawn.
class CSplashShowing {
public:
    CSplashShowing(ISplashHost& host, bool fade, std::int32_t displayMs, std::int32_t stepMs);
    // Draws the next step when its time has come; returns at once, never sleeps.
    void Pump();
    // Draws the steps left, each when its time comes, and then waits for the end.
    void Finish();
    // Every step drawn and the display time over.
    bool IsOver();

private:
    void DrawNext();
    std::int64_t EndTime() const;

    ISplashHost& m_host;
    const bool m_fade;
    const std::int32_t m_displayMs;
    const std::int32_t m_stepMs;
    const std::vector<std::int32_t> m_steps;
    std::size_t m_next = 0;
    std::int64_t m_start = 0;
    std::int64_t m_due = 0;
};

// With fade, draws every step, each taking at least stepMs (the drawing time counts), and
// then waits what remains of displayMs after the fade (nothing when the fade took longer);
// without fade, draws once fully opaque and waits displayMs.
void runSplashShowing(ISplashHost& host, bool fade, std::int32_t displayMs, std::int32_t stepMs);

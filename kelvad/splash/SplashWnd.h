#pragma once
// The main program's start-up splash window: a borderless, centred, always-on-top frame with
// the program's splash picture (374 x 221 pixels at 96 DPI, scaled to the screen), faded in
// while the start waits. The fade uses the window's transparency where the display offers it;
// elsewhere every step shows the picture opaque. Each step is painted at once; the starting
// thread sleeps in between, no event loop of the program runs.
//
// One splash per process: EnableSplashScreen switches it on, the first ShowSplashScreen shows
// it and destroys it again, and every later call shows nothing. A picture that does not load
// shows nothing and reports nothing. GUI thread only.
//
// A start that works while the splash fades begins the showing (BeginSplashScreen), lets it
// draw its steps between pieces of work (PumpSplashScreen) and ends it either at once
// (EndSplashScreen: the steps left, then the rest of the display time) or from the program's
// event loop (EndSplashScreenLater: a timer draws the steps left and the window goes when the
// showing is over). The steps and times are those of ShowSplashScreen.

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "kelvad/splash/SplashSequence.h"

class CSplashWnd : public wxFrame, private ISplashHost {
public:
    // The size of the splash picture at 96 DPI.
    static constexpr SSplashSize kPictureSize{374, 221};
    // How long the paint opacity takes to reach 255 after creation.
    static constexpr std::int32_t kFadeTimeMs = 5000;

    static void EnableSplashScreen(bool enable);
    // Shows, fades in (fade), waits and destroys the splash window; returns when it is gone.
    static void ShowSplashScreen(bool fade, std::int32_t displayMs, std::int32_t stepMs,
                                 wxWindow* parent);
    // Shows the splash and draws its first step; false when nothing is shown.
    static bool BeginSplashScreen(bool fade, std::int32_t displayMs, std::int32_t stepMs,
                                  wxWindow* parent);
    // Draws the step that is due; returns at once.
    static void PumpSplashScreen();
    // Draws the steps left, waits what remains of the display time and destroys the window.
    static void EndSplashScreen();
    // The steps left are drawn from the event loop; when the showing is over the window is
    // destroyed and gone is called (at once when no splash is shown).
    static void EndSplashScreenLater(std::function<void()> gone);
    // Whether a splash window is shown now.
    static bool IsSplashScreenShown();
    // Whether a splash window was made in this process.
    static bool WasShown();
    // The picture file; by default "dialogs/mainsplash.png" of the program's resources.
    static void SetPictureFile(const wxString& path);

    CSplashWnd();
    ~CSplashWnd() override;

    // Loads the picture and creates the window at the picture's size scaled to the screen's
    // DPI; false when the picture cannot be loaded.
    bool Create(wxWindow* parent);
    // Draws the picture at the opacity (0-255).
    void Draw(wxDC& dc, std::int32_t opacity);
    // The opacity the last step or paint used.
    std::int32_t GetOpacity() const { return m_opacity; }
    // Whether the fade changes the window's transparency (else steps are opaque).
    bool FadesByTransparency() const { return m_transparency; }

private:
    void Draw(std::int32_t opacity) override;
    std::int64_t Now() override;
    void Sleep(std::int64_t milliseconds) override;
    void OnPaint();
    void CentreOnScreenNow();
    void Leave();
    void OnTimer();

    wxBitmap m_picture;
    bool m_transparency = false;
    std::int32_t m_opacity = 0;
    std::int64_t m_created = 0;
    std::int64_t m_fadeEnd = 0;
    std::unique_ptr<CSplashShowing> m_showing;
    wxTimer m_timer;
    std::function<void()> m_gone;
};

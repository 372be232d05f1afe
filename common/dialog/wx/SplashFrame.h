#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace common::dialog::wx {

// The borderless, always-on-top start window: shows a picture, fades it in over 32 timer steps
// of 20 ms and keeps the GUI responsive for 2 seconds in a loop of its own that waits for
// events, optionally with the beta badge in its lower right corner. The picture is not owned and
// must outlive the frame; the frame owns its timer and badge. Made hidden and transparent, shown
// by show, destroyed by its owner (Destroy). GUI thread only.
class CSplashFrame : public wxFrame {
public:
    static constexpr int kFadeTimerId = 6699;
    static constexpr int kFadeIntervalMs = 20;
    static constexpr int kFadeStep = 8;
    static constexpr int kShowMs = 2000;
    // The badge's distance from the right edge and the fade its picture is made with.
    static constexpr int kBadgeMargin = 8;
    static constexpr int kBadgeFade = 80;

    CSplashFrame(const wxBitmap* picture, wxWindow* parent);
    ~CSplashFrame() override;

    // Centres the frame on its parent, starts the fade, shows the frame and returns after 2
    // seconds of serving events. The frame stays shown.
    void show(bool showBadge, int badgeOffset);

    // One step of the fade: the opacity grows by 8 and the timer stops once it is opaque.
    void fadeStep();
    int getAlpha() const { return m_alpha; }
    bool isFading() const { return m_fadeTimer->IsRunning(); }
    bool hasBadgeBitmap() const { return m_badge != nullptr; }

private:
    void onPaint(wxPaintEvent& event);
    void onTimer(wxTimerEvent& event) { fadeStep(); }

    const wxBitmap* m_picture;
    std::unique_ptr<wxTimer> m_fadeTimer;
    int m_alpha = 0;
    bool m_showBadge = false;
    int m_badgeOffset = 0;
    std::unique_ptr<wxBitmap> m_badge;
};

}  // namespace common::dialog::wx

/*
 * Paints a start picture and fades it in while the caller waits inside show. The constructor sizes
 * the frame to the picture and binds the timer and paint handlers. show then starts the timer and
 * runs its own event loop, whose dispatching drives both fadeStep and onPaint.
 */
#include "common/dialog/wx/SplashFrame.h"

#include <wx/dcclient.h>
#include <wx/evtloop.h>

#include "common/dialog/wx/BetaBadge.h"
#include "vanto/core/TimeManager.h"

namespace common::dialog::wx {

CSplashFrame::CSplashFrame(const wxBitmap* picture, wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR),
      m_picture(picture) {
    if (m_picture != nullptr && m_picture->IsOk()) {
        SetClientSize(m_picture->GetWidth(), m_picture->GetHeight());
    }
    SetTransparent(0);
    m_fadeTimer = std::make_unique<wxTimer>(this, kFadeTimerId);
    Bind(wxEVT_TIMER, &CSplashFrame::onTimer, this, kFadeTimerId);
    Bind(wxEVT_PAINT, &CSplashFrame::onPaint, this);
    Layout();
}

CSplashFrame::~CSplashFrame() {
    // Stopped first so that no tick reaches a half-destroyed frame.
    m_fadeTimer->Stop();
}

void CSplashFrame::show(bool showBadge, int badgeOffset) {
    m_showBadge = showBadge;
    m_badgeOffset = badgeOffset;
    CentreOnParent(wxBOTH);
    Layout();
    m_fadeTimer->Start(kFadeIntervalMs, wxTIMER_CONTINUOUS);
    Show();

    // Serves events until the time is up, sleeping while there are none.
    const vanto::P<vanto::ITimeManager>& clock = vanto::getTimeManager();
    const std::int64_t start = clock->getCurrentTimeMs();
    wxGUIEventLoop loop;
    // Makes this loop the active one and restores the previous loop on leaving the function.
    const wxEventLoopActivator activate(&loop);
    for (;;) {
        const std::int64_t elapsed = clock->getCurrentTimeMs() - start;
        // A clock set back during the wait ends it too.
        if (elapsed < 0 || elapsed >= kShowMs) {
            break;
        }
        // The wait is between 1 and 2000 ms here, so the cast to unsigned cannot wrap.
        loop.DispatchTimeout(static_cast<unsigned long>(kShowMs - elapsed));
        if (wxTheApp != nullptr) {
            wxTheApp->ProcessPendingEvents();
        }
    }
}

void CSplashFrame::fadeStep() {
    m_alpha += kFadeStep;
    // After 31 steps the value is 248; the 32nd gives 256, which as a wxByte would wrap to 0,
    // hence the clamp to 255.
    if (m_alpha > 254) {
        m_fadeTimer->Stop();
        m_alpha = 255;
    }
    SetTransparent(static_cast<wxByte>(m_alpha));
}

void CSplashFrame::onPaint(wxPaintEvent&) {
    // wx requires a paint DC in each paint handler, even when nothing is drawn.
    wxPaintDC dc(this);
    if (m_picture != nullptr && m_picture->IsOk()) {
        dc.DrawBitmap(*m_picture, 0, 0, false);
    }
    if (!m_showBadge) {
        return;
    }
    if (!m_badge) {
        m_badge = std::make_unique<wxBitmap>(makeBadgeBitmap(kBadgeFade));
    }
    if (m_badge->IsOk()) {
        const wxSize size = GetClientSize();
        dc.DrawBitmap(*m_badge, size.x - m_badge->GetWidth() - kBadgeMargin,
                      size.y - m_badgeOffset - m_badge->GetHeight(), true);
    }
}

}  // namespace common::dialog::wx

#include "kelvad/engine/feedback/ProgressCtrlEx.h"

#include <algorithm>
#include <chrono>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kelvad/engine/feedback/ProgressBarRules.h"
#include "kelvad/engine/feedback/TickCount.h"
#include "kelvad/engine/feedback/WindowMessage.h"

namespace {

// What the marquee message asks for.
constexpr std::int32_t kStep = 0;
constexpr std::int32_t kRedrawFill = 1;

}  // namespace

CProgressCtrlEx::CProgressCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, Clock clock)
    : wxControl(parent, id, pos, size, wxBORDER_NONE),
      m_clock(clock ? std::move(clock) : Clock(&tickCountMs)) {
    // Every pixel is painted from the off-screen surface: nothing is erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_surface = wxBitmap();
        m_drawn.reset();
        Refresh(false);
        event.Skip();
    });
    Bind(EVT_WINDOW_MESSAGE, &CProgressCtrlEx::OnWindowMessage, this);
    m_finishTimer.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { StopAnimation(); }, m_finishTimer.GetId());
}

CProgressCtrlEx::~CProgressCtrlEx() {
    m_finishTimer.Stop();
    StopAnimation();
}

bool CProgressCtrlEx::Show(bool show) {
    const bool changed = wxControl::Show(show);
    if (changed) {
        m_drawn.reset();
    }
    return changed;
}

wxSize CProgressCtrlEx::DoGetBestSize() const {
    return FromDIP(wxSize(150, 16));
}

void CProgressCtrlEx::SetMode(int mode) {
    std::lock_guard guard(m_lock);
    m_mode = mode;
}

int CProgressCtrlEx::GetMode() const {
    std::lock_guard guard(m_lock);
    return m_mode;
}

void CProgressCtrlEx::SetIdleDelay(int milliseconds) {
    std::lock_guard guard(m_lock);
    m_idleDelay = milliseconds;
}

void CProgressCtrlEx::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    m_drawn.reset();
    Refresh(false);
}

void CProgressCtrlEx::GetRange(int& lower, int& upper) const {
    lower = m_lower;
    upper = m_upper;
}

void CProgressCtrlEx::SetPos(int position) {
    {
        std::lock_guard guard(m_lock);
        if (position > 0) {
            m_lastChange = m_clock();
            m_hadProgress = true;
        }
        m_position = position;
    }
    Refresh(false);
}

int CProgressCtrlEx::GetPos() const {
    std::lock_guard guard(m_lock);
    if (m_upper < m_lower) {
        return m_lower;
    }
    return std::clamp(m_position, m_lower, m_upper);
}

void CProgressCtrlEx::StartAnimation() {
    StopAnimation();
    {
        std::lock_guard guard(m_lock);
        // Before any position above 0 the idle time counts from the start of the animation.
        if (!m_hadProgress) {
            m_lastChange = m_clock();
        }
    }
    {
        std::lock_guard guard(m_stopLock);
        m_stop = false;
    }
    m_running = true;
    m_animation = std::thread([this] { RunAnimation(); });
}

void CProgressCtrlEx::StopAnimation() {
    m_finishTimer.Stop();
    if (!m_running) {
        return;
    }
    {
        std::lock_guard guard(m_stopLock);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    if (m_animation.joinable()) {
        m_animation.join();
    }
    m_running = false;
    if (m_marqueeActive.exchange(false)) {
        Refresh(false);
    }
}

void CProgressCtrlEx::Finish(bool complete) {
    FinishAt(complete ? m_upper : m_lower);
}

void CProgressCtrlEx::Halt() {
    FinishAt(GetPos());
}

void CProgressCtrlEx::FinishAt(int position) {
    // The final state, not a marquee that was running, is what stays on screen.
    m_marqueeActive = false;
    SetPos(position);
    // The final state is drawn now and stays on screen while the animation runs out; the GUI
    // thread goes on meanwhile. A bar that shows it already is not drawn again.
    if (m_drawn != SDrawnState{GetPos(), false}) {
        DrawNow();
    }
    if (m_running) {
        m_finishTimer.StartOnce(kFinishPauseMs);
    }
}

void CProgressCtrlEx::RunAnimation() {
    std::unique_lock stopGuard(m_stopLock);
    while (!m_stopSignal.wait_for(stopGuard, std::chrono::milliseconds(kTickMs),
                                  [this] { return m_stop; })) {
        bool due = false;
        {
            std::lock_guard guard(m_lock);
            progressbar::SIdleState state;
            state.mode = m_mode;
            state.now = m_clock();
            state.lastChange = m_lastChange;
            state.position = m_position;
            state.idleDelay = m_idleDelay;
            state.idleDelayAtZero = m_idleDelayAtZero;
            due = progressbar::isMarqueeDue(state);
        }
        if (due) {
            postWindowMessage({this, kMsgMarqueeStep}, kStep, 0);
        } else if (m_marqueeActive.exchange(false)) {
            // The marquee ended: the fill must be drawn again even if no new position comes.
            postWindowMessage({this, kMsgMarqueeStep}, kRedrawFill, 0);
        }
    }
}

void CProgressCtrlEx::OnWindowMessage(CWindowMessageEvent& event) {
    if (event.getMessage() != kMsgMarqueeStep) {
        event.Skip();
        return;
    }
    if (event.getWParam() == kStep) {
        // No marquee once the animation ended or while a finished bar shows its final state.
        if (!m_running || m_finishTimer.IsRunning()) {
            return;
        }
        m_marqueeActive = true;
        m_marqueePosition = progressbar::nextMarqueePosition(m_marqueePosition, m_marqueeStep);
    }
    Refresh(false);
}

void CProgressCtrlEx::OnPaint() {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) {
        wxPaintDC dc(this);
        return;
    }
    PrepareSurface(size);
    wxBufferedPaintDC dc(this, m_surface);
    DrawRecorded(dc);
}

void CProgressCtrlEx::DrawNow() {
    // Only the bar is drawn, straight onto the screen: an update of the window would paint
    // everything of the page that waits for a paint as well. Where the display takes no
    // drawing outside a paint, the paint that SetPos asked for shows the state.
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0 || !IsShownOnScreen()) {
        return;
    }
    PrepareSurface(size);
    wxClientDC client(this);
    wxBufferedDC dc(&client, m_surface);
    DrawRecorded(dc);
}

void CProgressCtrlEx::PrepareSurface(const wxSize& size) {
    if (!m_surface.IsOk() || m_surface.GetWidth() < size.x || m_surface.GetHeight() < size.y) {
        m_surface = wxBitmap(size.x, size.y);
    }
}

void CProgressCtrlEx::DrawRecorded(wxDC& dc) {
    // The animation thread may end the marquee while the bar is drawn: what was drawn counts
    // as a marquee then.
    const bool marqueeBefore = m_marqueeActive;
    Draw(dc);
    m_drawn = SDrawnState{GetPos(), marqueeBefore || m_marqueeActive};
}

void CProgressCtrlEx::Draw(wxDC& dc) const {
    const wxRect client(GetClientSize());
    // The trough: the button face inside a thin shadow line, so an empty bar still shows
    // where it stands and how much is left.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(client);
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxRect content = progressbar::classicContent(client);
    const std::vector<wxRect> chunks =
        m_marqueeActive
            ? progressbar::classicMarqueeChunks(content, m_marqueePosition, m_marqueeBlocks)
            : progressbar::classicFillChunks(content,
                                             progressbar::fillFraction(GetPos(), m_lower, m_upper));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    for (const wxRect& chunk : chunks) {
        dc.DrawRectangle(chunk);
    }
}

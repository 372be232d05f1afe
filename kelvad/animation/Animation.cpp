/*
 * Plays a frame set inside a window. Start prepares frame 0 and posts a resume message with the
 * start generation; handling that message wakes the clock's thread, which moves the index and
 * posts repaint messages. A paint looks up the picture for the current index afresh, so ticks the
 * window misses are skipped instead of queued. The playback lock guards the current frame and its
 * position. Whatever stops the thread has to run before that lock is taken, because stopping waits
 * for a thread that needs the lock itself.
 */
#include "kelvad/animation/Animation.h"

#include <wx/dcclient.h>

#include "kelvad/animation/FrameComposer.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "vanto/gui/win32/DCDraw.h"

CAnimation::CAnimation() = default;

CAnimation::CAnimation(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                       long style) {
    Create(parent, id, position, size, style);
}

CAnimation::~CAnimation() {
    // This joins the frame thread, whose repaint callback uses this control, so it comes before
    // anything else is torn down and before the lock is taken.
    m_playback.setFrames(nullptr);
    const std::lock_guard lock(m_playback.lock());
    m_currentFrame = nullptr;
}

bool CAnimation::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                        const wxSize& size, long style) {
    // The control paints every pixel itself: no erasing, no flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The fitted place of the frame depends on the whole client size, so a resize has to repaint
    // everything and not just the uncovered part.
    if (!wxWindow::Create(parent, id, position, size, style | wxFULL_REPAINT_ON_RESIZE,
                          wxS("animation"))) {
        return false;
    }
    Init();
    return true;
}

void CAnimation::Init() {
    Bind(wxEVT_PAINT, &CAnimation::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CAnimation::OnEraseBackground, this);
    Bind(EVT_WINDOW_MESSAGE, &CAnimation::OnWindowMessage, this);
    Bind(wxEVT_DESTROY, &CAnimation::OnDestroy, this);
}

void CAnimation::SetFrames(const vanto::P<CAnimationFrames>& frames) {
    m_playback.setFrames(frames);
    const std::lock_guard lock(m_playback.lock());
    // Without this GetCurrentFrame would hand out a picture of the old set until the next paint.
    m_currentFrame = nullptr;
}

vanto::P<CAnimationFrames> CAnimation::GetFrames() const {
    const std::lock_guard lock(m_playback.lock());
    return m_playback.frames();
}

void CAnimation::Start() {
    // Stopping first also leaves no joinable thread behind, which the clock's create relies on.
    Stop();
    if (GetHandle() == nullptr) {
        return;
    }
    const std::lock_guard lock(m_playback.lock());
    // The lambda runs inside begin, under the lock held here, and only when the set has frames.
    const std::optional<int> generation = m_playback.begin([this] {
        PrepareFrame(0);
        Refresh();
    });
    if (!generation) {
        m_currentFrame = nullptr;
        return;
    }
    // The thread runs once the window has worked through its queue up to this message.
    postWindowMessage(SWindowTarget{this, kMsgAnimationResume}, *generation, 0);
}

void CAnimation::Stop() {
    m_playback.stop();
}

bool CAnimation::IsRunning() const {
    return m_playback.isRunning();
}

bool CAnimation::IsLooping() const {
    return m_playback.isLooping();
}

int CAnimation::GetFrameRate() const {
    return m_playback.frameRate();
}

int CAnimation::GetCurrentIndex() const {
    // The clock's index, which can be ahead of the picture in m_currentFrame until the next paint.
    return m_playback.currentIndex();
}

vanto::P<vanto::gui::IImage> CAnimation::GetCurrentFrame() const {
    const std::lock_guard lock(m_playback.lock());
    return m_currentFrame;
}

wxPoint CAnimation::GetFramePosition() const {
    const std::lock_guard lock(m_playback.lock());
    return m_framePosition;
}

// Called with the lock held. GetFrameSize loads nothing by itself; on a start, begin has asked for
// the frame count before it calls this.
void CAnimation::PrepareFrame(int index) {
    const vanto::P<CAnimationFrames>& frames = m_playback.frames();
    if (!frames) {
        m_currentFrame = nullptr;
        m_framePosition = wxPoint(0, 0);
        return;
    }
    const wxSize client = GetClientSize();
    const vanto::CRect fitted =
        fitFrameRect({0, 0, client.GetWidth(), client.GetHeight()}, frames->GetFrameSize());
    m_currentFrame = frames->GetFrame(index, fitted.width, fitted.height);
    m_framePosition = wxPoint(fitted.x, fitted.y);
}

void CAnimation::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const std::lock_guard lock(m_playback.lock());
    try {
        PrepareFrame(m_playback.clock().currentIndex());
    } catch (...) {
        // Nothing new is drawn.
    }
    // If preparing threw, this is still the frame of an earlier paint, at its old position.
    const vanto::P<vanto::gui::IImage> frame = m_currentFrame;
    // Around the frame the control shows its background, so that a smaller frame leaves no
    // stale pixels behind.
    const wxSize client = GetClientSize();
    wxRegion outside(0, 0, client.GetWidth(), client.GetHeight());
    if (frame) {
        const vanto::CSize size = frame->getSize();
        // Taking the frame out of the region means its pixels are not filled first and then drawn
        // over, which would flicker. With a client area of 200 x 100 and a frame of 100 x 100 at x
        // 50, two strips 50 wide remain, at x 0 and x 150.
        outside.Subtract(wxRect(m_framePosition.x, m_framePosition.y, size.width, size.height));
    }
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (wxRegionIterator part(outside); part; ++part) {
        dc.DrawRectangle(part.GetRect());
    }
    if (frame) {
        vanto::gui::win32::CDCDraw draw(dc, false);
        draw.drawImage({m_framePosition.x, m_framePosition.y}, *frame, nullptr, false);
    }
}

// Handling the event without skipping it keeps the default erasing from running.
void CAnimation::OnEraseBackground(wxEraseEvent&) {}

void CAnimation::OnWindowMessage(CWindowMessageEvent& event) {
    if (event.getMessage() == kMsgAnimationResume) {
        const std::lock_guard lock(m_playback.lock());
        // A message of an earlier start does nothing here. If generation 3 is still suspended when
        // Start is called again, stop moves the count to 4 and create to 5, so the message with 3
        // is ignored and the one with 5 resumes.
        m_playback.clock().resume(event.getWParam());
        return;
    }
    if (event.getMessage() == kMsgAnimationRepaint) {
        Refresh();
        return;
    }
    event.Skip();
}

void CAnimation::OnDestroy(wxWindowDestroyEvent& event) {
    // Destroy events of child windows travel up to their parents, so only the control's own may
    // end the playback.
    if (event.GetEventObject() == this) {
        m_playback.setFrames(nullptr);
    }
    event.Skip();
}

void CAnimation::PostRepaint() {
    postWindowMessage(SWindowTarget{this, kMsgAnimationRepaint}, 0, 0);
}

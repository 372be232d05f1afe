#include "kelvad/animation/Animation.h"

#include <wx/dcclient.h>

#include "kelvad/animation/AnimationSettingsLookup.h"
#include "kelvad/animation/FrameComposer.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "vanto/gui/win32/DCDraw.h"

CAnimation::CAnimation() = default;

CAnimation::CAnimation(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                       long style) {
    Create(parent, id, position, size, style);
}

CAnimation::~CAnimation() {
    Stop();
    const std::lock_guard lock(m_lock);
    m_frames = nullptr;
    m_currentFrame = nullptr;
}

bool CAnimation::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                        const wxSize& size, long style) {
    // The control paints every pixel itself: no erasing, no flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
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
    Stop();
    const std::lock_guard lock(m_lock);
    m_frames = frames;
    m_currentFrame = nullptr;
}

vanto::P<CAnimationFrames> CAnimation::GetFrames() const {
    const std::lock_guard lock(m_lock);
    return m_frames;
}

void CAnimation::Start() {
    Stop();
    if (GetHandle() == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lock);
    m_clock.setLoop(false);
    m_clock.setFrameRate(CAnimationClock::kDefaultFrameRate);
    m_clock.resetIndex();
    if (!m_frames) {
        m_currentFrame = nullptr;
        return;
    }
    m_clock.setLoop(m_frames->GetLoopDefault());
    if (const std::optional<SAnimationPlay> play =
            lookUpAnimationSettings(m_settings, m_frames->GetName())) {
        m_clock.setLoop(play->loop);
        m_clock.setFrameRate(play->frameRate);
    }
    try {
        if (m_frames->GetFrameCount() > 0) {
            PrepareFrame(0);
            Refresh();
        }
    } catch (...) {
        // The frame thread still starts; the next paint tries again.
    }
    const int generation = m_clock.create();
    postWindowMessage(SWindowTarget{this, kMsgAnimationResume}, generation, 0);
}

void CAnimation::Stop() {
    m_clock.stop();
}

bool CAnimation::IsRunning() const {
    const std::lock_guard lock(m_lock);
    return m_clock.isRunning();
}

bool CAnimation::IsLooping() const {
    const std::lock_guard lock(m_lock);
    return m_clock.loop();
}

int CAnimation::GetFrameRate() const {
    const std::lock_guard lock(m_lock);
    return m_clock.frameRate();
}

int CAnimation::GetCurrentIndex() const {
    const std::lock_guard lock(m_lock);
    return m_clock.currentIndex();
}

vanto::P<vanto::gui::IImage> CAnimation::GetCurrentFrame() const {
    const std::lock_guard lock(m_lock);
    return m_currentFrame;
}

wxPoint CAnimation::GetFramePosition() const {
    const std::lock_guard lock(m_lock);
    return m_framePosition;
}

void CAnimation::PrepareFrame(int index) {
    if (!m_frames) {
        m_currentFrame = nullptr;
        m_framePosition = wxPoint(0, 0);
        return;
    }
    const wxSize client = GetClientSize();
    const vanto::CRect fitted =
        fitFrameRect({0, 0, client.GetWidth(), client.GetHeight()}, m_frames->GetFrameSize());
    m_currentFrame = m_frames->GetFrame(index, fitted.width, fitted.height);
    m_framePosition = wxPoint(fitted.x, fitted.y);
}

void CAnimation::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const std::lock_guard lock(m_lock);
    vanto::P<vanto::gui::IImage> frame;
    try {
        PrepareFrame(m_clock.currentIndex());
        frame = m_currentFrame;
    } catch (...) {
        // Nothing new is drawn.
        frame = m_currentFrame;
    }
    // Around the frame the control shows its background, so that a smaller frame leaves no
    // stale pixels behind.
    const wxSize client = GetClientSize();
    wxRegion outside(0, 0, client.GetWidth(), client.GetHeight());
    if (frame) {
        const vanto::CSize size = frame->getSize();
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

void CAnimation::OnEraseBackground(wxEraseEvent&) {}

void CAnimation::OnWindowMessage(CWindowMessageEvent& event) {
    if (event.getMessage() == kMsgAnimationResume) {
        const std::lock_guard lock(m_lock);
        m_clock.resume(event.getWParam());
        return;
    }
    if (event.getMessage() == kMsgAnimationRepaint) {
        Refresh();
        return;
    }
    event.Skip();
}

void CAnimation::OnDestroy(wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == this) {
        Stop();
        const std::lock_guard lock(m_lock);
        m_frames = nullptr;
    }
    event.Skip();
}

int CAnimation::CountFrames() {
    return m_frames ? m_frames->GetFrameCount() : 0;
}

void CAnimation::PostRepaint() {
    postWindowMessage(SWindowTarget{this, kMsgAnimationRepaint}, 0, 0);
}

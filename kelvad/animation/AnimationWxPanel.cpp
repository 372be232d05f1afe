#include "kelvad/animation/AnimationWxPanel.h"

#include <optional>

#include <wx/app.h>
#include <wx/dcclient.h>

#include "kelvad/animation/AnimationSettingsLookup.h"
#include "kelvad/animation/FrameComposer.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/util/ControlSkinValues.h"

CAnimationWxPanel::CAnimationWxPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                     const wxSize& size, long style, const wxString& name) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, style | wxFULL_REPAINT_ON_RESIZE, name);
    if (const auto* app = dynamic_cast<const CKelvadApp*>(wxApp::GetInstance())) {
        if (const std::optional<std::uint32_t> colour =
                controlSkinColour(app->GetControlSkinProvider().get(), 2)) {
            SetBackgroundColour(wxColour(static_cast<unsigned char>(*colour),
                                         static_cast<unsigned char>(*colour >> 8),
                                         static_cast<unsigned char>(*colour >> 16)));
        }
    }
    Bind(wxEVT_PAINT, &CAnimationWxPanel::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CAnimationWxPanel::OnEraseBackground, this);
}

CAnimationWxPanel::~CAnimationWxPanel() {
    Stop();
    const std::lock_guard lock(m_lock);
    m_frames = nullptr;
    m_currentFrame = nullptr;
}

void CAnimationWxPanel::SetFrames(const vanto::P<CAnimationFramesWx>& frames) {
    {
        const std::lock_guard lock(m_lock);
        if (frames && !m_active) {
            return;
        }
    }
    Stop();
    const std::lock_guard lock(m_lock);
    m_frames = frames;
    m_currentFrame = nullptr;
}

vanto::P<CAnimationFramesWx> CAnimationWxPanel::GetFrames() const {
    const std::lock_guard lock(m_lock);
    return m_frames;
}

void CAnimationWxPanel::Start() {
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
    m_clock.create();
    AddPendingEvent(CUpdateEvent(CUpdateEvent::kResume));
}

void CAnimationWxPanel::Stop() {
    m_clock.stop();
}

bool CAnimationWxPanel::IsRunning() const {
    const std::lock_guard lock(m_lock);
    return m_clock.isRunning();
}

void CAnimationWxPanel::SetActive(int active) {
    {
        const std::lock_guard lock(m_lock);
        m_active = active == 1;
        if (m_active) {
            return;
        }
    }
    Stop();
    const std::lock_guard lock(m_lock);
    m_frames = nullptr;
    m_currentFrame = nullptr;
}

bool CAnimationWxPanel::IsActive() const {
    const std::lock_guard lock(m_lock);
    return m_active;
}

bool CAnimationWxPanel::IsLooping() const {
    const std::lock_guard lock(m_lock);
    return m_clock.loop();
}

int CAnimationWxPanel::GetFrameRate() const {
    const std::lock_guard lock(m_lock);
    return m_clock.frameRate();
}

int CAnimationWxPanel::GetCurrentIndex() const {
    const std::lock_guard lock(m_lock);
    return m_clock.currentIndex();
}

vanto::P<CwxBitmapObject> CAnimationWxPanel::GetCurrentFrame() const {
    const std::lock_guard lock(m_lock);
    return m_currentFrame;
}

bool CAnimationWxPanel::ProcessEvent(wxEvent& event) {
    if (event.GetEventType() != CUpdateEvent::kType) {
        return wxPanel::ProcessEvent(event);
    }
    if (static_cast<CUpdateEvent&>(event).GetKind() == CUpdateEvent::kResume) {
        const std::lock_guard lock(m_lock);
        m_clock.resume(-1);
    } else {
        Refresh();
    }
    return true;
}

void CAnimationWxPanel::PrepareFrame(int index) {
    if (!m_frames) {
        m_currentFrame = nullptr;
        return;
    }
    const wxSize client = GetClientSize();
    const wxSize frameSize = m_frames->GetFrameSize();
    const vanto::CRect fitted = fitFrameRect({0, 0, client.GetWidth(), client.GetHeight()},
                                             {frameSize.GetWidth(), frameSize.GetHeight()});
    m_currentFrame = m_frames->GetFrame(index, wxSize(fitted.width, fitted.height));
}

void CAnimationWxPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const std::lock_guard lock(m_lock);
    try {
        PrepareFrame(m_clock.currentIndex());
    } catch (...) {
        // The frame of the last paint stays.
    }
    const wxSize panel = GetClientSize();
    const wxColour background = GetBackgroundColour();
    dc.SetBrush(wxBrush(background));
    dc.SetPen(wxPen(background));
    const wxSize bitmap = m_currentFrame ? m_currentFrame->size() : wxSize(0, 0);
    if (bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
        dc.DrawBitmap(m_currentFrame->bitmap(), 0, 0, false);
        dc.DrawRectangle(0, bitmap.GetHeight(), panel.GetWidth(),
                         panel.GetHeight() - bitmap.GetHeight());
        dc.DrawRectangle(bitmap.GetWidth(), 0, panel.GetWidth() - bitmap.GetWidth(),
                         panel.GetHeight());
    } else {
        dc.DrawRectangle(0, 0, panel.GetWidth(), panel.GetHeight());
    }
}

void CAnimationWxPanel::OnEraseBackground(wxEraseEvent&) {}

int CAnimationWxPanel::CountFrames() {
    return m_frames ? m_frames->GetFrameCount() : 0;
}

void CAnimationWxPanel::PostRepaint() {
    AddPendingEvent(CUpdateEvent(CUpdateEvent::kRepaint));
}

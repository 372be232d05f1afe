/*
 * Plays a frame set in a wx panel, using queued wx events where a window message would also do.
 * Start prepares frame 0 and queues a resume event; the clock's thread then queues a repaint event
 * per tick, and ProcessEvent picks out both kinds before the normal dispatch. Painting puts the
 * frame in the top left corner and fills the rest with the background colour. An inactive panel
 * holds no set and accepts none. The playback lock guards the current frame and the active flag,
 * and it must be free whenever the thread is stopped.
 */
#include "kelvad/animation/AnimationWxPanel.h"

#include <optional>

#include <wx/app.h>
#include <wx/dcclient.h>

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
            // The casts keep the low 8 bits, with red in the lowest byte: 0x1080F0 becomes red
            // 240, green 128 and blue 16.
            SetBackgroundColour(wxColour(static_cast<unsigned char>(*colour),
                                         static_cast<unsigned char>(*colour >> 8),
                                         static_cast<unsigned char>(*colour >> 16)));
        }
    }
    Bind(wxEVT_PAINT, &CAnimationWxPanel::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CAnimationWxPanel::OnEraseBackground, this);
}

CAnimationWxPanel::~CAnimationWxPanel() {
    // The thread's callback queues events on this panel, so it has to end while the panel is still
    // whole.
    ReleaseFrames();
}

void CAnimationWxPanel::ReleaseFrames() {
    // Joins the frame thread, so the lock may only be taken afterwards.
    m_playback.setFrames(nullptr);
    const std::lock_guard lock(m_playback.lock());
    m_currentFrame = nullptr;
}

void CAnimationWxPanel::SetFrames(const vanto::P<CAnimationFramesWx>& frames) {
    {
        const std::lock_guard lock(m_playback.lock());
        // An inactive panel ignores a new set, but an empty one still passes and clears what is
        // there. The scope ends before setFrames because that call waits for the frame thread.
        if (frames && !m_active) {
            return;
        }
    }
    m_playback.setFrames(frames);
    const std::lock_guard lock(m_playback.lock());
    m_currentFrame = nullptr;
}

vanto::P<CAnimationFramesWx> CAnimationWxPanel::GetFrames() const {
    const std::lock_guard lock(m_playback.lock());
    return m_playback.frames();
}

void CAnimationWxPanel::Start() {
    Stop();
    if (GetHandle() == nullptr) {
        return;
    }
    const std::lock_guard lock(m_playback.lock());
    // Only whether there is a generation matters here; its number is not sent along.
    if (!m_playback.begin([this] {
            PrepareFrame(0);
            Refresh();
        })) {
        m_currentFrame = nullptr;
        return;
    }
    // The queue keeps its own copy of the event, so a temporary will do. The panel gets it once
    // control returns to the event loop.
    AddPendingEvent(CUpdateEvent(CUpdateEvent::kResume));
}

void CAnimationWxPanel::Stop() {
    m_playback.stop();
}

bool CAnimationWxPanel::IsRunning() const {
    return m_playback.isRunning();
}

void CAnimationWxPanel::SetActive(int active) {
    {
        const std::lock_guard lock(m_playback.lock());
        // Only the value 1 activates; any other, such as 2 or -1, deactivates.
        m_active = active == 1;
        if (m_active) {
            return;
        }
    }
    // Activating the panel again does not bring the set back: the caller has to set and start it
    // anew.
    ReleaseFrames();
}

bool CAnimationWxPanel::IsActive() const {
    const std::lock_guard lock(m_playback.lock());
    return m_active;
}

bool CAnimationWxPanel::IsLooping() const {
    return m_playback.isLooping();
}

int CAnimationWxPanel::GetFrameRate() const {
    return m_playback.frameRate();
}

int CAnimationWxPanel::GetCurrentIndex() const {
    return m_playback.currentIndex();
}

vanto::P<CwxBitmapObject> CAnimationWxPanel::GetCurrentFrame() const {
    const std::lock_guard lock(m_playback.lock());
    return m_currentFrame;
}

bool CAnimationWxPanel::ProcessEvent(wxEvent& event) {
    if (event.GetEventType() != CUpdateEvent::kType) {
        return wxPanel::ProcessEvent(event);
    }
    if (static_cast<CUpdateEvent&>(event).GetKind() == CUpdateEvent::kResume) {
        // The event carries no start generation: whatever start is still suspended goes on.
        const std::lock_guard lock(m_playback.lock());
        // After two quick starts the first event already resumes the second thread, and the second
        // event finds nothing suspended and has no effect.
        m_playback.clock().resume(-1);
    } else {
        Refresh();
    }
    // Reporting the event as handled keeps it from being passed on.
    return true;
}

// Called with the lock held. GetFrameSize loads the set if needed, so this also works for a paint
// before any start.
void CAnimationWxPanel::PrepareFrame(int index) {
    const vanto::P<CAnimationFramesWx>& frames = m_playback.frames();
    if (!frames) {
        m_currentFrame = nullptr;
        return;
    }
    const wxSize client = GetClientSize();
    const wxSize frameSize = frames->GetFrameSize();
    const vanto::CRect fitted = fitFrameRect({0, 0, client.GetWidth(), client.GetHeight()},
                                             {frameSize.GetWidth(), frameSize.GetHeight()});
    // Only the fitted size is used; the fitted position is dropped because the paint draws at 0,
    // 0.
    m_currentFrame = frames->GetFrame(index, wxSize(fitted.width, fitted.height));
}

void CAnimationWxPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const std::lock_guard lock(m_playback.lock());
    try {
        PrepareFrame(m_playback.clock().currentIndex());
    } catch (...) {
        // The frame of the last paint stays.
    }
    const wxSize panel = GetClientSize();
    const wxColour background = GetBackgroundColour();
    dc.SetBrush(wxBrush(background));
    // DrawRectangle outlines with the pen, so it has the same colour as the fill.
    dc.SetPen(wxPen(background));
    const wxSize bitmap = m_currentFrame ? m_currentFrame->size() : wxSize(0, 0);
    if (bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
        dc.DrawBitmap(m_currentFrame->bitmap(), 0, 0, false);
        // Two strips cover what the bitmap leaves free. For a panel of 200 x 150 and a bitmap of
        // 120 x 100 they are 200 x 50 at y 100 and 80 x 150 at x 120, overlapping in the corner.
        dc.DrawRectangle(0, bitmap.GetHeight(), panel.GetWidth(),
                         panel.GetHeight() - bitmap.GetHeight());
        dc.DrawRectangle(bitmap.GetWidth(), 0, panel.GetWidth() - bitmap.GetWidth(),
                         panel.GetHeight());
    } else {
        // Without a usable bitmap the whole panel is filled, since nothing else erases old pixels.
        dc.DrawRectangle(0, 0, panel.GetWidth(), panel.GetHeight());
    }
}

void CAnimationWxPanel::OnEraseBackground(wxEraseEvent&) {}

void CAnimationWxPanel::PostRepaint() {
    // Runs on the frame thread, so it only queues the event; Refresh is called later on the GUI
    // thread.
    AddPendingEvent(CUpdateEvent(CUpdateEvent::kRepaint));
}

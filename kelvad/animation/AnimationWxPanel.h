#pragma once

#include <wx/event.h>
#include <wx/panel.h>

#include "kelvad/animation/AnimationFramesWx.h"
#include "kelvad/animation/AnimationPlayback.h"
#include "kelvad/app/WxBitmapObject.h"
#include "vanto/core/Ptr.h"

class IAnimationSettingsProvider;

// The animation panel of the wx pages: plays a CAnimationFramesWx like CAnimation plays its
// set, the frame drawn at the panel's top-left corner and the rest filled with the panel's
// background colour (the control skin's form background when there is one). An inactive panel
// ignores new frame sets. GUI thread.
class CAnimationWxPanel : public wxPanel {
public:
    // The panel's own event (fixed type 30999, id -1): kind 0 resumes the frame thread, any
    // other kind asks for a repaint (the frame thread sends 2).
    class CUpdateEvent : public wxEvent {
    public:
        static constexpr wxEventType kType = 30999;
        static constexpr int kResume = 0;
        static constexpr int kRepaint = 2;

        explicit CUpdateEvent(int kind) : wxEvent(-1, kType), m_kind(kind) {}
        int GetKind() const { return m_kind; }
        wxEvent* Clone() const override { return new CUpdateEvent(*this); }

    private:
        int m_kind;
    };

    CAnimationWxPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                      const wxString& name = wxS("animationpanel"));
    ~CAnimationWxPanel() override;

    // Takes the set (an empty one always; a set only while active) after stopping.
    void SetFrames(const vanto::P<CAnimationFramesWx>& frames);
    vanto::P<CAnimationFramesWx> GetFrames() const;
    void Start();
    void Stop();
    bool IsRunning() const;
    // 1 makes the panel active; any other value makes it inactive, stops it and lets go of
    // its set and frame.
    virtual void SetActive(int active);
    bool IsActive() const;

    void SetSettingsProvider(IAnimationSettingsProvider* provider) {
        m_playback.setSettingsProvider(provider);
    }
    bool IsLooping() const;
    int GetFrameRate() const;
    int GetCurrentIndex() const;
    vanto::P<CwxBitmapObject> GetCurrentFrame() const;

    bool ProcessEvent(wxEvent& event) override;

private:
    // Lets go of the frames and of the bitmap last drawn from them.
    void ReleaseFrames();
    void PrepareFrame(int index);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void PostRepaint();

    TAnimationPlayback<CAnimationFramesWx> m_playback{[this] { PostRepaint(); }};
    vanto::P<CwxBitmapObject> m_currentFrame;
    bool m_active = true;
};

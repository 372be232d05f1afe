#pragma once

#include <wx/window.h>

#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/animation/AnimationPlayback.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

class CWindowMessageEvent;
class IAnimationSettingsProvider;
class wxEraseEvent;
class wxPaintEvent;

// Window messages of the animation control, posted to itself.
inline constexpr std::uint32_t kMsgAnimationRepaint = 1246;
inline constexpr std::uint32_t kMsgAnimationResume = 1261;

// The animation control of the task pages and dialogs: plays a frame set at the frame rate of
// the skin's settings for the set's name (8 frames a second without them), looping as the
// settings say (the set's default without them). The frames are fitted into the control
// keeping their proportions; the frame thread only moves the index and posts a repaint
// message, the GUI thread draws. At most one frame thread per control: SetFrames and Start
// stop the previous one first. GUI thread.
class CAnimation : public wxWindow {
public:
    CAnimation();
    CAnimation(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0);
    ~CAnimation() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // Stops the animation and takes the set (may be empty) without starting it.
    void SetFrames(const vanto::P<CAnimationFrames>& frames);
    vanto::P<CAnimationFrames> GetFrames() const;
    // Plays the set from its first frame; without a set nothing is shown and no thread runs.
    void Start();
    // Ends the frame thread and waits for it.
    void Stop();
    // True while a frame thread exists.
    bool IsRunning() const;

    // Where the skin's animation settings come from; null: the running application's skin.
    void SetSettingsProvider(IAnimationSettingsProvider* provider) {
        m_playback.setSettingsProvider(provider);
    }
    // What plays now: the loop flag, the frame rate and the index of the frame shown.
    bool IsLooping() const;
    int GetFrameRate() const;
    int GetCurrentIndex() const;
    // The frame drawn by the next paint and its place in the control.
    vanto::P<vanto::gui::IImage> GetCurrentFrame() const;
    wxPoint GetFramePosition() const;

private:
    void Init();
    void PrepareFrame(int index);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);
    void PostRepaint();

    TAnimationPlayback<CAnimationFrames> m_playback{[this] { PostRepaint(); }};
    vanto::P<vanto::gui::IImage> m_currentFrame;
    wxPoint m_framePosition;
};

#pragma once
// The page of the copy flow that reads the source disc onto the hard disk before the copy is
// written (when the copy is not made on the fly): an animation, a status text and a progress
// bar fed by the feedback sink, and one worker thread that runs the application's read steps
// (track analysis, disc-image preparation, caching) and posts one result message. Stop asks
// the engine to end the read at its next question. Leaving the page waits for the thread.
// The worker calls only the application's read steps; whatever the end of the read changes
// in the application (its drive state) is changed by the result's handler on the GUI thread.

#include <functional>
#include <thread>

#include "kelvad/mainwnd/MainPage.h"
#include "vanto/core/Ptr.h"

class CAnimation;
class CAnimationFrames;
class CKelvadApp;
class CProgressCtrlEx;
class CWindowMessageEvent;
class wxStaticBox;
class wxStaticText;

// The window ids of the page's controls.
namespace readids {
inline constexpr int kAnimation = 1096;
inline constexpr int kProgressFrame = 1020;
inline constexpr int kProgressBar = 1019;
inline constexpr int kStatus = 1077;
}  // namespace readids

// The read thread's result (wParam 1 success, 0 failure).
inline constexpr std::uint32_t kMsgReadDone = 1237;

class CReadStatusPage : public CMainPage {
public:
    // The read steps in their order; the first that answers false ends the read as failed.
    // The worker thread runs them.
    struct SReadSteps {
        std::function<bool()> analyze;
        std::function<bool()> prepare;
        std::function<bool()> cache;
    };

    explicit CReadStatusPage(CKelvadApp& app);
    ~CReadStatusPage() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The Exit button reads "Stop" while reading: the engine's next question stops the read.
    void OnExitPressed() override;
    // Colour and skin changes: the cached pictures go and the animation starts again.
    void LoadSkinImages() override;

    // Replaces the application's read steps (tests run steps of their own).
    void SetReadSteps(SReadSteps steps) { m_steps = std::move(steps); }
    // Waits for the read thread to end, without running the events of the GUI thread.
    void JoinReadThread();

    bool IsDone() const { return m_done; }
    bool HasFailed() const { return m_failed; }
    CAnimation* GetAnimation() const { return m_animation; }
    CProgressCtrlEx* GetProgressBar() const { return m_progress; }
    wxStaticBox* GetProgressFrame() const { return m_frame; }
    wxStaticText* GetStatusLabel() const { return m_status; }

protected:
    void OnInitDialog() override;

private:
    CKelvadApp& App() const { return m_app; }
    SReadSteps ApplicationSteps();
    void ShowAnimation();
    void SetStatusText(const wxString& text);
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnReadDone(bool success);

    CKelvadApp& m_app;
    SReadSteps m_steps;
    CAnimation* m_animation = nullptr;
    wxStaticBox* m_frame = nullptr;
    CProgressCtrlEx* m_progress = nullptr;
    wxStaticText* m_status = nullptr;
    vanto::P<CAnimationFrames> m_busyFrames;
    vanto::P<CAnimationFrames> m_doneFrames;
    vanto::P<CAnimationFrames> m_failedFrames;
    bool m_done = false;
    bool m_failed = false;
    // From the activation until the page is left.
    bool m_active = false;
    std::thread m_thread;
};

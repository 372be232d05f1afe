#pragma once
// The program's wait object for work that takes a while: a small window with a text (and a
// Cancel button, or a progress bar the engine drives) that appears only when the work outlasts
// a delay.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <wx/string.h>

#include "kelvad/engine/feedback/Feedback.h"
#include "vorx/Interface.h"

class CPleaseWaitDlg;
class wxWindow;
class wxWindowDisabler;

// A wait of the GUI thread, made with a text, a delay and flags and destroyed when the work is
// done; the wait cursor shows for its whole life. Two modes:
// - Worker mode (the default): the caller hands its work to Run, which runs it on a worker
//   thread while the GUI thread keeps the program's windows painted (input to them is held
//   off) and shows the wait window once the delay has passed. The work polls IsCancelled.
// - In-thread mode (kInThread): the work stays on the GUI thread and calls PumpMessages
//   regularly, which shows the window once the delay has passed; the main window is disabled
//   for the wait's life and enabled and focused again at its end.
// With kProgress the window has a progress bar registered with the feedback sink (progress
// kind -1: the ordinary progress target, 7: the reset target) while it is shown.
//
// Made, used and destroyed on the GUI thread; IsCancelled may be called from the work's thread.
// Every registration with the sink is undone before the window goes. Raises what the work
// raises (Run hands it on after the worker has ended).
class CPleaseWait {
public:
    // Flags.
    static constexpr std::uint32_t kCancellable = 1;
    static constexpr std::uint32_t kInThread = 2;
    static constexpr std::uint32_t kProgress = 4;
    // How often the GUI thread looks at the work while it waits.
    static constexpr std::chrono::milliseconds kPollInterval{20};
    // Milliseconds of a steady clock (wrapping); injectable so that delays run in virtual time.
    using Clock = std::function<std::uint32_t()>;

    // mainWindow is disabled in in-thread mode and parents the window (none allowed); feedback
    // is the sink a progress window registers with (none: the bar stays at 0). quitOnDestroy
    // is kept for the callers that pass it: no window here ends a loop when it goes. The delay
    // is measured on clock (none: the steady clock).
    CPleaseWait(const wxString& text, std::int32_t delayMs, std::uint32_t flags,
                std::int32_t progressKind = -1, bool quitOnDestroy = true,
                wxWindow* mainWindow = nullptr, vorx::Ref<CFeedback_Impl> feedback = {},
                Clock clock = {});
    virtual ~CPleaseWait();

    CPleaseWait(const CPleaseWait&) = delete;
    CPleaseWait& operator=(const CPleaseWait&) = delete;

    // Worker mode: runs work on a worker thread and waits for it, keeping the windows painted
    // and showing the wait window after the delay. In in-thread mode the work runs here.
    void Run(const std::function<void()>& work);
    // Shows the window when the delay has passed and it is not shown yet, then runs the
    // events waiting for the GUI thread.
    void PumpMessages();
    // Shows the window now, whatever the delay.
    void ShowDialog();
    bool IsCancelled() const;
    // Forgets a cancel of the in-thread window; a worker-mode cancel stays.
    void ResetCancel();
    void SetText(const wxString& text);
    void SetVisible(bool visible);

    // The window while it exists (none before it was shown).
    CPleaseWaitDlg* GetDialog() const { return m_dialog; }
    std::uint32_t GetFlags() const { return m_flags; }

private:
    bool DelayPassed() const;
    void RegisterProgress(wxWindow* window);
    void DestroyDialog();

    std::uint32_t m_flags;
    bool m_visible = true;
    std::int32_t m_delayMs;
    Clock m_clock;
    std::uint32_t m_start;
    std::int32_t m_progressKind;
    wxString m_text;
    wxWindow* m_mainWindow;
    vorx::Ref<CFeedback_Impl> m_feedback;
    // Set by the window's Cancel; read by the work.
    std::atomic<bool> m_cancelled{false};
    CPleaseWaitDlg* m_dialog = nullptr;
    bool m_registered = false;
    // Worker mode holds the program's windows off while the work runs.
    std::unique_ptr<wxWindowDisabler> m_disabler;
};

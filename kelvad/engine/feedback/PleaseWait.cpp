/*
 * Keeps the interface alive during a long operation and shows a wait window once the delay has
 * passed. Run either calls the work directly on the calling thread, where PumpMessages has to be
 * called for the window to appear by itself, or starts a worker and handles events until it ends.
 * The window is made at most once at a time and registered with the feedback sink for progress if
 * asked; its registration is withdrawn before it is deleted.
 */
#include "kelvad/engine/feedback/PleaseWait.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <wx/evtloop.h>
#include <wx/utils.h>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/engine/feedback/TickCount.h"
#include "kelvad/engine/feedback/WindowMessage.h"

namespace {

// The progress kind whose reports reset a phase; a wait that follows it registers as the
// sink's reset target.
constexpr std::int32_t kResetProgressKind = 7;

// Runs the GUI thread's waiting events, also outside a running loop (the start of the program
// waits before the main window's loop runs).
void runWaitingEvents() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(wxEVT_CATEGORY_ALL);
        return;
    }
    // Without an active loop there is nothing to yield, so a temporary one is made active until
    // the function returns.
    wxGUIEventLoop temporary;
    wxEventLoopActivator activate(&temporary);
    temporary.YieldFor(wxEVT_CATEGORY_ALL);
}

}  // namespace

CPleaseWait::CPleaseWait(const wxString& text, std::int32_t delayMs, std::uint32_t flags,
                         std::int32_t progressKind, bool /*quitOnDestroy*/, wxWindow* mainWindow,
                         vorx::Ref<CFeedback_Impl> feedback, Clock clock)
    : m_flags(flags),
      m_delayMs(delayMs),
      m_clock(clock ? std::move(clock) : Clock(&tickCountMs)),
      m_start(m_clock()),
      m_progressKind(progressKind),
      m_text(text),
      m_mainWindow(mainWindow),
      m_feedback(std::move(feedback)) {
    wxBeginBusyCursor();
    if ((m_flags & kInThread) != 0 && m_mainWindow != nullptr) {
        m_mainWindow->Disable();
    }
}

CPleaseWait::~CPleaseWait() {
    DestroyDialog();
    m_disabler.reset();
    if ((m_flags & kInThread) != 0 && m_mainWindow != nullptr) {
        m_mainWindow->Enable();
        m_mainWindow->SetFocus();
    }
    wxEndBusyCursor();
}

// With a start of 0xFFFFFFF0 and a clock of 0x00000010 the difference is 32 ms, so a wrap during
// the wait does no harm.
bool CPleaseWait::DelayPassed() const {
    // A signed difference of the wrapping ticks.
    return static_cast<std::int32_t>(m_clock() - m_start) >= m_delayMs;
}

void CPleaseWait::ShowDialog() {
    if (m_dialog == nullptr) {
        const bool cancellable = (m_flags & kCancellable) != 0;
        std::atomic<bool>* const flag = cancellable ? &m_cancelled : nullptr;
        CPleaseWaitDlg* const dialog = (m_flags & kProgress) != 0
                                           ? static_cast<CPleaseWaitDlg*>(new CProgressDlg(flag))
                                           : new CPleaseWaitDlg(flag);
        dialog->SetLines(m_text);
        if (!dialog->Create(m_mainWindow)) {
            // m_dialog is still null, so the next poll tries again.
            delete dialog;
            return;
        }
        m_dialog = dialog;
        if ((m_flags & kProgress) != 0) {
            RegisterProgress(m_dialog);
        }
        m_dialog->ShowCancelButton(cancellable);
    }
    // A hidden wait still gets its window, and with it the progress registration; SetVisible can
    // show it later.
    m_dialog->Show(m_visible);
    if (m_visible) {
        m_dialog->Raise();
        m_dialog->Update();
    }
}

void CPleaseWait::RegisterProgress(wxWindow* window) {
    if (!m_feedback) {
        return;
    }
    if (m_progressKind == kResetProgressKind) {
        m_feedback->SetResetTarget(window, kMsgProgress);
    } else {
        m_feedback->SetProgressTarget(window, kMsgProgress);
    }
    m_registered = window != nullptr;
}

void CPleaseWait::DestroyDialog() {
    // The sink posts from engine threads, so it must drop the window before the window is deleted.
    // RegisterProgress picks the same target as before, because the progress kind decides it.
    if (m_registered) {
        RegisterProgress(nullptr);
    }
    if (m_dialog != nullptr) {
        // The window goes at once: nothing is queued for it any more.
        m_dialog->Hide();
        delete m_dialog;
        m_dialog = nullptr;
    }
}

void CPleaseWait::PumpMessages() {
    if (m_dialog == nullptr && DelayPassed()) {
        ShowDialog();
    }
    runWaitingEvents();
}

void CPleaseWait::Run(const std::function<void()>& work) {
    // An exception of the work passes straight to the caller here; the worker below has to carry
    // it over.
    if ((m_flags & kInThread) != 0) {
        work();
        return;
    }
    // The program's windows take no input while the work runs; the wait window, made later,
    // does.
    if (!m_disabler) {
        m_disabler = std::make_unique<wxWindowDisabler>();
    }
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            // An exception that left the thread function would end the program. It is stored
            // before done is set and read after the join.
            failure = std::current_exception();
        }
        std::lock_guard guard(lock);
        done = true;
        changed.notify_all();
    });
    for (;;) {
        {
            std::unique_lock guard(lock);
            // Waits for one poll interval at most, but wakes at once when the work is done. The
            // inner block frees the lock before events run, so the worker can report its end
            // meanwhile.
            if (changed.wait_for(guard, kPollInterval, [&] { return done; })) {
                break;
            }
        }
        if (m_dialog == nullptr && DelayPassed()) {
            ShowDialog();
        }
        runWaitingEvents();
    }
    worker.join();
    // The windows take input again before a failure is rethrown. The wait window itself stays
    // until DestroyDialog.
    m_disabler.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Nothing here stops the work: it has to ask and return by itself. A worker reads the atomic flag
// and so touches no window of the GUI thread.
bool CPleaseWait::IsCancelled() const {
    if ((m_flags & kCancellable) == 0) {
        return false;
    }
    if ((m_flags & kInThread) != 0) {
        return m_dialog != nullptr && m_dialog->IsCancelled();
    }
    return m_cancelled;
}

void CPleaseWait::ResetCancel() {
    if (m_dialog != nullptr) {
        m_dialog->ResetCancel();
    }
}

void CPleaseWait::SetText(const wxString& text) {
    // Kept for a window that is made later, which takes its lines from here.
    m_text = text;
    if (m_dialog != nullptr) {
        m_dialog->SetLines(text);
    }
}

void CPleaseWait::SetVisible(bool visible) {
    m_visible = visible;
    if (m_dialog != nullptr) {
        m_dialog->Show(visible);
    }
}

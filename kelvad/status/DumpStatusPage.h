#pragma once
// The status page that saves the inserted source disc as an image file, after
// the image options page has recorded path and format in the application. On
// activation a worker thread asks the application to prepare the image creation
// and then to write the image; the engine's progress arrives through the
// feedback sink, the worker posts one result. Exit reads "Stop" while the dump
// runs and asks the engine to stop through the sink's answer. Success offers
// the next steps (back to the main menu, the output folder); a failure shows
// the engine's error and goes back. The worker never changes the application's
// drive state itself: the reset after a failure happens on the GUI thread when
// the result arrives.

#include <cstdint>
#include <functional>

#include "kelvad/status/SimpleStatusPage.h"
#include "vanto/core/Ptr.h"

class CAnimationFrames;

// Window messages of the page.
namespace dumpstatusmsg {
inline constexpr std::uint32_t kDumpDone = 1237;
}  // namespace dumpstatusmsg

// Commands of the page's next steps and of the main window that the page handles.
namespace dumpstatuscmd {
inline constexpr int kOpenFolder = 32802;
inline constexpr int kStartRequested = 1113;
inline constexpr int kShowOutput = 1114;
}  // namespace dumpstatuscmd

class CDumpStatusPage : public CSimpleStatusPage {
public:
    // The two steps the worker runs, on its thread: the application's preparation
    // of the image creation and its dump (both by default).
    struct SDumpSteps {
        std::function<bool()> prepare;
        std::function<bool()> dump;
    };

    explicit CDumpStatusPage(CKelvadApp& app, SDumpSteps steps = {},
                             std::function<std::uint32_t()> clock = {});
    ~CDumpStatusPage() override;

    bool OnActivatePage(bool forward) override;
    // Waits for the worker; going forward hands the source drive back and opens
    // its tray, going back resets the drive state.
    bool OnLeavePage(bool forward) override;
    // Exit reads "Stop" while the dump runs: the engine is asked to stop.
    void OnExitPressed() override;
    bool OnMainCommand(int command) override;
    void LoadSkinImages() override;

    bool IsDone() const { return m_done; }
    bool IsFailed() const { return m_failed; }

protected:
    void OnInitDialog() override;

private:
    void LoadAnimations();
    void SelectAnimation();
    bool OnPageMessage(std::uint32_t message, std::int32_t wParam, std::int64_t lParam) override;
    void OnProgress(std::int32_t kind, std::int64_t percent);
    void OnDumpDone(bool success);
    void ShowFailure();
    bool DumpThreadProc();
    void DetachFromSink();

    SDumpSteps m_steps;
    vanto::P<CAnimationFrames> m_writing;
    vanto::P<CAnimationFrames> m_doneFrames;
    vanto::P<CAnimationFrames> m_failedFrames;
    bool m_done = false;
    bool m_failed = false;
};

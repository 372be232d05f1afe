#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "vanto/core/Object.h"
#include "vanto/core/Process.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"
#include "vanto/gui/win32/WindowHider.h"
#include "vanto/win32/ChildChannel.h"

class wxWindow;

namespace twprogresshandler {

// The messages of the channel to the progress program (type, value).
inline constexpr std::uint32_t kIdentifyMessage = 1124;  // value 0; answered with kIdentification
inline constexpr std::uint32_t kCloseMessage = 1125;     // value 0
inline constexpr std::uint32_t kProgressMessage = 1174;  // value: percent 0-100
inline constexpr std::uint32_t kModeMessage = 1175;      // value: the caller's mode
// What the progress program answers to kIdentifyMessage, as a kIdentifyMessage of its own.
inline constexpr std::int32_t kIdentification = 0x54575047;

// The file name of the progress program, in the folder of the running program.
inline constexpr const char* kProgressProgramName = "TarnwellSuiteProgress";

// Shows a long operation's progress in the separate progress program while the main window
// is hidden. start runs the program (arguments: this process's id and the text, each one
// argument), hands it one end of a socket pair as its descriptor 3 and waits for its
// identification; then it hides the main window and starts a watchdog thread that shows the
// main window again when the program ends. Releasing the handler asks the program to close
// and shows the main window again.
//
// Reference counted framework object; start is called once. start, setProgress, setMode, isRunning
// and the destructor belong to the GUI thread; no send waits for the program, so a hung program
// never stops the GUI. start raises the process manager's error when the program cannot be started,
// CError "could not find progress window handle" when it does not identify itself in time
// (the program keeps running, the main window stays as it was) and the window hider's errors.
class CProgressHandler : public vanto::CObject {
public:
    // Identification attempts, and the pause after each one that stays unanswered.
    static constexpr int kFindAttempts = 10;
    static constexpr int kFindPauseMs = 250;
    // The pause between the start and the first attempt.
    static constexpr int kStartPauseMs = 100;
    // How often the watchdog looks whether the program still runs.
    static constexpr int kWatchIntervalMs = 250;
    // The longest the close message may wait for a slow program at release; the program
    // also sees its end of the channel close.
    static constexpr int kCloseTimeoutMs = 200;

    CProgressHandler();
    ~CProgressHandler() override;

    CProgressHandler(const CProgressHandler&) = delete;
    CProgressHandler& operator=(const CProgressHandler&) = delete;

    void start(wxWindow* mainWindow, const vanto::String& text);
    // Sends fraction × 100, truncated and kept within 0-100; nothing before the program has
    // identified itself.
    void setProgress(double fraction);
    void setMode(std::int32_t mode);
    // A program was started and has not ended.
    bool isRunning();

private:
    // What a queued request of the watchdog to show the main window needs; the handler's
    // release cancels requests that have not run yet.
    struct CShowRequest {
        vanto::P<vanto::gui::win32::CWindowHider> hider;
        std::atomic<bool> cancelled{false};
    };

    bool findProgressWindow();
    void watch();
    void send(std::uint32_t type, std::int32_t value);

    vanto::P<vanto::gui::win32::CWindowHider> m_windowHider;
    vanto::P<vanto::IProcess> m_process;
    // The channel to the started program; it stays open while the handler lives, also when
    // the program never identified itself (the program ends when its end of it closes).
    vanto::P<vanto::win32::CChildChannel> m_channel;
    // The channel once the program has identified itself.
    vanto::P<vanto::win32::CChildChannel> m_progressWindow;
    vanto::P<vanto::ISignal> m_stop;
    vanto::P<vanto::IThread> m_watchdog;
    std::shared_ptr<CShowRequest> m_showRequest;
};

}  // namespace twprogresshandler

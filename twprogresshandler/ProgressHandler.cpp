#include "twprogresshandler/ProgressHandler.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "vanto/core/Errors.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/ProcessManager.h"
#include "vanto/win32/DesktopOpen.h"

namespace twprogresshandler {
namespace {

using Clock = std::chrono::steady_clock;
using vanto::win32::CChildChannel;

// How long one wait for an answer lasts before the GUI gets to paint again.
constexpr int kPaintSliceMs = 20;

// Lets the GUI thread repaint (and only repaint: input stays queued) while start waits.
void letGuiPaint() {
    if (wxTheApp == nullptr || !wxThread::IsMain()) {
        return;
    }
    wxEventLoopGuarantor loop;
    if (wxEventLoopBase* const active = wxEventLoopBase::GetActive()) {
        active->YieldFor(wxEVT_CATEGORY_UI);
    }
}

// Waits until the deadline for the identification on the channel, painting meanwhile.
bool awaitIdentification(CChildChannel& channel, Clock::time_point deadline) {
    while (true) {
        letGuiPaint();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        CChildChannel::Message answer;
        if (channel.receive(
                answer, static_cast<std::int32_t>(std::clamp<long long>(left, 0, kPaintSliceMs)))) {
            if (answer.type == kIdentifyMessage && answer.value == kIdentification) {
                return true;
            }
            continue;
        }
        if (channel.isBroken() || Clock::now() >= deadline) {
            return false;
        }
    }
}

void pausePainting(int milliseconds) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < until) {
        letGuiPaint();
        const auto left = until - Clock::now();
        std::this_thread::sleep_for(
            std::min<Clock::duration>(left, std::chrono::milliseconds(kPaintSliceMs)));
    }
}

}  // namespace

CProgressHandler::CProgressHandler() : m_stop(vanto::createSignal()) {}

CProgressHandler::~CProgressHandler() {
    if (m_watchdog) {
        m_stop->set();
        m_watchdog->join(0);
        m_watchdog = nullptr;
    }
    if (m_showRequest) {
        m_showRequest->cancelled = true;
    }
    if (m_process && !m_process->hasExited() && m_progressWindow) {
        m_progressWindow->send({kCloseMessage, 0}, kCloseTimeoutMs);
    }
    m_progressWindow = nullptr;
    m_channel = nullptr;
    m_process = nullptr;
    try {
        if (m_windowHider && m_windowHider->isHidden()) {
            m_windowHider->show();
        }
    } catch (const vanto::CError&) {
        // A destructor cannot report it; the window stays as the hider left it.
    }
    m_windowHider = nullptr;
    m_stop = nullptr;
}

void CProgressHandler::start(wxWindow* mainWindow, const vanto::String& text) {
    vanto::P<vanto::ISystem>& system = vanto::getSystem();
    const vanto::P<vanto::IURI> program = vanto::newObject<vanto::CURI>(
        *system->getApplicationUri(), vanto::CURI(vanto::String(kProgressProgramName)));

    // The id and the text each become exactly one argument of the program, whatever the text
    // holds.
    const std::u16string arguments =
        vanto::String(std::to_string(system->getProcessId()).c_str()).toStdU16String() + u" " +
        vanto::win32::quoteArgument(text.toStdU16String());

    const auto channel = vanto::newObject<CChildChannel>();
    m_progressWindow = nullptr;
    m_channel = nullptr;
    m_process = nullptr;
    m_process = vanto::globalObject<vanto::IProcessManager>()->createProcess(
        program, vanto::String(arguments.c_str()), vanto::PFrail<vanto::IURI>(),
        vanto::PFrail<vanto::IBase>(static_cast<vanto::IBase*>(channel.get()), true),
        vanto::IProcess::kPriorityNormal);
    channel->closeChildEnd();
    m_channel = channel;

    pausePainting(kStartPauseMs);
    for (int attempt = 0; attempt < kFindAttempts && !m_progressWindow; ++attempt) {
        if (channel->send({kIdentifyMessage, 0}, 0) &&
            awaitIdentification(*channel, Clock::now() + std::chrono::milliseconds(kFindPauseMs))) {
            m_progressWindow = channel;
        } else if (channel->isBroken()) {
            break;  // the program has closed its end: no answer can come any more
        }
    }
    if (!m_progressWindow) {
        throw vanto::CError(vanto::String("could not find progress window handle"));
    }

    m_windowHider = vanto::newObject<vanto::gui::win32::CWindowHider>(mainWindow);
    m_windowHider->hide();

    m_showRequest = std::make_shared<CShowRequest>();
    m_showRequest->hider = m_windowHider;
    m_watchdog = vanto::createThroughThreadManager(
        vanto::bindMethodCallback(this, &CProgressHandler::watch, false));
}

void CProgressHandler::watch() {
    try {
        while (!m_stop->isSet()) {
            if (m_stop->waitFor(kWatchIntervalMs)) {
                break;
            }
            // Whatever the GUI thread could not send at once goes out from here.
            m_progressWindow->flush(0);
            if (m_process && !m_process->hasExited()) {
                continue;
            }
            break;
        }
    } catch (...) {
        // Ending the watch brings the main window back, as the program's end does.
    }
    if (m_stop->isSet()) {
        return;  // released: the destructor shows the main window
    }
    m_stop->set();
    // Windows belong to the GUI thread: the main window is shown there.
    const std::shared_ptr<CShowRequest> request = m_showRequest;
    wxTheApp->CallAfter([request] {
        if (request->cancelled) {
            return;
        }
        try {
            if (request->hider->isHidden()) {
                request->hider->show();
            }
        } catch (const vanto::CError&) {
            // The window stays hidden; the handler's release tries again.
        }
    });
}

void CProgressHandler::send(std::uint32_t type, std::int32_t value) {
    if (m_progressWindow) {
        m_progressWindow->send({type, value}, 0);
    }
}

void CProgressHandler::setProgress(double fraction) {
    const double percent = std::isnan(fraction) ? 0.0 : std::clamp(fraction * 100.0, 0.0, 100.0);
    send(kProgressMessage, static_cast<std::int32_t>(percent));
}

void CProgressHandler::setMode(std::int32_t mode) {
    send(kModeMessage, mode);
}

bool CProgressHandler::isRunning() {
    return m_process && !m_process->hasExited();
}

}  // namespace twprogresshandler

/*
 * Runs one engine write or erase on a detached thread and reports it to the handler as queued
 * events. Entry blocks in projectWrite, while the engine's progress callback leads back to this
 * object, checks the cancel signal and thins out the progress events. The done signal is set last,
 * after the end event was queued.
 */
#include "common/discaccess/AnvilWriteThread.h"

#include "common/discaccess/ProjectWriteEvent.h"

namespace common::anvil::wx {

namespace {

// The start and end events carry these values in place of a progress.
constexpr double kStartValue = 1.0;
constexpr double kEndValue = 3.0;
// A phase change makes the counter pass the limit at once.
constexpr std::int32_t kNewPhaseCount = 10000;

}  // namespace

CAnvilDataProjectWriter::CWriteThread::CWriteThread(const PelkEntryPoints& api, CPelkHandle project,
                                                    CPelkHandle disc,
                                                    vanto::P<vanto::ISignal> cancel,
                                                    vanto::P<vanto::ISignal> done,
                                                    wxEvtHandler* handler)
    : wxThread(wxTHREAD_DETACHED),
      m_api(api),
      m_project(std::move(project)),
      m_disc(std::move(disc)),
      m_cancel(std::move(cancel)),
      m_done(std::move(done)),
      m_handler(handler) {}

// For a worker that never ran, this is where the engine's project and disc are released; after
// Entry both holders are already empty.
CAnvilDataProjectWriter::CWriteThread::~CWriteThread() {
    m_project.reset();
    m_disc.reset();
    m_done = nullptr;
    m_cancel = nullptr;
}

wxThread::ExitCode CAnvilDataProjectWriter::CWriteThread::Entry() {
    m_api.projectSetProgressCallback(m_project.get(), &onEngineProgress, this);
    send(EVT_PROJECT_WRITE_START, -1, kStartValue, false, false);
    const int result = m_api.projectWrite(m_project.get());
    // Read once, so the end event cannot report success and cancellation together; a cancel that
    // arrives just before this counts even when the write returned 1.
    const bool cancelled = m_cancel->isSet();
    // The engine's objects go before the end is reported, so a handler that looks at the drive
    // again finds it free.
    m_project.reset();
    m_disc.reset();
    send(EVT_PROJECT_WRITE_END, -1, kEndValue, !cancelled && result == 1, cancelled);
    m_done->set();
    return nullptr;
}

int CAnvilDataProjectWriter::CWriteThread::onEngineProgress(void* worker, int /*reserved*/,
                                                            int phase, double progress) {
    return static_cast<CWriteThread*>(worker)->progress(phase, progress);
}

int CAnvilDataProjectWriter::CWriteThread::progress(int phase, double value) {
    if (m_cancel->isSet()) {
        // Zero asks the engine to stop, 1 below lets it go on.
        return 0;
    }
    m_counter = phase == m_lastPhase ? m_counter + 1 : kNewPhaseCount;
    m_lastPhase = phase;
    if (m_counter >= kProgressEvery) {
        send(EVT_PROJECT_WRITE_PROGRESS, phase, value, false, false);
        m_counter = 0;
    }
    return 1;
}

void CAnvilDataProjectWriter::CWriteThread::send(wxEventType type, std::int32_t phase, double value,
                                                 bool success, bool cancelled) const {
    if (m_handler == nullptr) {
        return;
    }
    CProjectWriteEvent event(type);
    event.setPhase(phase);
    event.setValue(value);
    event.setSuccess(success);
    event.setCancelled(cancelled);
    // AddPendingEvent queues a copy, which the handler processes later in its own event loop, so
    // the local event may go. The handler must still exist when the worker sends its end event.
    m_handler->AddPendingEvent(event);
}

}  // namespace common::anvil::wx

#pragma once

#include "common/discaccess/AnvilDataProjectWriter.h"

namespace common::anvil::wx {

// The worker of one write or erase: owns the engine project and the disc it writes (the
// virtual disc of a write, a reference of the real disc for an erase) and its own references
// of the writer's signals. Detached: it deletes itself when Entry returns. The progress
// callback runs on whatever thread the engine calls it from and touches only the cancel
// signal, the phase and counter and the handler's pending-event queue.
class CAnvilDataProjectWriter::CWriteThread : public wxThread {
public:
    CWriteThread(const PelkEntryPoints& api, CPelkHandle project, CPelkHandle disc,
                 vanto::P<vanto::ISignal> cancel, vanto::P<vanto::ISignal> done,
                 wxEvtHandler* handler);
    ~CWriteThread() override;

protected:
    ExitCode Entry() override;

private:
    // Within one phase only every 21st report is passed on; the first of a new phase at once.
    static constexpr std::int32_t kProgressEvery = 21;
    static int onEngineProgress(void* worker, int reserved, int phase, double progress);
    int progress(int phase, double value);
    void send(wxEventType type, std::int32_t phase, double value, bool success,
              bool cancelled) const;

    const PelkEntryPoints& m_api;
    CPelkHandle m_project;
    CPelkHandle m_disc;
    vanto::P<vanto::ISignal> m_cancel;
    vanto::P<vanto::ISignal> m_done;
    wxEvtHandler* const m_handler;
    std::int32_t m_lastPhase = 0;
    std::int32_t m_counter = 0;
};

}  // namespace common::anvil::wx

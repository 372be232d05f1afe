#include "common/modalframe/wx/ModalEventLoop.h"

#include <wx/app.h>
#include <wx/evtloopsrc.h>

#include "common/modalframe/wx/ModalData.h"
#include "vanto/win32/AlertableCalls.h"

namespace common::modalframe::wx {

// Runs the calls queued for the GUI thread as soon as they arrive, so that a loop waiting for
// events does not leave a framework timer waiting until the next event.
class CModalEventLoop::CAlertableSource : public wxEventLoopSourceHandler {
public:
    void OnReadWaiting() override { vanto::win32::runAlertableCalls(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
};

CModalEventLoop::CModalEventLoop(wxWindow* modalWindow, CDialogModalData* modalData)
    : wxModalEventLoop(modalWindow), m_modalData(modalData) {}

CModalEventLoop::~CModalEventLoop() {
    if (!m_exited) {
        // Never run: the windows the constructor disabled are enabled again.
        OnExit();
    }
}

void CModalEventLoop::ScheduleExit(int code) {
    m_exitCode = code;
    m_exitRequested = true;
    m_shouldExit = true;
    WakeUp();
}

int CModalEventLoop::DoRun() {
    // However the run ends, the hooks stop and the other windows are enabled again.
    struct CRunScope {
        CModalEventLoop& loop;
        explicit CRunScope(CModalEventLoop& owner) : loop(owner) {
            const int descriptor = vanto::win32::alertableCallsDescriptor();
            if (descriptor >= 0) {
                loop.m_alertableHandler = std::make_unique<CAlertableSource>();
                loop.m_alertableSource.reset(loop.AddSourceForFD(
                    descriptor, loop.m_alertableHandler.get(), wxEVENT_SOURCE_INPUT));
            }
            wxEvtHandler::AddFilter(&loop);
            loop.m_filtering = true;
        }
        ~CRunScope() {
            wxEvtHandler::RemoveFilter(&loop);
            loop.m_filtering = false;
            loop.m_alertableSource.reset();
            loop.m_alertableHandler.reset();
            loop.m_turnMessages.clear();
            if (!loop.m_exited) {
                loop.OnExit();
            }
        }
    } scope(*this);

    m_exitRequested = false;
    while (!m_exitRequested) {
        Dispatch();
        OnNextIteration();
        // The hooks hear of the events this turn processed, in order.
        std::vector<SLoopMessage> processed;
        processed.swap(m_turnMessages);
        for (const SLoopMessage& message : processed) {
            ProcessMessage(message);
        }
    }
    return m_exitCode;
}

void CModalEventLoop::OnExit() {
    m_exited = true;
    wxModalEventLoop::OnExit();
}

void CModalEventLoop::OnNextIteration() {
    if (wxTheApp) {
        // An error of a handler that wx kept while the toolkit ran leaves the loop here.
        wxTheApp->RethrowStoredException();
        wxTheApp->ProcessPendingEvents();
    }
    vanto::win32::alertableWait(0);
}

bool CModalEventLoop::PreProcessMessage(const SLoopMessage& message) {
    IModalMessageHook* hook = m_modalData->getOwnedMessageHook();
    if (hook == nullptr) {
        hook = m_modalData->getMessageHook();
    }
    return hook != nullptr && hook->beforeMessage(message);
}

void CModalEventLoop::ProcessMessage(const SLoopMessage& message) {
    if (IModalMessageHook* const owned = m_modalData->getOwnedMessageHook()) {
        owned->afterMessage(message);
    }
    if (IModalMessageHook* const plain = m_modalData->getMessageHook()) {
        plain->afterMessage(message);
    }
}

int CModalEventLoop::FilterEvent(wxEvent& event) {
    // Only the innermost running loop watches; a nested one has its own hooks.
    if (!m_filtering || !IsRunning()) {
        return Event_Skip;
    }
    const SLoopMessage message{event.GetEventType(), event.GetId(), event.GetEventObject()};
    if (PreProcessMessage(message)) {
        return Event_Processed;
    }
    if (m_modalData->getOwnedMessageHook() != nullptr || m_modalData->getMessageHook() != nullptr) {
        m_turnMessages.push_back(message);
    }
    return Event_Skip;
}

}  // namespace common::modalframe::wx

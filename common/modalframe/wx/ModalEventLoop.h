#pragma once

#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>

#include "vanto/core/IBase.h"

class wxEventLoopSource;

namespace common::modalframe::wx {

class CDialogModalData;

// What a message hook of a modal loop learns of one event the GUI thread processes while the
// loop runs: its type, its id and the object it came from. The object is only compared, never
// used: it may be gone by the time afterMessage sees the record.
struct SLoopMessage {
    wxEventType type = wxEVT_NULL;
    int id = 0;
    const wxObject* object = nullptr;
};

// Watches the events of a running modal loop. beforeMessage sees each event before any handler
// does and consumes it by answering true; afterMessage sees every event that was not consumed
// once the loop's turn that processed it is over. Called on the GUI thread only.
class IModalMessageHook : public virtual vanto::IBase {
public:
    virtual void afterMessage(const SLoopMessage& message) = 0;
    virtual bool beforeMessage(const SLoopMessage& message) = 0;
};

// The nested loop of a modal frame. Making it disables every other top-level window (wx's modal
// loop); they are enabled again when the loop ends, however it ends, and when a loop that never
// ran is destroyed. Each turn dispatches one event and then runs the thread's pending wx events
// and the calls queued for it alertably (the framework's timers); a queued call also wakes a
// loop that waits for events. The loop ends at Exit/ScheduleExit, also when that comes from an
// alertable call. Owned by its modal data, which it points back to for the hooks. GUI thread
// only; an error of a handler leaves the loop (the windows enabled again) and passes on.
class CModalEventLoop : public wxModalEventLoop, private wxEventFilter {
public:
    CModalEventLoop(wxWindow* modalWindow, CDialogModalData* modalData);
    ~CModalEventLoop() override;

    void ScheduleExit(int code = 0) override;

protected:
    int DoRun() override;
    void OnExit() override;

    // wx's own step, then a zero alertable wait: the thread's queued calls run.
    virtual void OnNextIteration();
    // True when a hook consumed the event.
    virtual bool PreProcessMessage(const SLoopMessage& message);
    // Hands a processed event to the hooks.
    virtual void ProcessMessage(const SLoopMessage& message);

private:
    class CAlertableSource;

    int FilterEvent(wxEvent& event) override;

    CDialogModalData* m_modalData;
    std::unique_ptr<wxEventLoopSource> m_alertableSource;
    std::unique_ptr<CAlertableSource> m_alertableHandler;
    std::vector<SLoopMessage> m_turnMessages;
    bool m_exitRequested = false;
    bool m_exited = false;
    bool m_filtering = false;
    int m_exitCode = 0;
};

}  // namespace common::modalframe::wx

/*
 * Lets a test collect the write events sent to it and wait for them with a time limit. One handler
 * takes the start, progress and end events and copies their fields into records, so no record
 * depends on an event that is gone. Queued events reach that handler only while the GUI thread
 * processes them, which the waiting function does between checks of its condition.
 */
#pragma once

#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <vector>

#include "common/discaccess/ProjectWriteEvent.h"

namespace common::anvil::wx::testing {

// Receives a writer's events on the GUI thread and keeps them in order of arrival.
class CWriteEventRecorder : public wxEvtHandler {
public:
    struct Record {
        wxEventType type;
        std::int32_t phase;
        double value;
        bool success;
        bool cancelled;
    };

    CWriteEventRecorder() {
        for (const wxEventType type :
             {EVT_PROJECT_WRITE_START, EVT_PROJECT_WRITE_PROGRESS, EVT_PROJECT_WRITE_END}) {
            // The types come from a run-time list, so each is wrapped in a tag that tells Bind the
            // event class.
            Bind(wxEventTypeTag<CProjectWriteEvent>(type), &CWriteEventRecorder::onEvent, this);
        }
    }

    const std::vector<Record>& records() const { return m_records; }
    bool ended() const {
        return !m_records.empty() && m_records.back().type == EVT_PROJECT_WRITE_END;
    }
    // Needs at least one record; check ended() first.
    const Record& end() const { return m_records.back(); }
    std::vector<Record> progress() const {
        std::vector<Record> found;
        for (const Record& record : m_records) {
            if (record.type == EVT_PROJECT_WRITE_PROGRESS) {
                found.push_back(record);
            }
        }
        return found;
    }

private:
    void onEvent(CProjectWriteEvent& event) {
        m_records.push_back({event.GetEventType(), event.getPhase(), event.getValue(),
                             event.isSuccess(), event.isCancelled()});
    }

    std::vector<Record> m_records;
};

// Runs the GUI thread's events until the condition holds (true) or the time is up (false).
inline bool runEventsUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        if (condition()) {
            return true;
        }
        wxMilliSleep(5);
    }
    // One last check, which also covers a limit of zero, where the loop body does not run.
    return condition();
}

}  // namespace common::anvil::wx::testing

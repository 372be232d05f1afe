#pragma once

#include <wx/event.h>

#include <cstdint>

namespace common::anvil::wx {

// What a data-project writer reports to its handler: the start (phase -1, value 1.0), the
// engine's progress (phase and 0.0 to 1.0) and the end (phase -1, value 3.0, success and
// cancelled). Queued from the writer's worker thread; handled on the GUI thread.
class CProjectWriteEvent : public wxNotifyEvent {
public:
    explicit CProjectWriteEvent(wxEventType type = wxEVT_NULL) : wxNotifyEvent(type, 0) {}

    wxEvent* Clone() const override { return new CProjectWriteEvent(*this); }

    std::int32_t getPhase() const { return m_phase; }
    double getValue() const { return m_value; }
    bool isSuccess() const { return m_success; }
    bool isCancelled() const { return m_cancelled; }

    void setPhase(std::int32_t phase) { m_phase = phase; }
    void setValue(double value) { m_value = value; }
    void setSuccess(bool success) { m_success = success; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

private:
    std::int32_t m_phase = -1;
    double m_value = 0.0;
    bool m_success = false;
    bool m_cancelled = false;
};

wxDECLARE_EVENT(EVT_PROJECT_WRITE_START, CProjectWriteEvent);
wxDECLARE_EVENT(EVT_PROJECT_WRITE_PROGRESS, CProjectWriteEvent);
wxDECLARE_EVENT(EVT_PROJECT_WRITE_END, CProjectWriteEvent);

}  // namespace common::anvil::wx

#pragma once
// The message log of the write and backup status pages: a read-only multi-line text whose
// every line is one status message stamped with the local time of day, drawn in the normal
// window colours also while read-only; a message longer than the view wraps at its right edge,
// and the newest lines are kept in view. The text is the
// log: the view keeps no lines of its own. A child window owned by its wx parent; GUI thread.

#include <cstdint>
#include <functional>

#include <wx/textctrl.h>

class CLogView : public wxTextCtrl {
public:
    CLogView(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);

    // Appends "hh:mm:ss: " + the line + a line break and scrolls to the newest lines.
    void AddLine(const wxString& line);

    // The clock of the stamps (seconds since 1970 UTC); the system's by default.
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

private:
    std::function<std::int64_t()> m_clock;
};

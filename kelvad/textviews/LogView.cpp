#include "kelvad/textviews/LogView.h"

#include <wx/settings.h>

#include "kelvad/engine/DiscFormat.h"
#include "kelvad/textviews/LogLine.h"

CLogView::CLogView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxTextCtrl(parent, id, wxEmptyString, position, size,
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxTE_NOHIDESEL),
      m_clock([] { return TimeValue::Now().seconds; }) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

void CLogView::AddLine(const wxString& line) {
    // Appending shows the same text as setting the whole text again, without redoing it.
    AppendText(FormatLogLine(m_clock(), line));
    const std::int32_t first = FirstVisibleLogLine(GetNumberOfLines());
    ShowPosition(XYToPosition(0, first));
    ShowPosition(GetLastPosition());
}

#include "kelvad/textviews/LogView.h"

#include <cmath>

#include <wx/gdicmn.h>
#include <wx/settings.h>

#include "kelvad/engine/DiscFormat.h"
#include "kelvad/textviews/LogLine.h"

CLogView::CLogView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxTextCtrl(parent, id, wxEmptyString, position, size,
                 // A line longer than the view wraps at its right edge (a path between any of
                 // its characters): every message shows whole, with no scrolling to the side.
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_NOHIDESEL),
      m_clock([] { return TimeValue::Now().seconds; }) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

void CLogView::AddLine(const wxString& line) {
    // The rows a long message wraps onto begin below its text, past the stamp (an indent is
    // given in tenths of a millimetre).
    const int stampWidth = GetTextExtent(FormatLogLine(0, wxString()).BeforeLast('\n')).GetWidth();
    // The toolkit turns millimetres into pixels by the display's size; rounded up, the
    // indent comes out at the stamp's width.
    const wxSize pixels = wxGetDisplaySize();
    const wxSize millimetres = wxGetDisplaySizeMM();
    const double pixelsPerMm =
        millimetres.GetWidth() > 0 ? double(pixels.GetWidth()) / millimetres.GetWidth() : 96 / 25.4;
    wxTextAttr style = GetDefaultStyle();
    style.SetLeftIndent(0, static_cast<int>(std::ceil(stampWidth * 10 / pixelsPerMm)));
    SetDefaultStyle(style);
    // Appending shows the same text as setting the whole text again, without redoing it.
    AppendText(FormatLogLine(m_clock(), line));
    const std::int32_t first = FirstVisibleLogLine(GetNumberOfLines());
    ShowPosition(XYToPosition(0, first));
    ShowPosition(GetLastPosition());
}

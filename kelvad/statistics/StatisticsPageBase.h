#pragma once
// The statistics form: a heading, the totals of written data and tracks, and OK.

#include <wx/dialog.h>

class wxStaticText;

// The form as generated: laid out by sizers, its two value labels empty until the derived
// dialog fills them. OK ends the dialog. GUI thread; the window belongs to its creator and
// ends with Destroy().
class CwxStatisticsPageBase : public wxDialog {
public:
    CwxStatisticsPageBase(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position, const wxSize& size, long style);

protected:
    wxStaticText* m_totalData = nullptr;
    wxStaticText* m_totalTracks = nullptr;
};

#pragma once
// The statistics form: a heading, the totals of written data and tracks, and OK.

#include <wx/dialog.h>

class wxButton;
class wxCommandEvent;
class wxStaticText;

// The form as generated: every control and sizer is made by the constructor, the fixed texts
// in the user's language. The two value labels stay empty until the derived dialog fills them.
// OK has an id of its own (not the stock OK), so the dialog's default processing does not end
// the dialog: onOkClick only skips the click, and the derived dialog decides what OK does. GUI
// thread; the window belongs to its creator.
class CwxStatisticsPageBase : public wxDialog {
public:
    CwxStatisticsPageBase(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position, const wxSize& size, long style);
    ~CwxStatisticsPageBase() override;

protected:
    // The OK button's click.
    virtual void onOkClick(wxCommandEvent& event);

    wxStaticText* m_heading = nullptr;
    wxStaticText* m_totalDataCaption = nullptr;
    wxStaticText* m_totalData = nullptr;
    wxStaticText* m_totalTracksCaption = nullptr;
    wxStaticText* m_totalTracks = nullptr;
    wxButton* m_ok = nullptr;
};

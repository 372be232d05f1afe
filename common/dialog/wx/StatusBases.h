#pragma once

#include <wx/dialog.h>
#include <wx/frame.h>

#include "common/dialog/wx/StatusLayout.h"

namespace common::dialog::wx {

// The status window's layout as a dialog: picture, text, bar and a disabled Abort button whose
// click reaches onAbort (by default the event goes on). The controls are the dialog's children,
// owned by wx. GUI thread only.
class CStatusDialogBase : public wxDialog {
public:
    CStatusDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style);
    ~CStatusDialogBase() override;

protected:
    virtual void onAbort(wxCommandEvent& event) { event.Skip(); }

    wxStaticBitmap* m_statusBitmap;
    wxStaticText* m_statusText;
    wxGauge* m_progressGauge;
    wxButton* m_abortButton;

private:
    void forwardAbort(wxCommandEvent& event) { onAbort(event); }
};

// The same layout as a frame. GUI thread only.
class CStatusFrameBase : public wxFrame {
public:
    CStatusFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style);
    ~CStatusFrameBase() override;

    wxStaticText* getStatusText() const { return m_statusText; }

protected:
    virtual void onAbort(wxCommandEvent& event) { event.Skip(); }

    wxStaticBitmap* m_statusBitmap;
    wxStaticText* m_statusText;
    wxGauge* m_progressGauge;
    wxButton* m_abortButton;

private:
    void forwardAbort(wxCommandEvent& event) { onAbort(event); }
};

}  // namespace common::dialog::wx
